#pragma once

#include <memory>
#include <string>

#include "app/account/IWebBrowser.h"

namespace mirova::VellAccount {

// The browser the account pages open in: one per process, made on first use (the user's external
// browser on this platform).
class WebBrowser {
public:
    static void OpenURL(const std::string& url);
    static void CloseBrowser();

    static IWebBrowser& Instance();
    // Replaces the browser (tests play the user with one of their own); nullptr: the default again.
    static void SetInstance(std::unique_ptr<IWebBrowser> browser);
};

}  // namespace mirova::VellAccount
