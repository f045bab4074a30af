#pragma once

#include "app/frame/WebRequestStateBehaviour.h"

namespace mirova {

// A stop for the flow while the service is in maintenance: it asks for its success link only
// when its status says success, which nothing sets, so it holds the graph where it is.
class CheckMaintenance : public WebRequestStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
