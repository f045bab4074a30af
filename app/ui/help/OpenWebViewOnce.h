#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"
#include "engine/web/WebView.h"
#include "engine/web/WebViewMessage.h"

namespace engine {
class RectTransform;
}

namespace mirova {

// Shows the inquiry form page (the provisioning's form address) in the in-app
// web view over `webViewRoot`, with the app's request headers. The page closes
// on any message but "open_url" (which opens the bank transfer guide in the
// browser), on a loading error and on the back key.
class OpenWebViewOnce : public engine::Component {
public:
    static constexpr const char* OPEN_URL_PATH = "open_url";
    static constexpr const char* BACK_KEY_MESSAGE = "KeyCode.Escape";

    bool isShow = false;
    engine::Ref<engine::RectTransform> webViewRoot;

    void OpenWebView();
    // The web view on webViewRoot's object, added there when it has none; null without a root.
    engine::web::WebView* GetWebView();
    void ReceiveMessage(engine::web::WebView* webView, const engine::web::WebViewMessage& message);
    void LoadingErrorReceived(engine::web::WebView* webView, int statusCode, const std::string& message);
    void Close(engine::web::WebView* webView);
    engine::Task<> ObserveKeyCheck();

    void VisitFields(engine::FieldVisitor& v) override;
    void OnDestroy() override;

private:
    engine::Disposable messageSubscription, errorSubscription;
    std::uint64_t showCount = 0;
};

}  // namespace mirova
