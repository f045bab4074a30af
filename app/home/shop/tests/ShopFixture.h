/*
 * Gives each shop test a world of its own: a temporary folder with content, stores and server
 * files, a headless app on a fixed step, and a sandbox server reached over real sockets. SetUp
 * writes the files, opens the stores, connects the HTTP client, starts the server and registers an
 * anonymous user, in that order. A test then changes the catalogue or plants a fault, sends
 * requests and steps the app with RunUntil. Several services are process-wide, so TearDown resets
 * them for the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/account/CredentialManager.h"
#include "app/account/PlatformCredentialManager.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/RequestAnonymous.h"
#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/render/PngCodec.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/web/WebView.h"
#include "tools/sandbox/SandboxServer.h"

namespace shoptest {

namespace fs = std::filesystem;

// Writes a plain RGBA image with 90 in all four channels, creating the folder if needed. The
// temporary stream closes at the end of its statement, so the file is complete on return.
inline void WritePng(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4), 90);
    const auto bytes = engine::PngCodec::Encode(width, height, 4, pixels);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The catalogue most tests use: two packs sharing a key, costumes A (owned once bought),
// B and C with distinct start times, and a wallet of 300 bought + 200 given.
inline nlohmann::json DefaultCatalogue() {
    // The values are picked to tell cases apart. Start times run A, C, B and priorities 1, 5, 3,
    // so neither follows the list's order. The wallet of 500 pays for A (100) or B (450) but not
    // both, and never for C (9000). The last pack's attributes are unreadable on purpose.
    return nlohmann::json::parse(R"({
      "initial_wallet": {"paid": 300, "free": 200},
      "store_item_list": [
        {"id": 1, "key": "pack", "type": 1, "thumbnail_asset_name": "pack_small", "priority": 1,
         "payout_currency": 100, "payout_free": 0, "attributes": "{\"name\": \"小パック\", \"about\": \"100個\"}"},
        {"id": 2, "key": "pack", "type": 1, "thumbnail_asset_name": "pack_large", "priority": 5,
         "payout_currency": 500, "payout_free": 20, "attributes": "{\"name\": \"大パック\", \"about\": \"500個\"}"},
        {"id": 3, "key": "mid", "type": 1, "thumbnail_asset_name": "pack_mid", "priority": 3,
         "payout_currency": 300, "payout_free": 0, "attributes": "not json"}
      ],
      "item_list": [
        {"products_id": 11, "name": "衣装A", "description": "一行目\n二行目", "thumbnail_asset_name": "costume_a",
         "price": 100, "start_at": "2021-03-01 00:00:00", "item_tags": ""},
        {"products_id": 12, "name": "衣装B", "description": "B", "thumbnail_asset_name": "costume_b",
         "price": 450, "start_at": "2021-05-01 00:00:00", "item_tags": ""},
        {"products_id": 13, "name": "衣装C", "description": "C", "thumbnail_asset_name": "costume_c",
         "price": 9000, "start_at": "2021-04-01 00:00:00", "item_tags": ""}
      ]
    })");
}

// The API client on a step clock against the sandbox on loopback, with the device's stores in a
// folder of the test's own and an anonymous user registered with the sandbox.
class ShopTest : public ::testing::Test {
protected:
    // Runs when Config has been copied and before the app is built on the folder, so a subclass
    // can add or replace content files.
    virtual void PrepareContent(const fs::path&) {}

    void SetUp() override {
        content = temp.Path() / "content";
        fs::create_directories(content);
        fs::copy(fs::path(MIROVA_SOURCE_CONTENT_DIR) / "Config", content / "Config",
                 fs::copy_options::recursive);
        PrepareContent(content);
        data = temp.Path() / "data";
        tree = temp.Path() / "server";
        fs::create_directories(data);
        WriteCatalogue(DefaultCatalogue());
        // These names match the thumbnail_asset_name values of the default catalogue; a test that
        // adds others must write their images itself.
        for (const char* name :
             {"costume_a", "costume_b", "costume_c", "pack_small", "pack_large", "pack_mid"}) {
            WritePng(tree / "Thumbnail" / (std::string(name) + ".png"), 8, 8);
        }
        // The widths run from 20 to 23, so a banner can be recognised by its size.
        for (int i = 0; i < 4; ++i)
            WritePng(tree / "Event" / ("event-banner0" + std::to_string(i) + ".png"), 20 + i, 8);
        for (int i = 0; i < 4; ++i) {
            std::ofstream(tree / "Event" / ("event0" + std::to_string(i) + ".html"))
                << "<html><head><title>イベント" << i
                << "</title></head><body><p>イベントのお知らせ</p></body></html>";
        }

        engine::DeviceProfile p;
        p.packageId = "org.mirova.test";
        p.language = "ja";
        profile = std::make_unique<engine::ScopedDeviceProfile>(p);
        engine::Preferences::Open(temp.Path() / "prefs.sqlite");
        mirova::CredentialManager::SetInstance(std::make_unique<mirova::PlatformCredentialManager>(
            std::make_unique<engine::FileCredentialStore>(temp.Path() / "credentials")));
        // Each frame advances the app's clock by a sixtieth of a second, whatever the real time
        // between frames.
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, content);
        // These singletons live as long as the process, so what an earlier test left in them is
        // dropped first.
        mirova::CommonDataProvider::ResetInstanceForTests();
        mirova::MirovaWebApi::ResetCacheForTests();
        // The fixture owns the client; the services below receive only a plain pointer to it.
        client = std::make_unique<engine::net::HttpClient>();
        mirova::MirovaWebApi::SetClient(client.get());
        mirova::MirovaWebApi::SetRequestTimeout(std::chrono::seconds(10));
        mirova::ThumbnailContainer::client = client.get();
        engine::web::WebView::SetClient(client.get());

        sandbox::SandboxOptions options;
        options.logRequests = false;
        options.dataDir = data;
        options.assetsDir = tree;
        // The database lies in the test's own folder, so purchases and wallets do not carry over
        // to another test.
        options.database = (temp.Path() / "sandbox.sqlite").string();
        sandbox = std::make_unique<sandbox::SandboxServer>(options);
        sandbox->Start();
        // Done after Start, when the server's address can be handed to the API client.
        mirova::CommonDataProvider::Instance().SetProvisioning(
            mirova::Provisioning(mirova::ProvisioningType::Develop, sandbox->BaseUrl() + "/api",
                                 sandbox->BaseUrl() + "/assets", ""));

        // Send only waits for the request to end, which a failed one does too; the flag is set by
        // the success callback alone.
        bool registered = false;
        Send(std::make_shared<mirova::RequestAnonymous>([&](auto&&...) { registered = true; },
                                                        [](auto&&...) {}));
        ASSERT_TRUE(registered) << "the sandbox did not register the device";
    }

    void TearDown() override {
        if (auto* c = mirova::ThumbnailContainer::Instance(false))
            engine::DestroyImmediate(c->GetGameObject());
        // The subclass cleans up here while the server, the client and the app still exist.
        BeforeTearDown();
        client = std::make_unique<engine::net::HttpClient>();
        mirova::MirovaWebApi::SetClient(client.get());
        sandbox.reset();
        app->StepFrames(1);
        mirova::ThumbnailContainer::client = nullptr;
        engine::web::WebView::SetClient(nullptr);
        mirova::MirovaWebApi::SetClient(nullptr);
        client.reset();
        // The timeout is a process-wide setting, so the ten seconds from SetUp are replaced by the
        // default again.
        mirova::MirovaWebApi::SetRequestTimeout(mirova::MirovaWebApi::REQUEST_TIMEOUT);
        mirova::MirovaWebApi::ResetCacheForTests();
        mirova::CommonDataProvider::ResetInstanceForTests();
        app.reset();
        mirova::CredentialManager::SetInstance(nullptr);
        engine::Preferences::Close();
        profile.reset();
    }
    virtual void BeforeTearDown() {}

    // Replaces the whole file and closes it at once. Tests call this after the server has started
    // and before the listing that should show the change.
    void WriteCatalogue(const nlohmann::json& j) { std::ofstream(data / "shop.json") << j.dump(); }

    // A failed ASSERT returns from this helper only, so callers that depend on the reply must
    // check it themselves.
    void Send(std::shared_ptr<mirova::IMirovaWebRequest> request) {
        auto task = mirova::MirovaWebApi::SendRequestAsync(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); })) << "the request did not end";
    }
    // Real sockets: bounded wall time.
    bool RunUntil(const std::function<bool()>& done) {
        // Longer than the ten-second request timeout, so a request that hangs ends by its own
        // timeout before the wait gives up.
        return app->RunUntilRealtime(done, std::chrono::seconds(15));
    }
    // Plants one faulty answer for a path given without "/api/": "storeItemList" becomes
    // "/api/storeItemList". It serves a single request, after which the server answers normally.
    // An empty body leaves the fault's body unset, and truncate cuts the answer short.
    void Fault(const std::string& path, int status, std::string body = {}, bool truncate = false) {
        sandbox::Fault f;
        f.status = status;
        if (!body.empty()) f.body = std::move(body);
        f.truncate = truncate;
        f.times = 1;
        sandbox->Faults().Set("/api/" + path, f);
    }

    // Declared first and so destroyed last: the folder goes only after the members that may hold
    // files in it.
    engine::testing::TempDir temp;
    fs::path content, data, tree;
    std::unique_ptr<engine::ScopedDeviceProfile> profile;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<engine::net::HttpClient> client;
    std::unique_ptr<sandbox::SandboxServer> sandbox;
};

}  // namespace shoptest
