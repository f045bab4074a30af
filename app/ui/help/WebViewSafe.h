#pragma once

#include <memory>
#include <string>

#include "app/ui/help/IWebViewBase.h"
#include "engine/web/SafeBrowser.h"

namespace mirova {

// The system's safe browser view for a page outside the app (the user's own
// browser on the desktop). Its subject never emits: such a page cannot talk back.
class WebViewSafe : public IWebViewBase {
public:
    void AddComponent(engine::GameObject*, const std::string&) override {}
    engine::Subject<std::string> OpenURL(const std::string& url, const std::string& reactionScheme) override;
    void CloseBrowser() override;

    bool HasView() const { return webView != nullptr; }

private:
    std::unique_ptr<engine::web::SafeBrowser> webView;
    engine::Subject<std::string> resultMessageSubject;
};

}  // namespace mirova
