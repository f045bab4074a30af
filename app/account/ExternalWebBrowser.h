#pragma once

#include "app/account/IWebBrowser.h"

namespace mirova::VellAccount {

// The user's own browser (the platform's external browser). The app cannot close it.
class ExternalWebBrowser : public IWebBrowser {
public:
    // Throws std::runtime_error when the page cannot be opened; the address is never logged.
    void OpenURL(const std::string& url) override;
    // Logs "Not Implemented." and throws std::logic_error.
    void CloseBrowser() override;
};

}  // namespace mirova::VellAccount
