/*
 * Stands up a local asset pipeline for character tests: sample models and clips are packed once
 * per process, copied into a server tree of the test's own, and served over loopback to the app's
 * download client. SetUp starts with the files, then brings up the engine, storage and encrypter
 * key data, and ends with the hub, which needs the running server's base URL. The builders make
 * costume, pose and motion records under the packed labels, so a record can be matched to real
 * content. The hub, preferences, resource roots and encrypter are process-wide, so each test sets
 * them up afresh.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/assets/Asset.h"
#include "app/assets/AssetBundleUrl.h"
#include "app/assets/AssetLoader.h"
#include "app/assets/CharacterAssets.h"
#include "app/assets/FileDownloadCoordinator.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/EncrypterKeyData.h"
#include "app/characters/RegisterCharactersComponents.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/core/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "tools/packer/Packer.h"
#include "tools/sandbox/SandboxServer.h"

namespace characters_test {

namespace fs = std::filesystem;

// Set at build time. Pack reads its source files from here, and SetUp also makes it a resource
// root.
inline const fs::path kSamples = MIROVA_SAMPLE_CONTENT_DIR;

// Sample assets as the server lists them: costumes of character 2 (office 1)
// and 43 (office 2), poses, motions, facial expressions, a background.
inline mirova::AssetPtr Costume(const std::string& name, int assetId, const std::string& parameter = "") {
    // The leading number is the asset's kind: among these builders 1 is a costume, 2 a pose, 3 a
    // motion, 5 a background and 7 a facial expression. The one id is passed for several
    // arguments, so a test has a single number to follow.
    return mirova::Asset::InstanceByMinimum(1, name, parameter, std::string(), std::nullopt, assetId, assetId,
                                            "costume " + name, "thumbnail_" + name, assetId);
}
inline mirova::AssetPtr Pose(const std::string& name, int id) {
    return mirova::Asset::InstanceByMinimum(2, name, "", std::string(), std::nullopt, id, id, name,
                                            "thumbnail_" + name, id);
}
inline mirova::AssetPtr Motion(const std::string& name, int id) {
    return mirova::Asset::InstanceByMinimum(3, name, "", std::string(), std::nullopt, id, id, name,
                                            "thumbnail_" + name, id);
}
inline mirova::AssetPtr Facial(int id, const std::string& tag, const nlohmann::json& shapes) {
    // The parameter travels as JSON text, hence the dump. `shapes` has to be an array of objects
    // with blendShapeName and weight, the form FacialData parses.
    nlohmann::json param = {{"facialName", tag}, {"tag", tag}, {"blendShapeParameters", shapes}};
    return mirova::Asset::InstanceByMinimum(7, "facial_" + std::to_string(id), param.dump(), std::string(),
                                            std::nullopt, id, id, tag, "", id);
}
inline mirova::AssetPtr Background(int id) {
    return mirova::Asset::InstanceByMinimum(5, "background_" + std::to_string(id), R"({"officeType":[]})",
                                            std::string(), std::nullopt, id, id, "bg", "", id);
}

// A headless app whose asset server (the sandbox on loopback) serves packer-made
// packages of the real sample models and clips; the device's data folder and
// preferences are fresh temporary files. Content comes from the source tree's
// content/ (the character template) and the generated sample content (clips).
class CharacterFixture : public ::testing::Test {
protected:
    static constexpr const char* kGuid = "0123456789abcdef0123456789abcdef";

    void SetUp() override {
        // Process id and test name together keep test programs that run at the same time out of
        // each other's files. A folder left by an earlier process with the same id is deleted
        // first, so the device folder starts empty.
        root = fs::temp_directory_path() / ("mirova_characters_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        device = root / "device";
        tree = root / "server";
        Publish();

        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, Packed() / "resources");
        engine::RegisterRenderComponents();
        Tumbra::Encrypter::RegisterEncrypterComponents();
        mirova::RegisterCharactersComponents();
        engine::Preferences::Open(root / "prefs.sqlite");
        engine::DataFolders::SetPersistentDataPath(device);

        using Tumbra::Encrypter::EncrypterCore;
        // The roots have to be in place before the key data is loaded through Resources just
        // below.
        engine::Resources::SetRoot(Packed() / "resources");
        engine::Resources::AddRoot(MIROVA_CONTENT_DIR);
        engine::Resources::AddRoot(kSamples);
        // The encrypter's state is static and outlives a test, so it is cleared before this test's
        // key data goes in. The fixed culture name keeps results independent of the machine's
        // locale.
        EncrypterCore::StaticReset();
        EncrypterCore::currentCultureName = [] { return std::string("en-US"); };
        auto* keyData =
            engine::Resources::Load<Tumbra::Encrypter::EncrypterKeyData>("Tumbra/Encrypter/EncrypterKeyData");
        // A fatal failure here leaves SetUp early. GoogleTest then skips the test body but still
        // runs TearDown, which therefore has to cope with `http` and `server` being null.
        ASSERT_NE(keyData, nullptr);
        EncrypterCore::SetKeyData(keyData);
        mirova::AssetLoader::SetupStorePath();

        sandbox::SandboxOptions options;
        options.assetsDir = tree;
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        http = std::make_unique<engine::net::HttpClient>();
        // The coordinator gets a plain pointer while the fixture keeps ownership, so it must be
        // cleared before `http` is destroyed.
        mirova::FileDownloadCoordinator::client = http.get();

        mirova::CommonDataProvider::ResetInstanceForTests();
        auto& hub = mirova::CommonDataProvider::Instance();
        // Has to agree with the "Android" folder that Publish fills.
        hub.MyPlatformType() = mirova::MyPlatformType(mirova::PlatformType::Android);
        hub.SetProvisioning(mirova::Provisioning(mirova::ProvisioningType::Develop, server->BaseUrl() + "/api",
                                                 server->BaseUrl() + "/assets", server->BaseUrl() + "/form"));
    }

    // Order matters: the coordinator lets go of the client before the client dies, and the client
    // goes before the server it talks to. The hub is reset while the app still exists, and the
    // files are deleted last, after the preferences database is closed.
    void TearDown() override {
        mirova::FileDownloadCoordinator::client = nullptr;
        http.reset();
        server.reset();
        Tumbra::Encrypter::EncrypterCore::StaticReset();
        Tumbra::Encrypter::EncrypterCore::currentCultureName = nullptr;
        mirova::CommonDataProvider::ResetInstanceForTests();
        app.reset();
        engine::Preferences::Close();
        engine::DataFolders::ResetOverrides();
        fs::remove_all(root);
    }

    // Packages "Model", "Pose" and "Emotion" of the sample files, packed once
    // per test program (passwords and the GUID are fixed, so every test opens
    // them with the same keys) and removed when the program ends.
    static const fs::path& Packed() {
        // Held in a function-local static, so packing happens on the first call and the destructor
        // deletes the folder at program exit. If Pack throws, the static stays uninitialized and
        // the next call tries again, starting from an emptied folder.
        struct Packing {
            fs::path out;
            Packing() : out(fs::temp_directory_path() / ("mirova_characters_pack_" + std::to_string(::getpid()))) {
                fs::remove_all(out);
                Pack(out);
            }
            ~Packing() { fs::remove_all(out); }
        };
        static const Packing packing;
        return packing.out;
    }
    // Passwords take letters and digits only.
    static std::string Letters(std::string s) {
        // Drops underscores and nothing else, so "pose_20001" becomes "pose20001". A label with
        // other punctuation would need more handling here.
        std::erase(s, '_');
        return s;
    }
    static void Pack(const fs::path& out) {
        // Builds one label holding a single file; the name serves as both label and file stem. For
        // "pose_20001" in "Poses" the source is "Poses/pose_20001.vrma", relative to kSamples. The
        // extra braces around the file make "files" an array of one object, because the JSON
        // library reads a brace list as an object only when each element is a pair starting with a
        // string.
        auto label = [](const std::string& name, const std::string& folder, const std::string& ext,
                        const std::string& type) {
            return nlohmann::json{{"label", name},
                                  {"assetPath", "assets/" + folder},
                                  {"password", "Pw" + Letters(name)},
                                  {"files", {{{"path", name + ext}, {"type", type}, {"source", folder + "/" + name + ext}}}}};
        };
        nlohmann::json models = nlohmann::json::array(), poses = nlohmann::json::array(),
                       motions = nlohmann::json::array();
        for (const char* m : {"vrm_0002_01", "vrm_0002_02", "vrm_0043_01"})
            models.push_back(label(m, "Characters", ".vrm", "vrm"));
        for (const char* p : {"pose_20001", "pose_20002"}) poses.push_back(label(p, "Poses", ".vrma", "vrma"));
        for (const char* m : {"motion_30001", "motion_30002"})
            motions.push_back(label(m, "Motions", ".vrma", "vrma"));
        // A "pose" whose bundle holds a model: loads, but not as a clip.
        poses.push_back(nlohmann::json{{"label", "pose_29999"},
                                       {"assetPath", "assets/Poses"},
                                       {"password", "PwWrong"},
                                       {"files",
                                        {{{"path", "pose_29999.vrm"},
                                          {"type", "vrm"},
                                          {"source", "Characters/vrm_0002_01.vrm"}}}}});
        // Motions are published in the package named "Emotion", although their labels and source
        // folder say motion.
        nlohmann::json description = {
            {"guid", kGuid},
            {"packages",
             {{{"name", "Model"}, {"manifestPassword", "ManifestModel1"}, {"labels", models}},
              {{"name", "Pose"}, {"manifestPassword", "ManifestPose1"}, {"labels", poses}},
              {{"name", "Emotion"}, {"manifestPassword", "ManifestEmotion1"}, {"labels", motions}}}}};
        // The namespace is needed: inside the class a bare Pack would find this member function
        // instead.
        mirova::packer::Pack(mirova::packer::PackageDescription::FromJson(description), kSamples, out);
    }
    // This test's asset server tree: the packed files as the server lays them out.
    void Publish() {
        // Each test gets its own copy, so one that deletes or alters served files leaves the
        // shared pack intact. The packer's cache folder must be flat, because copy_file doesn't
        // copy directories.
        const fs::path dir = tree / "Android" / mirova::AssetBundleUrl::directoryName;
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(Packed() / "cache"))
            fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
    }

    bool RunUntil(const std::function<bool()>& done) {
        // Limited by real time instead of a frame count, since requests to the loopback server
        // finish on the wall clock.
        return app->RunUntilRealtime(done, std::chrono::seconds(20));
    }

    // Counted from the app's log. The app is created anew in SetUp, so the number covers the
    // current test alone.
    int ErrorTriggers() const { return app->Logs().Count(engine::LogLevel::Warning, "trigger \"error\""); }

    // Character 2 (office 1) with two costumes, owning poses, motions, three
    // facial expressions and a background; or character 43 (office 2).
    static std::shared_ptr<mirova::Character> Female() {
        // Only the first costume carries a parameter. ModelData would read its hip limit as 0.25
        // and leave the two leg limits at -1. Character 2 with costume 1 is also what empty
        // preferences select.
        return std::make_shared<mirova::Character>(
            2, "汐見コハル", mirova::OfficeType(1), "thumbnail_character_0002", 0, 0, 0, 0, 0, 0,
            std::vector<mirova::AssetPtr>{Costume("vrm_0002_01", 1, R"({"angleLimitHipDot":0.25})"),
                                          Costume("vrm_0002_02", 2)},
            std::string("kohaku"));
    }
    static std::shared_ptr<mirova::Character> Male() {
        // Ids 43 and 31 are the second group's preference defaults. Unlike the other character,
        // this one has no tag.
        return std::make_shared<mirova::Character>(43, "灯野カイ", mirova::OfficeType(2), "thumbnail_character_0043",
                                                   0, 0, 0, 0, 0, 0,
                                                   std::vector<mirova::AssetPtr>{Costume("vrm_0043_01", 31)},
                                                   std::nullopt);
    }
    static std::vector<mirova::AssetPtr> OwnedAssets() {
        // "smile" is also a substring of "smile_big", so a tag check for "smile" matches both 7002
        // and 7003, and list order can decide between them. The angry face pairs a usual shape
        // with the name "noSuchShape" to cover a shape a model lacks.
        return {Pose("pose_20001", 2001),
                Pose("pose_20002", 2002),
                Motion("motion_30001", 3001),
                Motion("motion_30002", 3002),
                Facial(7001, "default", {{{"blendShapeName", "neutral"}, {"weight", 100}}}),
                Facial(7002, "smile", {{{"blendShapeName", "happy"}, {"weight", 80}}, {{"blendShapeName", "aa"}, {"weight", 30}}}),
                Facial(7003, "smile_big", {{{"blendShapeName", "happy"}, {"weight", 100}}}),
                Facial(7004, "angry", {{{"blendShapeName", "angry"}, {"weight", 60}}, {{"blendShapeName", "noSuchShape"}, {"weight", 50}}}),
                Background(5004)};
    }
    static std::shared_ptr<mirova::PlayerObtainedCharacterAssetForListViews> Owned(
        std::shared_ptr<mirova::Character> character, std::vector<mirova::AssetPtr> assets = OwnedAssets()) {
        // The default argument is evaluated on each call, so characters made by separate calls
        // don't share asset records.
        mirova::CharacterAssets ca(std::move(character), std::make_shared<mirova::Assets>(std::move(assets)));
        return std::make_shared<mirova::PlayerObtainedCharacterAssetForListViews>(ca, nullptr, nullptr);
    }
    // Makes the hub's displayed character (whose office picks male or female variants).
    static void Display(std::shared_ptr<mirova::Character> character) {
        mirova::CommonDataProvider::Instance().SetDisplayCharacterAssets(
            std::make_shared<mirova::CharacterAssets>(std::move(character), nullptr));
    }

    // `device` and `tree` lie below `root`, so deleting `root` clears them too.
    fs::path root, device, tree;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
};

}  // namespace characters_test
