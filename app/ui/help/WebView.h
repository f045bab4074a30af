#pragma once

#include <string>

#include "app/ui/help/IWebViewBase.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/web/WebView.h"

namespace mirova {

// The embedded web view: a page over an object's rectangle whose messages of a
// chosen scheme (or all of them, for an empty scheme) come back as raw text.
class WebView : public IWebViewBase {
public:
    WebView() = default;
    ~WebView() override;

    // Adds the engine's web view to the object, following its rectangle (the URL is not used).
    void AddComponent(engine::GameObject* object, const std::string& url) override;
    engine::Subject<std::string> OpenURL(const std::string& url, const std::string& reactionScheme) override;
    void CloseBrowser() override;

    engine::web::WebView* GetWebView() const { return webView.Get(); }
    const std::string& GetReactionScheme() const { return reactionScheme; }

private:
    void Unsubscribe();

    engine::Subject<std::string> resultMessageSubject;
    engine::Ref<engine::web::WebView> webView;
    std::string reactionScheme;
    engine::Disposable pageFinished, messageReceived;
};

}  // namespace mirova
