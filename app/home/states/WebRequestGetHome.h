#pragma once

#include "app/frame/WebRequestStateBehaviour.h"

namespace mirova {

// Fetches the news and keeps it, with each item's read mark, in the shared data hub.
class WebRequestGetHome : public WebRequestStateBehaviour {
public:
    void OnStateBegin() override;
    void TryWebRequest() override;
};

}  // namespace mirova
