#pragma once

#include "app/ui/ViewWithCloseButton.h"

namespace mirova {

// A close-button panel whose contents are scene data.
class HomeViewDeleteCache : public ViewWithCloseButton {};

}  // namespace mirova
