/*
 * Runs a real WebView against an HTTP server on the loopback interface, covering page loads,
 * headers, cookies, redirects, messages, links to other sites, errors and panel settings. The
 * fixture subscribes to the view's events and records them as short strings, while the server
 * records the requests it received; tests compare both sides. Waiting means running the headless
 * app until the view stops loading, because outcomes are delivered through its loop. Cookies, the
 * HTTP client and the browser opener are shared by the whole process, so the fixture resets them
 * between tests. The back key has a small test of its own at the end.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/ExternalBrowser.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/web/BackKey.h"
#include "engine/web/CookieJar.h"
#include "engine/web/SafeBrowser.h"
#include "engine/web/WebView.h"

using namespace engine;
using engine::web::WebView;

namespace {

// A loopback site: pages, a redirect to another site ("localhost" is another
// origin than "127.0.0.1"), a redirect to a message, a cookie, failures.
class Site {
public:
    Site() {
        server_.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "visit=1");
            res.set_content(
                "<html><head><title>Form</title></head><body><p>Hello</p>"
                "<a href='second'>second</a> <a href='mirova-webview://open_url?x=1'>bank</a>"
                "</body></html>",
                "text/html; charset=utf-8");
        });
        server_.Get("/second", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<p>Second page</p>", "text/html");
        });
        // Captures this and not the port, which is unknown until the socket is bound further down.
        server_.Get("/away", [this](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "http://localhost:" + std::to_string(port_) + "/second");
        });
        server_.Get("/to-message", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "mirova-webview://close?reason=done");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            // Sends a body that would display well, so a test can prove that error pages are not
            // shown.
            res.status = 404;
            res.set_content("<p>not here</p>", "text/html");
        });
        server_.Get("/picture", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\x89PNG....", 8), "image/png");
        });
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("a <b>plain</b> text", "text/plain");
        });
        // Called on the server's threads while the test reads the list from its own, hence the
        // mutex.
        server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard lock(mutex_);
            seen_.push_back(req);
        });
        // Idle connections are dropped after a second, so they do not hold up the server's
        // shutdown for long.
        server_.set_keep_alive_timeout(1);
        // Binding comes before the thread starts, so the port is known by the time Url or a
        // handler uses it. A free port lets test runs share a machine.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be lost; wait (bounded) until it does.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop makes the listening loop return and join waits for that; destroying a thread that is
    // still joinable would end the process.
    ~Site() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Returns a copy taken under the lock, so the caller can inspect it while requests keep
    // arriving.
    std::vector<httplib::Request> Seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // Finds the newest request for a path, or null when there was none. The match is copied to
    // last_ because seen_ may move its elements as it grows. The next successful call overwrites
    // that copy, so finish with one result before asking for another.
    const httplib::Request* Last(const std::string& path) const {
        std::lock_guard lock(mutex_);
        for (auto it = seen_.rbegin(); it != seen_.rend(); ++it)
            if (it->path == path) {
                last_ = *it;
                return &last_;
            }
        return nullptr;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<httplib::Request> seen_;
    mutable httplib::Request last_;
};

// Gives each test a fresh server, client and view. The lambdas capture the fixture and append to
// its vectors, so events holds the order in which things happened.
class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        web::CookieJar::Clear();
        http = std::make_unique<net::HttpClient>();
        // Set before the view can load anything, so its requests go through the fixture's own
        // client.
        WebView::SetClient(http.get());
        root = GameObject::Create("Root");
        root->AddComponent<RectTransform>()->SetSizeDelta(glm::vec2(1080, 1920));
        view = root->AddComponent<WebView>();
        view->OnPageFinished().Subscribe([this](const WebView::PageFinished& f) {
            events.push_back("finished " + std::to_string(f.statusCode));
        });
        view->OnPageStarted().Subscribe(
            [this](const std::string& url) { events.push_back("started " + url); });
        view->OnLoadingErrorReceived().Subscribe([this](const WebView::LoadingError& e) {
            events.push_back("error " + std::to_string(e.errorCode));
        });
        view->OnMessageReceived().Subscribe([this](const web::WebViewMessage& m) { messages.push_back(m); });
    }
    void TearDown() override {
        // Runs before the members are destroyed, so no view is left with a pointer to the client
        // that http is about to delete.
        WebView::SetClient(nullptr);
        ExternalBrowser::SetOpener({});
        web::CookieJar::Clear();
    }
    // Load marks the view as loading before it returns, so the wait cannot end too early. True
    // means only that loading stopped within five seconds, be it by a page, an error or a message;
    // tests look at events to tell which.
    bool LoadAndWait(const std::string& url) {
        events.clear();
        view->Load(url);
        return app.RunUntilRealtime([&] { return !view->IsLoading(); }, std::chrono::seconds(5));
    }

    // Members are destroyed in reverse order, so the app, being first, outlives the server and the
    // client.
    engine::testing::HeadlessApp app;
    // Declared before the client, so the client (and its kept-alive connections) goes first.
    Site site;
    std::unique_ptr<net::HttpClient> http;
    GameObject* root = nullptr;
    WebView* view = nullptr;
    std::vector<std::string> events;
    std::vector<web::WebViewMessage> messages;
};

TEST_F(WebViewTest, APageIsFetchedWithTheViewsHeadersAndShownAsText) {
    view->SetHeaderField("X-mirova-login-id", "user-1");
    view->SetHeaderField("X-mirova-platform", "0");
    view->SetHeaderField("X-unused", "gone");
    // Setting an empty value removes the field, so the server must not see it even as an empty
    // header.
    view->SetHeaderField("X-unused", "");
    ASSERT_TRUE(LoadAndWait(site.Url("/page")));
    // Compares the whole list: exactly one start and one finish, in that order.
    EXPECT_EQ(events, (std::vector<std::string>{"started " + site.Url("/page"), "finished 200"}));
    const auto* req = site.Last("/page");
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->get_header_value("X-mirova-login-id"), "user-1");
    EXPECT_EQ(req->get_header_value("X-mirova-platform"), "0");
    EXPECT_FALSE(req->has_header("X-unused"));
    EXPECT_EQ(view->Title(), "Form");
    EXPECT_NE(view->PageRichText().find("Hello"), std::string::npos);
    // The page wrote "second"; resolved against "/page" it becomes an absolute URL.
    EXPECT_EQ(view->PageLinks().front(), site.Url("/second"));

    // Shown and hidden at once, on the panel over the view's rectangle.
    EXPECT_FALSE(view->IsShown());
    view->Show();
    EXPECT_TRUE(view->IsShown());
    EXPECT_EQ(view->Panel()->GetTransform()->Parent(), root->GetTransform());
    view->Hide();
    EXPECT_FALSE(view->IsShown());

    // A link of the same site loads in the view, with the headers and the cookie it was given.
    events.clear();
    view->OpenLink(view->PageLinks().front());
    ASSERT_TRUE(app.RunUntilRealtime([&] { return !view->IsLoading(); }, std::chrono::seconds(5)));
    EXPECT_EQ(events.back(), "finished 200");
    EXPECT_NE(view->PageRichText().find("Second page"), std::string::npos);
    req = site.Last("/second");
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->get_header_value("X-mirova-login-id"), "user-1");
    // Set by the answer for "/page" and returned without being loaded by the test itself.
    EXPECT_EQ(req->get_header_value("Cookie"), "visit=1");

    // After the cookies are cleared none is sent.
    WebView::ClearCookies();
    // "/second" was requested before with the cookie, but Last looks from the newest end and so
    // finds this load.
    ASSERT_TRUE(LoadAndWait(site.Url("/second")));
    EXPECT_FALSE(site.Last("/second")->has_header("Cookie"));
}

TEST_F(WebViewTest, TheHeadersNeverFollowARedirectToAnotherSite) {
    view->SetHeaderField("X-mirova-login-token", "secret");
    ASSERT_TRUE(LoadAndWait(site.Url("/away")));
    EXPECT_EQ(events.back(), "finished 200");
    EXPECT_NE(view->PageRichText().find("Second page"), std::string::npos);
    EXPECT_EQ(site.Last("/away")->get_header_value("X-mirova-login-token"), "secret");
    const auto* landed = site.Last("/second");
    ASSERT_NE(landed, nullptr);
    EXPECT_FALSE(landed->has_header("X-mirova-login-token"));
    // rfind with position 0 tests for a prefix; the view's URL is where the redirect landed, not
    // the one given to Load.
    EXPECT_EQ(view->Url().rfind("http://localhost:", 0), 0u);
}

TEST_F(WebViewTest, MessageLinksAndRedirectsAreReportedNotLoaded) {
    ASSERT_TRUE(LoadAndWait(site.Url("/page")));
    // Message links must add nothing to this count.
    const auto before = site.Seen().size();
    view->OpenLink("mirova-webview://open_url?x=1");
    // Added with a capital and removed in lower case, as schemes are compared without regard to
    // case.
    view->AddUrlScheme("Custom");
    view->OpenLink("custom://hello/world");
    view->RemoveUrlScheme("custom");
    view->OpenLink("custom://dropped");  // no longer a message scheme, and not a web page
    // OpenLink reports messages before it returns, so no waiting is needed here.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Path, "open_url");
    EXPECT_EQ(messages[0].Args.at("x"), "1");
    EXPECT_EQ(messages[1].Scheme, "custom");
    EXPECT_EQ(messages[1].Path, "hello/world");

    // Loading also ends when a redirect turns out to be a message, which lets this wait finish
    // although no page arrives.
    ASSERT_TRUE(LoadAndWait(site.Url("/to-message")));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].Path, "close");
    EXPECT_EQ(messages[2].Args.at("reason"), "done");
    EXPECT_EQ(site.Seen().size(), before + 1);  // only the redirecting page itself
}

TEST_F(WebViewTest, LinksToOtherSitesGoToTheUsersBrowser) {
    engine::testing::TempDir dir;
    const auto opener = dir / "opener.sh";
    const auto record = dir / "opened.txt";
    // A script plays the browser: it appends its first argument as one line to a file the test can
    // read.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record.string() << "'\n";
    ::chmod(opener.c_str(), 0700);
    ExternalBrowser::SetOpener(opener);
    ASSERT_TRUE(LoadAndWait(site.Url("/page")));
    const auto before = site.Seen().size();
    view->OpenLink("https://elsewhere.example/info?a=1");
    // Neither a message nor http, so it is only logged; the script must not be called for it.
    view->OpenLink("javascript:alert(1)");
    auto safe = web::SafeBrowser::Create("https://bank.example/guide");
    EXPECT_TRUE(safe->Show());
    EXPECT_TRUE(safe->IsShown());
    safe->Dismiss();
    EXPECT_FALSE(safe->IsShown());
    std::string opened;
    // The script runs as a separate process, so the file is polled. Until it exists the read gives
    // an empty string and the count is 0.
    ASSERT_TRUE(app.RunUntilRealtime(
        [&] {
            std::ifstream in(record);
            opened.assign(std::istreambuf_iterator<char>(in), {});
            return std::count(opened.begin(), opened.end(), '\n') == 2;
        },
        std::chrono::seconds(5)));
    // Each URL is searched for by itself, so the two lines may arrive in either order.
    EXPECT_NE(opened.find("https://elsewhere.example/info?a=1\n"), std::string::npos);
    EXPECT_NE(opened.find("https://bank.example/guide\n"), std::string::npos);
    EXPECT_EQ(site.Seen().size(), before);
}

TEST_F(WebViewTest, PagesThatCannotBeShownAreLoadingErrors) {
    // Four ways to fail: an error status, a type that is not text, an unsupported scheme, and a
    // port on which no server is expected.
    const std::string cases[] = {site.Url("/missing"), site.Url("/picture"), "file:///etc/passwd",
                                 "http://127.0.0.1:1/none"};
    for (const auto& url : cases) {
        SCOPED_TRACE(url);
        ASSERT_TRUE(LoadAndWait(url));
        ASSERT_FALSE(events.empty());
        // Only the prefix is compared, as the code differs by case; the 404 alone is checked
        // exactly.
        EXPECT_EQ(events.back().rfind("error ", 0), 0u);
        if (url.find("/missing") != std::string::npos) {
            EXPECT_EQ(events.back(), "error 404");
        }
        EXPECT_EQ(view->PageRichText().find("not here"), std::string::npos);
    }
    // After those errors the same view still loads a page. Its markup is plain text, so each '<'
    // is followed by a word joiner and the tags show literally.
    ASSERT_TRUE(LoadAndWait(site.Url("/text")));
    EXPECT_EQ(events.back(), "finished 200");
    EXPECT_EQ(view->PageRichText(),
              "a <\xE2\x81\xA0"
              "b>plain<\xE2\x81\xA0/b> text");
}

TEST_F(WebViewTest, CleaningTheCacheMakesTheNextLoadBypassCaches) {
    view->CleanCache();
    ASSERT_TRUE(LoadAndWait(site.Url("/second")));
    EXPECT_EQ(site.Last("/second")->get_header_value("Cache-Control"), "no-cache");
    // The second load proves that the request applies once and does not stick to the view.
    ASSERT_TRUE(LoadAndWait(site.Url("/second")));
    EXPECT_FALSE(site.Last("/second")->has_header("Cache-Control"));
}

TEST_F(WebViewTest, ScrollSettingsReachThePanel) {
    // No Load or Show comes before this: the test relies on the panel existing, though hidden,
    // once the view has been added.
    auto* scroll = view->Panel()->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    view->SetBouncesEnabled(false);
    EXPECT_EQ(scroll->GetMovementType(), ScrollRect::MovementType::Clamped);
    view->SetHorizontalScrollBarEnabled(true);
    EXPECT_TRUE(scroll->Horizontal());
    view->SetDragInteractionEnabled(false);
    EXPECT_FALSE(scroll->Enabled());
}

// The up state lasts exactly one frame. Press and Release are each followed by a step before the
// state is checked; the key up is true after the step that follows Release and false one step
// later.
TEST(BackKeyTest, TheKeyUpIsSeenInTheFrameItHappens) {
    engine::testing::HeadlessApp app;
    web::BackKey::Install();
    app.StepFrames(1);
    EXPECT_FALSE(web::BackKey::GetKeyUp());
    web::BackKey::Press();
    app.StepFrames(1);
    EXPECT_TRUE(web::BackKey::IsDown());
    EXPECT_FALSE(web::BackKey::GetKeyUp());
    web::BackKey::Release();
    app.StepFrames(1);
    EXPECT_TRUE(web::BackKey::GetKeyUp());
    app.StepFrames(1);
    EXPECT_FALSE(web::BackKey::GetKeyUp());
}

}  // namespace
