/*
 * Fetches a web page, turns it into rich text and shows it in a scrolling panel built from UI
 * objects. Load and clicks on same-site links both lead to Fetch, which calls itself again for
 * each redirect it follows; message links and redirects become events instead. A new Fetch cancels
 * the request before it and takes a new generation number, and a completion that holds an older
 * number returns without touching the view. Methods that configure or show the panel build it
 * first if needed.
 */
#include "engine/web/WebView.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/ExternalBrowser.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinkClickHandler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/web/CookieJar.h"
#include "engine/web/HtmlText.h"
#include "engine/web/WebUrl.h"

namespace engine::web {

namespace {

// Shared by all views and not owned: whoever sets it must reset it to null before destroying the
// client.
net::HttpClient* g_client = nullptr;
// PageRichText returns a reference, so its empty answer needs a string that outlives the call.
const std::string kEmpty;

// tolower is undefined for negative values, which non-ASCII bytes have where char is signed; hence
// the cast.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Anchors the object to its parent's corners, so it follows the parent's size. Both insets are
// distances inward: 24 and 24 become offsets of +24 and -24.
RectTransform* Stretch(GameObject* go, glm::vec2 insetMin = glm::vec2(0), glm::vec2 insetMax = glm::vec2(0)) {
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(glm::vec2(0), glm::vec2(1));
    rt->SetPivot(glm::vec2(0.5f));
    rt->SetOffsetMin(insetMin);
    rt->SetOffsetMax(-insetMax);
    return rt;
}

}  // namespace

void WebView::SetClient(net::HttpClient* client) {
    g_client = client;
}

void WebView::Awake() {
    BuildPanel();
}

// Does its work once and returns at once afterwards, so callers need not know whether Awake has
// run. The panel starts inactive.
void WebView::BuildPanel() {
    if (panel_) return;
    Transform* parent = GetGameObject()->GetTransform();
    auto* panel = GameObject::Create("WebViewPanel", parent);
    Stretch(panel);
    panel->AddComponent<Image>()->SetColor(Color::White());
    auto* scroll = panel->AddComponent<ScrollRect>();

    auto* viewport = GameObject::Create("Viewport", panel->GetTransform());
    auto* viewportRect = Stretch(viewport, glm::vec2(24), glm::vec2(24));
    viewport->AddComponent<RectMask2D>();

    auto* content = GameObject::Create("Content", viewport->GetTransform());
    auto* contentRect = content->AddComponent<RectTransform>();
    // Anchors and pivot sit on the viewport's top edge, so the height the fitter sets grows
    // downward; a width delta of 0 keeps the viewport's width.
    contentRect->SetAnchors(glm::vec2(0, 1), glm::vec2(1, 1));
    contentRect->SetPivot(glm::vec2(0.5f, 1));
    contentRect->SetAnchoredPosition(glm::vec2(0));
    contentRect->SetSizeDelta(glm::vec2(0, 0));
    auto* text = content->AddComponent<Text>();
    text->SetFontSize(30);
    text->SetColor(Color::Black());
    text->SetSupportRichText(true);
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* links = content->AddComponent<LinkClickHandler>();
    Ref<WebView> self(this);
    links->OnLinkClicked()
        .Subscribe([self](const std::string& href) {
            if (self) self->OpenLink(href);
        })
        .AddTo(content);

    scroll->SetContent(contentRect);
    scroll->SetViewport(viewportRect);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(ScrollRect::MovementType::Elastic);

    panel_ = Ref<GameObject>(panel);
    scroll_ = Ref<ScrollRect>(scroll);
    text_ = Ref<Text>(text);
    panel->SetActive(false);
}

void WebView::OnDestroy() {
    ++generation_;  // a response still on its way finds no taker
    if (requestId_) (g_client ? *g_client : net::HttpClient::Default()).Cancel(requestId_);
}

void WebView::SetHeaderField(std::string_view name, std::string_view value) {
    if (value.empty()) {
        headers_.Remove(name);
    } else {
        headers_.Set(name, value);
    }
}

void WebView::SetReferenceRectTransform(RectTransform* rect) {
    BuildPanel();
    if (!rect || !panel_) return;
    panel_->GetTransform()->SetParent(rect, false);
    Stretch(panel_.Get());
}

void WebView::SetDragInteractionEnabled(bool enabled) {
    BuildPanel();
    if (scroll_) scroll_->SetEnabled(enabled);
}

void WebView::SetHorizontalScrollBarEnabled(bool enabled) {
    BuildPanel();
    if (scroll_) scroll_->SetHorizontal(enabled);
}

void WebView::SetBouncesEnabled(bool enabled) {
    BuildPanel();
    bounces_ = enabled;
    if (scroll_)
        scroll_->SetMovementType(enabled ? ScrollRect::MovementType::Elastic
                                         : ScrollRect::MovementType::Clamped);
}

// Kept in lower case and without duplicates: "Custom" is stored as "custom", and adding "CUSTOM"
// later changes nothing.
void WebView::AddUrlScheme(std::string_view scheme) {
    const std::string s = Lower(scheme);
    if (s.empty() || IsMessageScheme(s)) return;
    schemes_.push_back(s);
}

// The built-in message scheme is not in this list, so it cannot be removed.
void WebView::RemoveUrlScheme(std::string_view scheme) {
    const std::string s = Lower(scheme);
    schemes_.erase(std::remove(schemes_.begin(), schemes_.end(), s), schemes_.end());
}

bool WebView::IsMessageScheme(std::string_view scheme) const {
    const std::string s = Lower(scheme);
    return s == MESSAGE_SCHEME || std::find(schemes_.begin(), schemes_.end(), s) != schemes_.end();
}

// A one-shot flag: the next request Fetch builds uses it up.
void WebView::CleanCache() {
    bypassCache_ = true;
}

void WebView::ClearCookies() {
    CookieJar::Clear();
}

void WebView::Show() {
    BuildPanel();
    if (panel_) panel_->SetActive(true);
}

void WebView::Hide() {
    if (panel_) panel_->SetActive(false);
}

bool WebView::IsShown() const {
    return panel_ && panel_->ActiveSelf();
}

Text* WebView::PageText() const {
    return text_.Get();
}
GameObject* WebView::Panel() const {
    return panel_.Get();
}
const std::string& WebView::PageRichText() const {
    return text_ ? text_->GetText() : kEmpty;
}

bool WebView::SameSiteAsLoaded(std::string_view url) const {
    return !headerOrigin_.empty() && WebUrl::OriginOf(url) == headerOrigin_;
}

// The origin is set before Fetch, which reads it to decide on the headers. Links and redirects
// leave it alone, so they cannot widen where the headers go.
void WebView::Load(std::string url) {
    BuildPanel();
    headerOrigin_ = WebUrl::OriginOf(url);
    Fetch(std::move(url), 0);
}

// Resolves against the shown page's URL, then decides in order: message, unsupported scheme, same
// site, other site. Messages come first because their schemes would fail the http test.
void WebView::OpenLink(const std::string& href) {
    const std::string target = WebUrl::Resolve(url_, href);
    const std::string scheme = WebUrl::SchemeOf(target);
    if (IsMessageScheme(scheme)) {
        onMessageReceived_.OnNext(WebViewMessage::Parse(target));
        return;
    }
    if (!WebUrl::IsHttp(target)) {
        Log::Warning("web view: a link of the scheme \"{}\" is not opened", scheme);
        return;
    }
    if (SameSiteAsLoaded(target)) {
        Fetch(target, 0);
        return;
    }
    const auto opened = ExternalBrowser::Open(target);
    if (!opened.started) Log::Warning("web view: the browser did not open a link: {}", opened.error);
}

// The flag is cleared before the event, so a subscriber may call Load from it without its new
// loading state being overwritten. The page shown before stays.
void WebView::Fail(int code, std::string message, const std::string& url) {
    loading_ = false;
    onLoadingError_.OnNext(LoadingError{code, std::move(message), url});
}

void WebView::Fetch(std::string url, int redirects) {
    net::HttpClient& client = g_client ? *g_client : net::HttpClient::Default();
    if (requestId_) client.Cancel(requestId_);
    const std::uint64_t generation = ++generation_;
    loading_ = true;
    if (!WebUrl::IsHttp(url)) {
        // Reported from the main loop like every other outcome, never inside Load.
        Ref<WebView> self(this);
        // A Load made before this task runs raises the generation, and the stale error is dropped.
        MainThread::Post([self, generation, url] {
            if (self && self->generation_ == generation)
                self->Fail(-1, "only http and https pages are shown", url);
        });
        return;
    }
    // Announced for the first request only: a load with three redirects still starts once.
    if (redirects == 0) onPageStarted_.OnNext(url);

    net::HttpRequest request = net::HttpRequest::Get(url);
    request.maxRedirects = 0;  // followed here, so headers never follow a redirect to another site
    // Tested anew for each hop against that hop's own URL.
    if (SameSiteAsLoaded(url)) {
        for (const auto& [name, value] : headers_.Fields()) request.headers.Add(name, value);
    }
    if (const std::string cookies = CookieJar::HeaderFor(url); !cookies.empty())
        request.SetHeader("Cookie", cookies);
    if (bypassCache_) {
        request.SetHeader("Cache-Control", "no-cache");
        request.SetHeader("Pragma", "no-cache");
        bypassCache_ = false;
    }
    request.BindTo(Ref<Object>(GetGameObject()));
    Ref<WebView> self(this);
    requestId_ = client.Send(std::move(request), [self, generation, url,
                                                  redirects](const net::HttpResponse& r) {
        if (!self || self->generation_ != generation) return;
        self->requestId_ = 0;
        // Stored before the redirect is followed, so a cookie set by a redirect answer can go out
        // with the next hop.
        CookieJar::Store(url, r.headers);
        if (r.status >= 300 && r.status < 400) {
            const auto location = r.headers.Get("Location");
            if (!location) return self->Fail(r.status, "a redirect without a location", url);
            const std::string next = WebUrl::Resolve(url, *location);
            // Must come before the recursive Fetch, which would report a message URL as an error.
            if (self->IsMessageScheme(WebUrl::SchemeOf(next))) {
                self->loading_ = false;
                self->onMessageReceived_.OnNext(WebViewMessage::Parse(next));
                return;
            }
            // The first request counts 0, so ten redirects are followed and the eleventh fails.
            if (redirects >= MAX_REDIRECTS) return self->Fail(r.status, "too many redirects", url);
            return self->Fetch(next, redirects + 1);
        }
        if (!r.Ok()) {
            // Without a status the result is mapped below zero: a value of 0 gives -1, and 2 gives
            // -3.
            const int code = r.status > 0 ? r.status : -static_cast<int>(r.result) - 1;
            return self->Fail(code, r.error.empty() ? std::string(net::ToString(r.result)) : r.error, url);
        }
        if (r.body.size() > MAX_PAGE_BYTES) return self->Fail(r.status, "the page is too large", url);
        // A missing type counts as HTML. "application/xhtml+xml" passes by containing "html",
        // "text/plain" by its prefix; "image/png" is refused.
        const std::string type = Lower(r.headers.Get("Content-Type").value_or("text/html"));
        const bool html = type.find("html") != std::string::npos;
        if (!html && type.rfind("text/", 0) != 0)
            return self->Fail(r.status, "the page is not text: " + type, url);
        HtmlText::Page page;
        if (html) {
            page = HtmlText::ToRichText(r.body, url);
        } else {
            // Title and links stay empty here, which clears those of the page before.
            page.richText = HtmlText::PlainToRichText(r.body);
        }
        // Set only on success, so after a failed load relative links still resolve against the
        // page on display.
        self->url_ = url;
        self->title_ = page.title;
        self->links_ = page.links;
        if (self->text_) self->text_->SetText(page.richText);
        if (self->scroll_) self->scroll_->ScrollToTop();
        self->loading_ = false;
        self->onPageFinished_.OnNext(PageFinished{r.status, url});
    });
}

}  // namespace engine::web
