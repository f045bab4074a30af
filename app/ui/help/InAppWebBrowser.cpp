/*
 * Creates a WebView in Awake and forwards calls to it; before that, OpenURL returns nullopt and
 * CloseBrowser does nothing.
 */
#include "app/ui/help/InAppWebBrowser.h"

#include "app/ui/help/WebView.h"
#include "engine/web/WebView.h"

namespace mirova {

void InAppWebBrowser::Awake() {
    // A repeated Awake keeps the existing view, and with it the subscriptions it holds.
    if (webView) return;
    webView = std::make_shared<WebView>();
    webView->AddComponent(GetGameObject(), "");
}

std::optional<engine::Subject<std::string>> InAppWebBrowser::OpenURL(const std::string& url,
                                                                     const std::string& reactionScheme) {
    if (!webView) return std::nullopt;
    return webView->OpenURL(url, reactionScheme);
}

void InAppWebBrowser::CloseBrowser() {
    if (webView) webView->CloseBrowser();
}

void InAppWebBrowser::ClearCookies() {
    engine::web::WebView::ClearCookies();
}

}  // namespace mirova
