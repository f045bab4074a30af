#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/ui/help/IWebViewBase.h"
#include "engine/core/Component.h"

namespace mirova {

// A scene component that carries an embedded web view on its own object, for scene data to bind.
class InAppWebBrowser : public engine::Component {
public:
    void Awake() override;

    // None when there is no web view.
    std::optional<engine::Subject<std::string>> OpenURL(const std::string& url,
                                                        const std::string& reactionScheme);
    void CloseBrowser();
    // The cookies of every in-app web view.
    void ClearCookies();

    IWebViewBase* GetWebView() const { return webView.get(); }

private:
    std::shared_ptr<IWebViewBase> webView;
};

}  // namespace mirova
