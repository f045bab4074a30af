/*
 * Gives an asset test a complete small setup: two packages are packed from generated text, copied
 * into a server folder, served on loopback and loaded into a temporary device folder. SetUp goes
 * from disk to network, because the store needs the packer's key data and the provisioning needs
 * the started server's base URL. Tests then start loads, pump frames until a record ends, and
 * compare callbacks, cached files and the server's request log. The download client, the store's
 * settings and the data provider are process-wide, so TearDown resets them before the next test in
 * the same process.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/assets/Asset.h"
#include "app/assets/AssetBundleUrl.h"
#include "app/assets/AssetLoader.h"
#include "app/assets/FileDownloadCoordinator.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/NameHash.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/core/Resources.h"
#include "engine/crypto/Hasher.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "tools/packer/Packer.h"
#include "tools/sandbox/SandboxServer.h"

namespace assets_test {

namespace fs = std::filesystem;

// Parent folders are made first because an ofstream does not create them. The temporary stream
// closes at the end of its statement, so the file is complete on return; an existing file is
// replaced.
inline void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, just like an empty file, so check for
// existence separately where the difference matters.
inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string Text(engine::Object* o) {
    auto* t = dynamic_cast<engine::TextAsset*>(o);
    return t ? t->Text() : "<none>";
}

// What one load ended with.
struct LoadRecord {
    // Counters rather than flags, so that a callback arriving twice shows up as 2.
    int results = 0;
    int errors = 0;
    std::string text;
    std::optional<mirova::ErrorCode> code;
    std::string message;
    bool Ended() const { return results + errors > 0; }
};

// Packages made by the packer, laid out as the asset server serves them
// (<base>/Android/<directory>/<name hash>) and served by the sandbox on
// loopback; the device's persistent data folder is a fresh temporary folder,
// and the store reads from it.
class LoaderFixture : public ::testing::Test {
protected:
    static constexpr const char* kGuid = "0123456789abcdef0123456789abcdef";

    void SetUp() override {
        // The process id keeps parallel test processes apart. The test name carries no suite name,
        // so two tests of the same name in one process use the same folder, one after the other.
        root = fs::temp_directory_path() / ("mirova_assets_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name; a missing folder is
        // not an error here.
        fs::remove_all(root);
        device = root / "device";
        tree = root / "server";
        WriteContent("v1");
        // The packing is used twice: Publish takes the encrypted files from its "cache" folder,
        // and the store's key data is loaded from its "resources" folder.
        Pack(root / "out");
        Publish(root / "out");

        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, root / "out" / "resources");
        Tumbra::Encrypter::RegisterEncrypterComponents();
        engine::Preferences::Open(root / "prefs.sqlite");
        engine::DataFolders::SetPersistentDataPath(device);
        ResetStore();

        sandbox::SandboxOptions options;
        options.assetsDir = tree;
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        // A client of the test's own: closing it closes its kept-alive
        // connections, so the server stops at once.
        http = std::make_unique<engine::net::HttpClient>();
        // This is a plain pointer to a client that the fixture owns, so it must be cleared before
        // the client is destroyed.
        mirova::FileDownloadCoordinator::client = http.get();

        mirova::CommonDataProvider::ResetInstanceForTests();
        auto& hub = mirova::CommonDataProvider::Instance();
        // The platform has to agree with the "Android" folder that Publish fills and ServerPath
        // expects.
        hub.MyPlatformType() = mirova::MyPlatformType(mirova::PlatformType::Android);
        hub.SetProvisioning(mirova::Provisioning(mirova::ProvisioningType::Develop,
                                                 server->BaseUrl() + "/api", server->BaseUrl() + "/assets",
                                                 server->BaseUrl() + "/form"));
    }

    // The static client pointer is cleared before the client it points to is destroyed, and the
    // client goes before the server. The folder is deleted last, once the preferences file inside
    // it has been closed.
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

    // The same packages with the given text in every pose; passwords and the
    // GUID are fixed, so two packings open with the same keys.
    void WriteContent(const std::string& version) {
        // The version ends up in the loaded text, so a test can tell which packing a load came
        // from: WriteContent("v2") followed by a new packing gives "pose one v2" where the first
        // gave "pose one v1".
        WriteText(root / "content" / "pose_0001.txt", "pose one " + version);
        WriteText(root / "content" / "pose_0002.txt", "pose two " + version);
        WriteText(root / "content" / "model_0001.txt", "model " + version);
    }
    // Packs whatever the content folder holds at this moment and touches nothing the server reads.
    // To change the served files, call WriteContent, then Pack, then Publish with the same output
    // folder.
    mirova::packer::PackResult Pack(const fs::path& out) {
        const auto description = mirova::packer::PackageDescription::FromJson(
            nlohmann::json::parse(std::string(R"({"guid": ")") + kGuid + R"(",
          "packages": [
            {"name": "Pose", "manifestPassword": "ManifestPose1", "labels": [
              {"label": "pose_0001", "assetPath": "assets/pose", "password": "PoseOne1",
               "files": [{"path": "pose_0001.txt", "type": "text", "source": "pose_0001.txt"}]},
              {"label": "pose_0002", "assetPath": "assets/pose", "password": "PoseTwo2",
               "files": [{"path": "pose_0002.txt", "type": "text", "source": "pose_0002.txt"}]}]},
            {"name": "Model", "manifestPassword": "ManifestModel1", "labels": [
              {"label": "model_0001", "assetPath": "assets/model", "password": "ModelOne1",
               "files": [{"path": "model_0001.txt", "type": "text", "source": "model_0001.txt"}]}]}
          ]})"));
        return mirova::packer::Pack(description, root / "content", out);
    }
    // Copies a packing's encrypted files into the server's folder.
    void Publish(const fs::path& out) {
        const fs::path dir = tree / "Android" / mirova::AssetBundleUrl::directoryName;
        fs::create_directories(dir);
        // File names are kept as packed, since ServerFile and ServerPath look files up by their
        // name hash. Files of the same name are replaced, but a file that exists just in an
        // earlier packing stays on the server.
        for (const auto& e : fs::directory_iterator(out / "cache")) {
            fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
        }
    }

    // Starts the store afresh without touching the device folder or the server, so cached files
    // survive as they would between two runs of an app. Culture, key data and store path are set
    // after the reset because the next load depends on them. The resources come from the "out"
    // packing, even if another one has been published since.
    void ResetStore() {
        using Tumbra::Encrypter::EncrypterCore;
        engine::Resources::SetRoot(root / "out" / "resources");
        EncrypterCore::StaticReset();
        EncrypterCore::currentCultureName = [] { return std::string("en-US"); };
        keyData =
            engine::Resources::Load<Tumbra::Encrypter::EncrypterKeyData>("Tumbra/Encrypter/EncrypterKeyData");
        ASSERT_NE(keyData, nullptr);
        EncrypterCore::SetKeyData(keyData);
        mirova::AssetLoader::SetupStorePath();
    }

    static std::string Hash(const std::string& name) { return Tumbra::Encrypter::GetNameHashText(name); }
    // The file on the server's disk, for a test that wants to change or remove what is served. It
    // must stay in step with ServerPath, which names the same file as a URL path: "/assets" there
    // stands for the tree folder here.
    fs::path ServerFile(const std::string& name) const {
        return tree / "Android" / mirova::AssetBundleUrl::directoryName / Hash(name);
    }
    std::string ServerPath(const std::string& name) const {
        return "/assets/Android/" + mirova::AssetBundleUrl::directoryName + "/" + Hash(name);
    }
    // Cached files lie directly in the device folder under their hash, without the platform and
    // directory levels of the server.
    fs::path CacheFile(const std::string& name) const { return device / Hash(name); }

    // The default hash is a string that is present but empty; pass std::nullopt for an asset that
    // has no hash at all.
    static mirova::AssetPtr Pose(const std::string& name, std::optional<std::string> hash = std::string()) {
        return mirova::Asset::InstanceByMinimum(2, name, "", std::move(hash), std::nullopt, 1, 1, name, "",
                                                0);
    }

    // Starts a load on a new loader; the record fills in when it ends.
    std::shared_ptr<LoadRecord> StartLoad(const mirova::AssetPtr& asset,
                                          mirova::AssetLoader** made = nullptr) {
        // Both callbacks hold a share of the record, so a late callback still writes to a living
        // object after the test has dropped its own.
        auto record = std::make_shared<LoadRecord>();
        auto* loader = mirova::AssetLoader::Create();
        // Handed out before Load is called, so the caller has the loader even if a callback runs
        // during Load.
        if (made) *made = loader;
        loader->Load(
            asset,
            [record](engine::Object* o) {
                ++record->results;
                record->text = Text(o);
            },
            [record](const mirova::AssetLoadException& e) {
                ++record->errors;
                record->code = e.GetErrorCode();
                record->message = e.what();
            });
        return record;
    }
    // Runs frames in real time because the answers come over a real connection. After 15 seconds
    // it gives up, so a load that never ends fails the test instead of hanging it.
    bool RunUntil(const std::function<bool()>& done) {
        return app->RunUntilRealtime(done, std::chrono::seconds(15));
    }
    // Uses EXPECT, not ASSERT, because a fatal assertion cannot leave a function that returns a
    // value. After a timeout the caller gets a record with both counters at 0.
    std::shared_ptr<LoadRecord> LoadAndWait(const mirova::AssetPtr& asset) {
        auto record = StartLoad(asset);
        EXPECT_TRUE(RunUntil([&] { return record->Ended(); }));
        // A few more frames: a second callback would show here.
        app->StepFrames(3);
        return record;
    }

    // GET requests the asset server received for one file.
    int Requests(const std::string& name) const {
        // Held in a local so that begin and end belong to the same list.
        const auto all = server->Requests();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const sandbox::ReceivedRequest& r) {
            return r.method == "GET" && r.path == ServerPath(name);
        }));
    }
    int AssetRequests() const {
        const auto all = server->Requests();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](const sandbox::ReceivedRequest& r) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Unlike Requests, it counts any method.
            return r.path.rfind("/assets/", 0) == 0;
        }));
    }

    // The device and server folders both lie under root, so removing root cleans up everything.
    fs::path root, device, tree;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
    Tumbra::Encrypter::EncrypterKeyData* keyData = nullptr;
};

}  // namespace assets_test
