/*
 * Relays messages of the engine's web view into one string subject that is kept from page to page.
 * AddComponent has to come first: without a view, OpenURL only records the scheme and returns the
 * subject. Each further OpenURL replaces the earlier subscriptions, and CloseBrowser ends them,
 * removes the scheme and hides the view.
 */
#include "app/ui/help/WebView.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

namespace {
std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

WebView::~WebView() {
    Unsubscribe();
}

void WebView::AddComponent(engine::GameObject* object, const std::string&) {
    if (!object) return;
    auto* view = object->GetComponent<engine::web::WebView>();
    if (!view) view = object->AddComponent<engine::web::WebView>();
    if (auto* rect = object->GetComponent<engine::RectTransform>()) view->SetReferenceRectTransform(rect);
    webView = engine::Ref<engine::web::WebView>(view);
}

engine::Subject<std::string> WebView::OpenURL(const std::string& url, const std::string& scheme) {
    reactionScheme = scheme;
    if (!webView) return resultMessageSubject;
    Unsubscribe();
    if (!reactionScheme.empty()) webView->AddUrlScheme(reactionScheme);
    pageFinished = webView->OnPageFinished().Subscribe([](const engine::web::WebView::PageFinished&) {});
    auto subject = resultMessageSubject;
    const std::string wanted = Lower(reactionScheme);
    messageReceived =
        webView->OnMessageReceived().Subscribe([subject, wanted](const engine::web::WebViewMessage& m) {
            // A scheme given as "MyApp" is compared as "myapp", while m.Scheme is taken as it
            // comes, so it matches only in lower case.
            if (wanted.empty() || wanted == m.Scheme) subject.OnNext(m.RawMessage);
        });
    webView->Load(url);
    webView->Show();
    return resultMessageSubject;
}

void WebView::CloseBrowser() {
    Unsubscribe();
    if (!webView) return;
    if (!reactionScheme.empty()) webView->RemoveUrlScheme(reactionScheme);
    webView->Hide();
}

void WebView::Unsubscribe() {
    pageFinished.Dispose();
    messageReceived.Dispose();
}

}  // namespace mirova
