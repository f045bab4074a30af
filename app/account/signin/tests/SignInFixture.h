/*
 * Runs a whole sign-in on one machine: a sandbox server with its ID service, a browser that
 * reaches it over loopback, and the login component set to it. SetUp installs the stores and the
 * browser in process-wide places and TearDown takes them out again. A link goes from the browser's
 * lastReturn into Deliver, which steps the app until the exchange ends and gathers the data and
 * errors.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/account/CredentialManager.h"
#include "app/account/IWebBrowser.h"
#include "app/account/PlatformCredentialManager.h"
#include "app/account/WebBrowser.h"
#include "app/account/signin/FlowVellAccountLogin.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/title/DeeplinkManager.h"
#include "engine/core/GameObject.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Hasher.h"
#include "engine/platform/DeepLinks.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "tools/sandbox/SandboxServer.h"

namespace mirova::signintest {

namespace fs = std::filesystem;

// The user's browser, played over loopback: it fetches the page as a browser would (keeping the
// service's session cookie) and keeps where the service sent it back to.
class LoopbackBrowser : public VellAccount::IWebBrowser {
public:
    explicit LoopbackBrowser(int port) : port_(port) {}

    void OpenURL(const std::string& url) override {
        opened.push_back(url);
        if (visitOnOpen) lastReturn = Visit(url);
    }
    void CloseBrowser() override {}

    // The Location the page redirected to ("" when it did not).
    std::string Visit(const std::string& url) {
        const std::string origin = "http://127.0.0.1:" + std::to_string(port_);
        if (url.rfind(origin, 0) != 0) return {};
        httplib::Client client("127.0.0.1", port_);
        client.set_url_encode(false);  // the address is already encoded, as a browser receives it
        httplib::Headers headers;
        if (!cookie.empty()) headers.emplace("Cookie", cookie);
        // httplib does not follow redirects unless told to. That is what lets the Location be
        // read, even one with the app's own scheme, which could not be fetched.
        auto res = client.Get(url.substr(origin.size()), headers);
        if (!res) return {};
        if (res->has_header("Set-Cookie")) {
            const std::string set = res->get_header_value("Set-Cookie");
            // Keeps name and value without the attributes: "sid=1; Path=/" becomes "sid=1". With
            // no ';' find gives npos and the whole text is kept.
            cookie = set.substr(0, set.find(';'));
        }
        return res->get_header_value("Location");
    }

    bool visitOnOpen = true;
    std::vector<std::string> opened;
    std::string lastReturn;
    std::string cookie;

private:
    int port_;
};

// A sandbox with its ID service, the resident sign-in component set to it, and the device's stores
// in a folder of the test's own.
class SignInTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs apart; a folder left by an earlier run
        // is removed first.
        dir = fs::temp_directory_path() / ("mirova_signin_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::DeviceProfile p;
        p.packageId = "org.mirova.test";
        profile = std::make_unique<engine::ScopedDeviceProfile>(p);
        engine::Preferences::Open(dir / "prefs.sqlite");
        CredentialManager::SetInstance(std::make_unique<PlatformCredentialManager>(
            std::make_unique<engine::FileCredentialStore>(dir / "credentials")));
        CommonDataProvider::ResetInstanceForTests();
        engine::DeepLinks::Reset();
        engine::DeepLinks::Configure("mirova");

        sandbox::SandboxOptions options;
        options.logRequests = false;
        options.checkLinkedIdTokens = true;
        ConfigureSandbox(options);
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        // The port is read once the server has started. Ownership moves to WebBrowser below, so
        // the raw pointer is kept for the tests to look into.
        auto owned = std::make_unique<LoopbackBrowser>(server->Port());
        browser = owned.get();
        VellAccount::WebBrowser::SetInstance(std::move(owned));

        flow = engine::GameObject::Create("FlowVellAccountLogin")->AddComponent<FlowVellAccountLogin>();
        // The settings go in before the provisioning, because the provisioning picks the
        // environment and the component keeps its first choice.
        flow->SetAuthInfo(ProvisioningType::Develop, Settings());
        CommonDataProvider::Instance().SetProvisioning(Provisioning(
            ProvisioningType::Develop, server->BaseUrl() + "/api", server->BaseUrl() + "/assets", ""));
    }

    // A test's own sandbox settings (a static asset tree, say).
    virtual void ConfigureSandbox(sandbox::SandboxOptions&) {}

    void TearDown() override {
        // The browser pointer must not be used after this. Preferences are closed before the
        // folder is removed, since their database lies in it.
        VellAccount::WebBrowser::SetInstance(nullptr);
        CredentialManager::SetInstance(nullptr);
        server.reset();
        CommonDataProvider::ResetInstanceForTests();
        DeeplinkManager::Clear();
        engine::DeepLinks::Reset();
        engine::Preferences::Close();
        fs::remove_all(dir);
    }

    VellAccount::AuthInfo Settings() const {
        VellAccount::AuthInfo info;
        info.providerUrl = server->ProviderUrl();
        info.redirectUri = server->Idp().Client().redirectUri;
        info.clientId = server->Idp().Client().clientId;
        info.signoutRedirectUri = server->Idp().Client().signoutRedirectUri;
        return info;
    }

    struct Outcome {
        bool done = false;
        std::optional<VellAccountData> data;
        std::vector<int> errors;
    };

    // Runs the return link through the flow until the processing ends.
    Outcome Deliver(const std::string& link) {
        Outcome out;
        auto task = FlowVellAccountLogin::OnDeepLinkActivated(
            link, [&out](const VellAccountData& d) { out.data = d; },
            [&out](int e) { out.errors.push_back(e); });
        app.RunUntilRealtime([&] { return task.IsCompleted(); }, std::chrono::seconds(10));
        out.done = task.IsCompleted();
        // An exception from the flow is passed on to the test; otherwise it would look like a
        // finished run with neither data nor error.
        if (task.IsFaulted()) std::rethrow_exception(task.Error());
        return out;
    }

    std::vector<sandbox::ReceivedRequest> Received(const std::string& path) const {
        std::vector<sandbox::ReceivedRequest> out;
        for (auto& r : server->Requests()) {
            if (r.path == path) out.push_back(r);
        }
        return out;
    }

    static nlohmann::json Part(const std::string& jwt, int index) {
        std::size_t start = 0;
        // Moves start past as many dots as index says: for "aa.bb.cc" and index 1 it goes from 0
        // to 3, end is 5 and the part is "bb". Index 0 is the header and 1 the claims; the
        // signature is not JSON.
        for (int i = 0; i < index; ++i) start = jwt.find('.', start) + 1;
        const auto end = jwt.find('.', start);
        const auto bytes = engine::crypto::Base64UrlDecode(jwt.substr(start, end - start));
        return nlohmann::json::parse(std::string(bytes.begin(), bytes.end()));
    }

    static std::string AtHash(const std::string& accessToken) {
        // The OpenID Connect rule for at_hash with RS256: the left half of the access token's
        // SHA-256, 16 of 32 bytes, in Base64Url.
        const auto d = engine::crypto::Sha256(engine::crypto::AsBytes(accessToken));
        return engine::crypto::Base64UrlEncode(engine::crypto::ByteView(d.data(), 16));
    }

    fs::path dir;
    std::unique_ptr<engine::ScopedDeviceProfile> profile;
    engine::testing::HeadlessApp app;
    std::unique_ptr<sandbox::SandboxServer> server;
    LoopbackBrowser* browser = nullptr;
    // Belongs to its game object. A test that destroys that object must store the new component
    // here, as the helpers use this pointer.
    FlowVellAccountLogin* flow = nullptr;
};

}  // namespace mirova::signintest
