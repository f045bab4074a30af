/*
 * Keeps the process's browser in one static slot; OpenURL and CloseBrowser both reach it through
 * Instance, which fills an empty slot.
 */
#include "app/account/WebBrowser.h"

#include "app/account/ExternalWebBrowser.h"

namespace mirova::VellAccount {
namespace {

std::unique_ptr<IWebBrowser>& Slot() {
    static std::unique_ptr<IWebBrowser> browser;
    return browser;
}

}  // namespace

IWebBrowser& WebBrowser::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<ExternalWebBrowser>();
    return *slot;
}

void WebBrowser::SetInstance(std::unique_ptr<IWebBrowser> browser) {
    // The browser held before is destroyed here, so a reference taken earlier from Instance must
    // not be used afterwards.
    Slot() = std::move(browser);
}

void WebBrowser::OpenURL(const std::string& url) {
    Instance().OpenURL(url);
}

void WebBrowser::CloseBrowser() {
    Instance().CloseBrowser();
}

}  // namespace mirova::VellAccount
