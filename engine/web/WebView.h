#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/HttpHeaders.h"
#include "engine/rx/Subject.h"
#include "engine/web/WebViewMessage.h"

namespace engine {
class RectTransform;
class ScrollRect;
class Text;
namespace net {
class HttpClient;
}
}  // namespace engine

namespace engine::web {

// The in-app web view of the desktop: a panel over a screen rectangle that
// fetches a page with engine/net (with the view's request headers and the
// shared cookies) and shows its text and links as rich text.
//
// - Links of the page's own site open in the panel; other http(s) links go
//   to the user's browser; links of the message scheme (and of schemes added
//   with AddUrlScheme) are reported as messages and never loaded.
// - The request headers go only to the site of the URL given to Load, never
//   to another site a link or redirect leads to.
// - A page that cannot be fetched, answers 400 or more, or is not text is a
//   loading error; nothing of it is shown.
class WebView : public Component {
public:
    // The scheme whose links a page uses to talk to the app ("mirova-webview://close").
    static constexpr const char* MESSAGE_SCHEME = "mirova-webview";
    static constexpr std::size_t MAX_PAGE_BYTES = 4 * 1024 * 1024;
    static constexpr int MAX_REDIRECTS = 10;

    struct PageFinished {
        int statusCode = 0;
        std::string url;
    };
    struct LoadingError {
        int errorCode = 0;  // the HTTP status, or a negative code for a failure without an answer
        std::string errorMessage;
        std::string url;
    };

    // Request headers of the pages this view loads (for the site given to Load).
    net::HttpHeaders& Headers() { return headers_; }
    // An empty value removes the field.
    void SetHeaderField(std::string_view name, std::string_view value);

    // The rectangle the panel fills (default: this object's own).
    void SetReferenceRectTransform(RectTransform* rect);
    // Dragging the page to scroll it.
    void SetDragInteractionEnabled(bool enabled);
    void SetHorizontalScrollBarEnabled(bool enabled);
    // Overscrolling springs back when on; the page stops at its ends when off.
    void SetBouncesEnabled(bool enabled);

    void AddUrlScheme(std::string_view scheme);
    void RemoveUrlScheme(std::string_view scheme);
    bool IsMessageScheme(std::string_view scheme) const;

    // The next load goes past every cache on the way (no-cache request headers).
    void CleanCache();
    // The cookies of all web views.
    static void ClearCookies();

    void Load(std::string url);
    void Show();
    void Hide();
    bool IsShown() const;

    // What a link of the shown page leads to (the panel calls this on a click).
    void OpenLink(const std::string& href);

    const std::string& Url() const { return url_; }
    const std::string& Title() const { return title_; }
    const std::string& PageRichText() const;
    const std::vector<std::string>& PageLinks() const { return links_; }
    bool IsLoading() const { return loading_; }

    const Subject<std::string>& OnPageStarted() const { return onPageStarted_; }
    const Subject<PageFinished>& OnPageFinished() const { return onPageFinished_; }
    const Subject<WebViewMessage>& OnMessageReceived() const { return onMessageReceived_; }
    const Subject<LoadingError>& OnLoadingErrorReceived() const { return onLoadingError_; }

    Text* PageText() const;
    GameObject* Panel() const;

    // The client pages are fetched with (tests may set their own; null: HttpClient::Default()).
    static void SetClient(net::HttpClient* client);

    void Awake() override;
    void OnDestroy() override;

private:
    void BuildPanel();
    void Fetch(std::string url, int redirects);
    void Fail(int code, std::string message, const std::string& url);
    bool SameSiteAsLoaded(std::string_view url) const;

    net::HttpHeaders headers_;
    std::vector<std::string> schemes_;
    std::string url_, title_;
    std::vector<std::string> links_;
    std::string headerOrigin_;  // the site of the URL given to Load
    std::uint64_t generation_ = 0;
    std::uint64_t requestId_ = 0;
    bool loading_ = false;
    bool bypassCache_ = false;
    Ref<GameObject> panel_;
    Ref<ScrollRect> scroll_;
    Ref<Text> text_;
    bool bounces_ = true;
    Subject<std::string> onPageStarted_;
    Subject<PageFinished> onPageFinished_;
    Subject<WebViewMessage> onMessageReceived_;
    Subject<LoadingError> onLoadingError_;
};

}  // namespace engine::web
