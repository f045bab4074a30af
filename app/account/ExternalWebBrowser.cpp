/*
 * Hands a page to the platform's external browser and turns a failed start into an exception; a
 * normal return means the browser was started, not that the page loaded.
 */
#include "app/account/ExternalWebBrowser.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/ExternalBrowser.h"

namespace mirova::VellAccount {

void ExternalWebBrowser::OpenURL(const std::string& url) {
    const auto result = engine::ExternalBrowser::Open(url);
    if (!result.started) throw std::runtime_error("the browser could not be opened: " + result.error);
}

void ExternalWebBrowser::CloseBrowser() {
    engine::Log::Info("Not Implemented.");
    throw std::logic_error("Not Implemented.");
}

}  // namespace mirova::VellAccount
