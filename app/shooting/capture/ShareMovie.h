#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Hands the recorded movie to the share sheet with the displayed character's hashtag; next at once.
class ShareMovie : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
