/*
 * Opens a page in the external browser and remembers whether the last attempt started it.
 */
#include "engine/web/SafeBrowser.h"

#include "engine/core/Log.h"
#include "engine/platform/ExternalBrowser.h"

namespace engine::web {

std::unique_ptr<SafeBrowser> SafeBrowser::Create(std::string url) {
    return std::unique_ptr<SafeBrowser>(new SafeBrowser(std::move(url)));
}

bool SafeBrowser::Show() {
    const auto result = ExternalBrowser::Open(url_);
    if (!result.started) Log::Warning("safe browser: the page is not opened: {}", result.error);
    // Set on failure too, so a failed second Show clears the flag of the first.
    shown_ = result.started;
    return shown_;
}

void SafeBrowser::Dismiss() {
    shown_ = false;
}

}  // namespace engine::web
