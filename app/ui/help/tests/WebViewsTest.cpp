/*
 * Runs the web views against the sandbox's form page: the inquiry form behind OpenWebViewOnce, the
 * embedded view with and without a scheme of its own, the safe browser view and the in-app
 * browser. The inquiry fixture puts the form component on one object and points it at another, the
 * root, where the web view is looked up. Tests act for the page by opening links on the view. They
 * judge by the view's state, the sandbox's request log and the addresses the opener wrote down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HelpFixture.h"
#include "app/ui/help/InAppWebBrowser.h"
#include "app/ui/help/OpenWebViewOnce.h"
#include "app/ui/help/WebView.h"
#include "app/ui/help/WebViewSafe.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/web/BackKey.h"

using namespace mirova;
using helptest::HelpTest;

namespace {

class InquiryFormTest : public HelpTest {
protected:
    void SetUp() override {
        // The base must run first, as it creates the app that the objects below live in and the
        // server the form is loaded from.
        HelpTest::SetUp();
        root = engine::GameObject::Create("WebViewRoot");
        auto* rect = root->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(glm::vec2(1080, 1600));
        auto* holder = engine::GameObject::Create("Help");
        form = holder->AddComponent<OpenWebViewOnce>();
        form->webViewRoot = engine::Ref<engine::RectTransform>(rect);
    }
    // Null until the form has been opened once, because SetUp puts only a RectTransform on the
    // root. WaitLoaded checks for that on each poll.
    engine::web::WebView* View() const { return root->GetComponent<engine::web::WebView>(); }
    bool WaitLoaded() {
        return RunUntil([&] { return View() && !View()->IsLoading(); });
    }
    // The requests for the form page that reached the sandbox.
    std::vector<sandbox::ReceivedRequest> FormRequests() const {
        // Matches the exact path, so the length of the result tells how many times the page was
        // fetched.
        std::vector<sandbox::ReceivedRequest> out;
        for (auto& r : server->Requests())
            if (r.path == "/assets/Help/InquiryForm.html") out.push_back(r);
        return out;
    }

    engine::GameObject* root = nullptr;
    OpenWebViewOnce* form = nullptr;
};

TEST_F(InquiryFormTest, TheFormPageIsRequestedWithTheAppsHeadersAndShown) {
    // The account has to be in place before the page is opened, since its id and token are
    // expected in the request headers.
    MirovaWebApi::InitializeAnonymousAccount("anon-7", "anon-token-7");
    SetFormUrl(FormUrl());
    form->OpenWebView();
    ASSERT_TRUE(WaitLoaded());
    EXPECT_TRUE(form->isShow);
    EXPECT_TRUE(View()->IsShown());
    EXPECT_NE(View()->PageRichText().find("お問い合わせ内容をご記入のうえ"), std::string::npos);
    const auto requests = FormRequests();
    // Exactly one request, and asserted because the first element is read next.
    ASSERT_EQ(requests.size(), 1u);
    const auto& h = requests[0].headers;
    EXPECT_EQ(h.at("x-mirova-login-id"), "anon-7");
    EXPECT_EQ(h.at("x-mirova-login-token"), "anon-token-7");
    EXPECT_EQ(h.at("x-mirova-platform"), "0");
    EXPECT_FALSE(h.at("x-mirova-version").empty());
    // Absence is checked by count, since looking up a missing name with at would throw.
    EXPECT_EQ(h.count("x-mirova-session"), 0u);
    EXPECT_EQ(h.at("cache-control"), "no-cache");  // the cache was cleaned first
}

TEST_F(InquiryFormTest, OpenUrlOpensTheBankGuideAndKeepsThePageAnyOtherMessageClosesIt) {
    SetFormUrl(FormUrl());
    form->OpenWebView();
    ASSERT_TRUE(WaitLoaded());
    const auto& links = View()->PageLinks();
    // Both links are indexed below, so a page with fewer must stop the test here.
    ASSERT_EQ(links.size(), 2u);
    View()->OpenLink(links[0]);  // mirova-webview://open_url
    ASSERT_TRUE(WaitForOpened(1));
    EXPECT_EQ(Opened(), "https://www.mirova.example/help/bank-transfer\n");
    EXPECT_TRUE(form->isShow);
    EXPECT_TRUE(View()->IsShown());

    View()->OpenLink(links[1]);  // mirova-webview://close
    EXPECT_FALSE(form->isShow);
    EXPECT_FALSE(View()->IsShown());
    // The handlers went with the page: a later message reaches no one.
    View()->OpenLink(links[0]);
    // A few frames give a message that was still delivered time to reach the opener; the file must
    // keep its single line.
    app->StepFrames(10);
    EXPECT_EQ(Opened(), "https://www.mirova.example/help/bank-transfer\n");
}

TEST_F(InquiryFormTest, TheBackKeyClosesThePageAndASecondOpeningReusesTheView) {
    SetFormUrl(FormUrl());
    form->OpenWebView();
    ASSERT_TRUE(WaitLoaded());
    app->StepFrames(3);  // the watcher is on the main loop by now
    engine::web::BackKey::Press();
    app->StepFrames(1);
    // Pressing alone leaves the page open; the closing comes with the release.
    EXPECT_TRUE(form->isShow);
    engine::web::BackKey::Release();
    app->StepFrames(2);
    EXPECT_FALSE(form->isShow);
    EXPECT_FALSE(View()->IsShown());

    auto* first = View();
    form->OpenWebView();
    ASSERT_TRUE(WaitLoaded());
    // The same pointer and a component count of one show that the second opening added no view,
    // while the two requests show that the page was loaded again.
    EXPECT_EQ(View(), first);
    EXPECT_EQ(root->GetComponents<engine::web::WebView>().size(), 1u);
    EXPECT_TRUE(form->isShow);
    EXPECT_EQ(FormRequests().size(), 2u);
}

TEST_F(InquiryFormTest, ALoadingErrorClosesThePageSilently) {
    // One address names a page that was not copied into the server's tree, the other is empty.
    const std::string cases[] = {server->BaseUrl() + "/assets/Help/Missing.html", ""};
    for (const auto& url : cases) {
        SCOPED_TRACE(url);
        SetFormUrl(url);
        form->OpenWebView();
        // Polled rather than checked once, as the error may arrive some frames after the opening.
        ASSERT_TRUE(RunUntil([&] { return !form->isShow; }));
        EXPECT_FALSE(View()->IsShown());
    }
    // Without a root there is no web view and nothing happens.
    form->webViewRoot = {};
    form->OpenWebView();
    EXPECT_FALSE(form->isShow);
}

// Messages are links of the view's own message scheme, or of the scheme the caller registers.
TEST_F(HelpTest, AWebViewWithAnEmptySchemeReportsEveryMessageAndWithASchemeOnlyItsOwn) {
    auto* object = engine::GameObject::Create("Embedded");
    object->AddComponent<engine::RectTransform>();
    // Each round sends the same two messages. Without a scheme only the mirova-webview link
    // arrives, and with x only the x link does.
    const struct {
        std::string scheme;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {"mirova-webview://close"}},
        {"x", {"x://pick?id=3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        // Each round makes a new wrapper over the same object. The component count after the loop
        // shows that the second wrapper took up the view already there.
        mirova::WebView view;
        view.AddComponent(object, "ignored");
        std::vector<std::string> got;
        auto subject = view.OpenURL(server->BaseUrl() + "/assets/Help/InquiryForm.html", c.scheme);
        subject.Subscribe([&](const std::string& m) { got.push_back(m); });
        ASSERT_TRUE(RunUntil([&] { return !view.GetWebView()->IsLoading(); }));
        EXPECT_TRUE(view.GetWebView()->IsShown());
        view.GetWebView()->OpenLink("mirova-webview://close");
        view.GetWebView()->OpenLink("x://pick?id=3");
        EXPECT_EQ(got, c.expected);
        view.CloseBrowser();
        EXPECT_FALSE(view.GetWebView()->IsShown());
        // This counts in the second round, where x was registered: closing has to take the scheme
        // off the view again.
        EXPECT_FALSE(view.GetWebView()->IsMessageScheme("x"));
        view.GetWebView()->OpenLink("mirova-webview://late");
        EXPECT_EQ(got, c.expected);
    }
    EXPECT_EQ(object->GetComponents<engine::web::WebView>().size(), 1u);
}

TEST_F(HelpTest, TheSafeBrowserViewOpensTheBrowserAndItsSubjectNeverEmits) {
    WebViewSafe safe;
    int emitted = 0;
    safe.OpenURL("https://www.mirova.example/terms", "x").Subscribe([&](const std::string&) { ++emitted; });
    EXPECT_TRUE(safe.HasView());
    ASSERT_TRUE(WaitForOpened(1));
    EXPECT_EQ(Opened(), "https://www.mirova.example/terms\n");
    safe.CloseBrowser();
    EXPECT_FALSE(safe.HasView());
    // Closing twice is allowed; the second call finds no view and returns early.
    safe.CloseBrowser();
    // Read after the closings, so it covers messages from opening and from closing alike.
    EXPECT_EQ(emitted, 0);
}

TEST_F(HelpTest, TheInAppBrowserCarriesItsWebViewAndClearsTheSharedCookies) {
    auto* object = engine::GameObject::Create("Browser");
    object->AddComponent<engine::RectTransform>();
    auto* browser = object->AddComponent<InAppWebBrowser>();
    // The test added no web view itself, so it must have come with the browser component. The
    // later lines dereference it, hence the assertion.
    ASSERT_NE(object->GetComponent<engine::web::WebView>(), nullptr);
    auto subject = browser->OpenURL(server->BaseUrl() + "/assets/Help/InquiryForm.html", "");
    ASSERT_TRUE(subject.has_value());
    ASSERT_TRUE(RunUntil([&] { return !object->GetComponent<engine::web::WebView>()->IsLoading(); }));
    EXPECT_TRUE(object->GetComponent<engine::web::WebView>()->IsShown());
    browser->CloseBrowser();
    EXPECT_FALSE(object->GetComponent<engine::web::WebView>()->IsShown());

    engine::net::HttpHeaders setCookie;
    setCookie.Add("Set-Cookie", "a=1");
    engine::web::CookieJar::Store(server->BaseUrl() + "/", setCookie);
    // The jar was emptied in SetUp, so a count of one means that only this cookie is in it and
    // that the zero below is the work of the clearing.
    ASSERT_EQ(engine::web::CookieJar::Count(), 1u);
    browser->ClearCookies();
    EXPECT_EQ(engine::web::CookieJar::Count(), 0u);
}

}  // namespace
