/*
 * Holds at most one safe browser view: opening replaces the one held, and closing with none does
 * nothing.
 */
#include "app/ui/help/WebViewSafe.h"

namespace mirova {

engine::Subject<std::string> WebViewSafe::OpenURL(const std::string& url, const std::string&) {
    webView = engine::web::SafeBrowser::Create(url);
    webView->Show();
    return resultMessageSubject;
}

void WebViewSafe::CloseBrowser() {
    if (!webView) return;
    webView->Dismiss();
    webView.reset();
}

}  // namespace mirova
