#pragma once

#include "app/frame/WebRequestStateBehaviour.h"

namespace mirova {

// Fetches the character list and keeps it, with each character's costume list, in the shared
// data hub.
class WebRequestGetCharacters : public WebRequestStateBehaviour {
public:
    void OnStateBegin() override;
    void TryWebRequest() override;
};

}  // namespace mirova
