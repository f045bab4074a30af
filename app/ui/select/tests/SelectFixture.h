/*
 * Sets up the world that the selection tests run in: a headless app on copied content, a
 * preference store in a temporary folder, and a loopback server holding small generated
 * thumbnails. The data provider is pointed at that server, so a button's thumbnail request takes
 * the real HTTP path. Setup and teardown mirror each other, because the thumbnail container, its
 * client and the provider are reached through statics that outlive a single test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/assets/Character.h"
#include "app/frame/CommonDataProvider.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/render/PngCodec.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "tools/sandbox/SandboxServer.h"

namespace selecttest {

namespace fs = std::filesystem;

inline void WritePng(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    // Four channels a pixel, all 200; the tests tell pictures apart by width, not by colour.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4), 200);
    const auto bytes = engine::PngCodec::Encode(width, height, 4, pixels);
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the server can read it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The app's button templates in a content folder of the test's own, a fresh
// preference store, and thumbnails served by the sandbox on loopback.
class SelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = temp.Path() / "content";
        fs::create_directories(content / "Common");
        fs::copy(fs::path(MIROVA_CONTENT_DIR) / "Common" / "UI", content / "Common" / "UI",
                 fs::copy_options::recursive);
        fs::copy(fs::path(MIROVA_CONTENT_DIR) / "Config", content / "Config", fs::copy_options::recursive);
        tree = temp.Path() / "server";
        // The width encodes the id: 12, 15 and 19 pixels for 2, 5 and 9. Other ids have no
        // picture, which the missing-thumbnail case relies on.
        for (int id : {2, 5, 9})
            WritePng(tree / "Thumbnail" / ("chara_" + std::to_string(id) + ".png"), 10 + id, 4);

        // The content folder must be filled by now, since the app is given its path here. A frame
        // lasts 1/60 s, so 30 frames make half a second.
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, content);
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        mirova::RegisterSelectComponents();
        engine::Preferences::Open(temp.Path() / "prefs.sqlite");

        sandbox::SandboxOptions options;
        options.assetsDir = tree;
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        // Started before the provisioning below, which builds its addresses from the server's base
        // URL.
        server->Start();
        http = std::make_unique<engine::net::HttpClient>();
        mirova::ThumbnailContainer::client = http.get();
        // Drops the instance left by an earlier test before this test's addresses are set on a new
        // one.
        mirova::CommonDataProvider::ResetInstanceForTests();
        mirova::CommonDataProvider::Instance().SetProvisioning(
            mirova::Provisioning(mirova::ProvisioningType::Develop, server->BaseUrl() + "/api",
                                 server->BaseUrl() + "/assets", server->BaseUrl() + "/form"));
    }
    void TearDown() override {
        // The container goes first, while the client it uses still exists; the static pointer is
        // then cleared before the client is freed.
        if (auto* c = mirova::ThumbnailContainer::Instance(false))
            engine::DestroyImmediate(c->GetGameObject());
        mirova::ThumbnailContainer::client = nullptr;
        http.reset();
        server.reset();
        mirova::CommonDataProvider::ResetInstanceForTests();
        app.reset();
        engine::Preferences::Close();
    }

    // The office number decides the group a character is listed under: the tests use 1 for
    // Vellcast and 2 for Brightune.
    static std::shared_ptr<mirova::Character> MakeCharacter(int id, int office) {
        return std::make_shared<mirova::Character>(
            id, "キャラ" + std::to_string(id), mirova::OfficeType(office), "chara_" + std::to_string(id), 0,
            0, 0, 0, 0, 0, std::vector<mirova::AssetPtr>{}, std::nullopt);
    }
    static void SetFavorite(int id, bool on) {
        mirova::CommonDataProvider::Instance()
            .PrefsDataProvider()
            .FavoritePreference()
            .IsFavoriteByCharacterId(id)
            .SetValue(on);
    }
    static bool IsFavorite(int id) {
        return mirova::CommonDataProvider::Instance()
            .PrefsDataProvider()
            .FavoritePreference()
            .IsFavoriteByCharacterId(id)
            .GetValue();
    }
    static engine::RectTransform* MakeContainer(const std::string& name, engine::GameObject* parent) {
        auto* go = engine::GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
        return go->AddComponent<engine::RectTransform>();
    }
    // The live children of a container, in order (those being destroyed left out).
    static std::vector<engine::GameObject*> LiveChildren(engine::RectTransform* container) {
        std::vector<engine::GameObject*> out;
        // A destroyed button stays among the children until the frame ends, so a rebuild without a
        // frame step would otherwise show old and new buttons together.
        for (auto& c : container->GetGameObject()->Children())
            if (!c->DestroyPending()) out.push_back(c.get());
        return out;
    }
    // Waits in real time, up to ten seconds, because loopback requests do not finish after a fixed
    // number of frames.
    bool RunUntil(const std::function<bool()>& done) {
        return app->RunUntilRealtime(done, std::chrono::seconds(10));
    }

    // Declared first, so it is destroyed after the members that use files inside it.
    engine::testing::TempDir temp;
    fs::path content, tree;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
};

}  // namespace selecttest
