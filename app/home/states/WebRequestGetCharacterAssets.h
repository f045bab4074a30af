#pragma once

#include "app/frame/WebRequestStateBehaviour.h"

namespace mirova {

// Fetches the displayed character's assets and publishes them as the shared displayed-character
// assets. A stored choice that names another character than the default one with the default
// avatar cannot be right; it is reset and reported instead of being sent.
class WebRequestGetCharacterAssets : public WebRequestStateBehaviour {
public:
    void OnStateBegin() override;
    void TryWebRequest() override;

private:
    void Fail(std::int64_t responseCode);
};

}  // namespace mirova
