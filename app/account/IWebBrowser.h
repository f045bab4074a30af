#pragma once

#include <string>

namespace mirova::VellAccount {

// Shows the ID service's pages outside the app.
class IWebBrowser {
public:
    virtual ~IWebBrowser() = default;
    // Failures reach the caller.
    virtual void OpenURL(const std::string& url) = 0;
    virtual void CloseBrowser() = 0;
};

}  // namespace mirova::VellAccount
