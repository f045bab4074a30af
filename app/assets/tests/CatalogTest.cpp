/*
 * Tests the Catalog component, which copies a catalogue of event images from the packaged folder
 * or the asset server into the device's data folder. A test writes a source with Package or Serve,
 * makes a component with Start or Run, and then inspects the stored files, the item lists and the
 * requests the sandbox server received. The storage folder outlives a component within a test, so
 * calling Run again acts as a later launch of the app. A remote sync also needs Provision, which
 * hands the hub the server's address and is called late on purpose in some tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/assets/Catalog.h"
#include "app/assets/RegisterAssetsComponents.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/Texture.h"
#include "tools/sandbox/SandboxServer.h"

using namespace mirova;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Returns an empty string when the file cannot be opened, so a missing file shows up as a text
// mismatch in the comparisons.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// Replaces what was there. The stream is a temporary, so the file is flushed and closed before the
// function returns and the component can read it at once.
void WriteAll(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
std::unique_ptr<engine::Texture> Decode(const fs::path& p) {
    const std::string bytes = ReadAll(p);
    return engine::Texture::Decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}
// Compares decoded pixels instead of file bytes, because a stored PNG may be encoded differently
// from its source. A file that does not decode makes the result false.
bool SamePicture(const fs::path& a, const fs::path& b) {
    auto x = Decode(a), y = Decode(b);
    return x && y && x->Width() == y->Width() && x->Height() == y->Height() &&
           std::equal(x->Pixels().begin(), x->Pixels().end(), y->Pixels().begin(), y->Pixels().end());
}
fs::path SampleEvent(int n) {
    return fs::path(MIROVA_BINARY_DIR) / "samplecontent" / "Events" / ("event_" + std::to_string(n) + ".png");
}

// The six settings a scene may change (three of them here).
struct Settings {
    // The tests fill these by position, so {true, false, "ImageList"} means local preferred, not
    // forced, and the remote name. Changing the order of the fields would change those runs
    // silently.
    bool useLocal = true;
    bool forceLocal = true;
    std::string sourceFilename = "ImageList";
};

// The packaged folder lies under a content root of the test's own, the device's data folder is a
// fresh temporary folder, and the asset server (the sandbox on loopback) serves the remote
// catalogue and images under /assets/Event/.
class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(SampleEvent(1))) << "no sample content (build the samplecontent target)";
        // The process id and the test name keep tests that run at the same time in separate
        // folders. Anything left from an earlier run under the same name is removed next.
        root = fs::temp_directory_path() / ("mirova_catalog_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        content = root / "content";
        packaged = content / "catalogs";
        // Has to agree with the persistent data path set below: the component keeps its files in
        // the catalogs folder under it.
        storage = root / "data" / "catalogs";
        tree = root / "server";
        fs::create_directories(packaged);
        fs::create_directories(tree / "Event");
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, content);
        engine::Resources::SetRoot(content);
        engine::Preferences::Open(root / "prefs.sqlite");
        engine::DataFolders::SetPersistentDataPath(root / "data");
        // Registration comes before any test adds a Catalog component.
        RegisterAssetsComponents();

        sandbox::SandboxOptions options;
        options.assetsDir = tree;
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        http = std::make_unique<engine::net::HttpClient>();
        // The component borrows this client through a static pointer; the fixture owns it and has
        // to outlast its use.
        Catalog::client = http.get();
        // Starts from a fresh hub without provisioning, so a remote sync waits until a test calls
        // Provision.
        CommonDataProvider::ResetInstanceForTests();
    }
    void TearDown() override {
        // The static pointer is cleared before the client it points to is destroyed, and the
        // client goes before the server it talks to. The folders are deleted last, after the
        // preferences file in them has been closed.
        Catalog::client = nullptr;
        http.reset();
        server.reset();
        CommonDataProvider::ResetInstanceForTests();
        app.reset();
        engine::Preferences::Close();
        engine::DataFolders::ResetOverrides();
        engine::Resources::ResetRoots();
        fs::remove_all(root);
    }

    // Points the hub at the sandbox on loopback. Its assets address is where the event images are
    // then requested, under /assets/Event/.
    void Provision() {
        CommonDataProvider::Instance().SetProvisioning(Provisioning(
            ProvisioningType::Develop, server->BaseUrl() + "/api", server->BaseUrl() + "/assets", ""));
    }
    // A braced list of strings passed as images becomes a JSON array. The additional note key
    // shows that unknown keys are accepted and, where the stored text is compared, that they are
    // kept.
    static std::string CatalogText(const std::string& serial, bool local, const json& images) {
        return json{{"serial", serial}, {"local", local}, {"images", images}, {"note", "ignored"}}.dump();
    }
    // The packaged catalogue and its pictures (sample event images by number).
    void Package(const std::string& text, const std::map<std::string, int>& images) {
        // Overwrites but does not remove anything, so pictures from earlier calls stay in the
        // packaged folder. Several tests rely on this when an older stored catalogue has to fetch
        // its images again.
        WriteAll(packaged / "Catalog.json", text);
        for (const auto& [path, n] : images) {
            fs::create_directories((packaged / path).parent_path());
            fs::copy_file(SampleEvent(n), packaged / path, fs::copy_options::overwrite_existing);
        }
    }
    // The file name matches the default source name ImageList, to which the component adds the
    // extension. As with Package, images served earlier stay in place.
    void Serve(const std::string& text, const std::map<std::string, int>& images) {
        WriteAll(tree / "Event" / "ImageList.json", text);
        for (const auto& [path, n] : images) {
            fs::create_directories((tree / "Event" / path).parent_path());
            fs::copy_file(SampleEvent(n), tree / "Event" / path, fs::copy_options::overwrite_existing);
        }
    }

    // A new run of the app: a catalogue component made with these settings.
    Catalog* Start(const Settings& s) {
        // The old component has to be gone at once, because a second Catalog beside a living one
        // removes itself. A delayed destroy would make the new one give way.
        if (catalog) engine::DestroyImmediate(catalog->GetGameObject());
        auto* go = engine::GameObject::Create("Catalog");
        // The object is inactive while the component is added, so the settings are in place before
        // activation. An active object would let the component start with its defaults.
        go->SetActive(false);
        catalog = go->AddComponent<Catalog>();
        catalog->_useLocalCatalog = s.useLocal;
        catalog->_forceLocalCatalog = s.forceLocal;
        catalog->_sourceFilename = s.sourceFilename;
        go->SetActive(true);
        return catalog;
    }
    // True means that the sync has ended within 15 seconds, not that it succeeded: a sync that
    // gives up also stops syncing.
    bool Synced() {
        return app->RunUntilRealtime([&] { return !catalog->IsSyncing(); }, std::chrono::seconds(15));
    }
    Catalog* Run(const Settings& s = Settings()) {
        Start(s);
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. A
        // timeout is reported, and the test goes on.
        EXPECT_TRUE(Synced());
        return catalog;
    }
    std::vector<std::string> Names(const std::vector<CatalogItem>& items) {
        std::vector<std::string> out;
        for (const auto& i : items) out.push_back(i.name());
        return out;
    }
    std::vector<std::string> StorageFiles() {
        std::vector<std::string> out;
        if (fs::exists(storage))
            for (const auto& e : fs::directory_iterator(storage)) out.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted for comparison.
        // Catalog.json comes first because capital letters sort before small ones. A missing
        // folder gives an empty list.
        std::sort(out.begin(), out.end());
        return out;
    }
    int EventRequests() const {
        const auto all = server->Requests();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](const sandbox::ReceivedRequest& r) {
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix.
            return r.path.rfind("/assets/Event/", 0) == 0;
        }));
    }
    // Marks a file as old, so a later write shows in its time.
    static fs::file_time_type Age(const fs::path& p) {
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
        fs::last_write_time(p, old);
        // Reads the time back instead of returning the computed value, since the file system may
        // round it and the tests compare for equality.
        return fs::last_write_time(p);
    }

    fs::path root, content, packaged, storage, tree;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
    Catalog* catalog = nullptr;
};

TEST_F(CatalogTest, FirstRunStoresThePackagedCatalogueAndKeepsItsImagesAsPngFiles) {
    const std::string text = CatalogText("1", true, {"banner/event_1.png", "event_2.png"});
    Package(text, {{"banner/event_1.png", 1}, {"event_2.png", 2}});
    Run();
    EXPECT_EQ(ReadAll(storage / "Catalog.json"), text);  // the received text as it came
    EXPECT_EQ(StorageFiles(),
              (std::vector<std::string>{"Catalog.json", "banner_event_1.png", "event_2.png"}));
    EXPECT_TRUE(SamePicture(storage / "banner_event_1.png", SampleEvent(1)));
    EXPECT_TRUE(SamePicture(storage / "event_2.png", SampleEvent(2)));
    const auto items = catalog->catalogList();
    // The folder part of an image path is folded into the file name, so banner/event_1.png is
    // stored and listed as banner_event_1.png.
    ASSERT_EQ(Names(items), (std::vector<std::string>{"banner_event_1.png", "event_2.png"}));
    EXPECT_TRUE(items[0].isDownload());
    EXPECT_EQ(items[0].filePathNoUri(), (storage / "banner_event_1.png").string());
    EXPECT_EQ(items[0].filePath(), "jar:file://" + (storage / "banner_event_1.png").string());
    EXPECT_EQ(catalog->downloadedList().size(), 2u);
    EXPECT_EQ(EventRequests(), 0);  // a local catalogue's images come with the app
}

TEST_F(CatalogTest, LaterRunsKeepTheSameSerialAndReplaceTheCatalogueWhenItChanges) {
    Package(CatalogText("1", true, {"event_1.png", "event_2.png"}), {{"event_1.png", 1}, {"event_2.png", 2}});
    Run();
    // Same serial: nothing is written or deleted, only the missing image is fetched again.
    const auto storedTime = Age(storage / "Catalog.json");
    const auto keptTime = Age(storage / "event_1.png");
    // One image is missing and the other is aged by a day. A sync that fetched everything again
    // would give event_1.png a new time.
    fs::remove(storage / "event_2.png");
    Run();
    EXPECT_EQ(fs::last_write_time(storage / "Catalog.json"), storedTime);
    EXPECT_EQ(fs::last_write_time(storage / "event_1.png"), keptTime);
    EXPECT_TRUE(SamePicture(storage / "event_2.png", SampleEvent(2)));

    // A new serial: the old images go, the new text is stored, the new images are fetched
    // (event_2.png again, now as a different picture).
    const std::string next = CatalogText("2", true, {"event_2.png", "event_3.png"});
    // The name event_2.png now carries picture 3 instead of picture 2. Finding picture 3 in
    // storage proves that an image already present under the same name is not kept across serials.
    Package(next, {{"event_2.png", 3}, {"event_3.png", 3}});
    Run();
    EXPECT_EQ(ReadAll(storage / "Catalog.json"), next);
    EXPECT_EQ(StorageFiles(), (std::vector<std::string>{"Catalog.json", "event_2.png", "event_3.png"}));
    EXPECT_TRUE(SamePicture(storage / "event_2.png", SampleEvent(3)));
    EXPECT_EQ(Names(catalog->catalogList()), (std::vector<std::string>{"event_2.png", "event_3.png"}));
}

TEST_F(CatalogTest, SettingsChooseWhetherASourceIsReadAtAll) {
    Package(CatalogText("1", true, {"event_1.png", "event_2.png"}), {{"event_1.png", 1}, {"event_2.png", 2}});
    Run();
    // Serial 2 is offered but must not be read in the runs below. The packaged event_2.png is
    // still there from the first call, so catalogue 1 can fetch its missing image.
    Package(CatalogText("2", true, {"event_3.png"}), {{"event_3.png", 3}});
    fs::remove(storage / "event_2.png");

    // Packaged preferred but not forced, a stored one present: no source; its missing image is fetched.
    Run({true, false, "ImageList"});
    EXPECT_EQ(catalog->CatalogInForce()->serial, "1");
    EXPECT_TRUE(fs::exists(storage / "event_2.png"));
    EXPECT_FALSE(fs::exists(storage / "event_3.png"));

    // No local catalogue and no remote name: the stored one's flags are refreshed and nothing else.
    fs::remove(storage / "event_2.png");
    Run({false, false, ""});
    EXPECT_EQ(catalog->CatalogInForce()->serial, "1");
    // The stored catalogue lists two images but only event_1.png is on disk, and this run leaves
    // the gap open instead of fetching.
    EXPECT_EQ(Names(catalog->downloadedList()), std::vector<std::string>{"event_1.png"});
    EXPECT_FALSE(fs::exists(storage / "event_2.png"));
    EXPECT_EQ(server->Requests().size(), 0u);
}

TEST_F(CatalogTest, TheServersCatalogueWaitsForTheProvisioningAndItsImagesComeFromTheAssetServer) {
    const std::string text = CatalogText("7", false, {"spring/event_1.png", "event_3.png"});
    Serve(text, {{"spring/event_1.png", 1}, {"event_3.png", 3}});
    Start({false, false, "ImageList"});
    // Without provisioning there is no server address, so after these frames the sync must still
    // be waiting with no request sent.
    app->StepFrames(30);
    EXPECT_TRUE(catalog->IsSyncing());
    EXPECT_TRUE(catalog->catalogList().empty());
    EXPECT_EQ(server->Requests().size(), 0u);
    Provision();
    ASSERT_TRUE(Synced());
    EXPECT_EQ(ReadAll(storage / "Catalog.json"), text);
    EXPECT_TRUE(SamePicture(storage / "spring_event_1.png", SampleEvent(1)));
    EXPECT_TRUE(SamePicture(storage / "event_3.png", SampleEvent(3)));
    EXPECT_EQ(catalog->downloadedList().size(), 2u);
    EXPECT_EQ(EventRequests(), 3);  // the catalogue and two images

    // One image missing on the server: those fetched so far stay, the rest wait for a later run.
    Serve(CatalogText("8", false, {"event_1.png", "gone.png", "event_2.png"}), {{"event_1.png", 1}});
    // The hub still holds the provisioning from before, so this new component need not wait.
    // Serial 8 replaces 7, and the list stops at the image the server lacks.
    Run({false, false, "ImageList"});
    EXPECT_EQ(catalog->CatalogInForce()->serial, "8");
    EXPECT_EQ(Names(catalog->downloadedList()), std::vector<std::string>{"event_1.png"});
    EXPECT_FALSE(fs::exists(storage / "event_2.png"));
    Serve(CatalogText("8", false, {"event_1.png", "gone.png", "event_2.png"}),
          {{"gone.png", 2}, {"event_2.png", 2}});
    // The serial is still 8, so event_1.png stays from the run before and the two missing images
    // are added, which makes three.
    Run({false, false, "ImageList"});
    EXPECT_EQ(catalog->downloadedList().size(), 3u);
}

TEST_F(CatalogTest, ADamagedStoredCatalogueIsClearedAndTheSyncStartsOver) {
    const std::string text = CatalogText("1", true, {"event_1.png"});
    Package(text, {{"event_1.png", 1}});
    // The cases are cut-off JSON, an empty file, an image path that climbs out of the folder, and
    // a serial that is a number. The third has the same serial as the packaged catalogue, so
    // comparing serials alone would have kept it.
    for (const std::string& damaged :
         {std::string("{\"serial\": \"1\", \"images\": [\"event"), std::string(""),
          CatalogText("1", true, {"../../outside.png"}), std::string("{\"serial\": 5, \"images\": []}")}) {
        SCOPED_TRACE(damaged);
        WriteAll(storage / "Catalog.json", damaged);
        // A file no catalogue lists. Its absence afterwards shows that the whole folder was
        // cleared, not just the catalogue text.
        WriteAll(storage / "stray.png", "left over");
        Run();
        EXPECT_EQ(StorageFiles(), (std::vector<std::string>{"Catalog.json", "event_1.png"}));
        EXPECT_EQ(ReadAll(storage / "Catalog.json"), text);
    }
}

TEST_F(CatalogTest, ADamagedSourceCatalogueIsRefusedAndTheStoredOneStaysInForce) {
    Package(CatalogText("1", true, {"event_1.png", "event_2.png"}), {{"event_1.png", 1}, {"event_2.png", 2}});
    Run();
    const std::string stored = ReadAll(storage / "Catalog.json");
    fs::remove(storage / "event_2.png");
    // From both the packaged folder and the storage folder, ../../secret.png leads to this file.
    // It is a real picture, so a sync that followed the path would find something to copy, and one
    // that deleted by it would remove the file.
    WriteAll(root / "secret.png", ReadAll(SampleEvent(3)));
    // Where a serial is given it is 2, so accepting the text would show in the serial in force.
    // One bad entry spoils the whole list, as with ok.png beside the number 5, and an image named
    // Catalog.json would collide with the stored catalogue itself.
    const std::string hostile[] = {
        "not a catalogue",
        "[1, 2, 3]",
        CatalogText("2", true, {"../../secret.png"}),
        CatalogText("2", true, {"a//b.png"}),
        CatalogText("2", true, {"/etc/passwd"}),
        CatalogText("2", true, {"ok.png", 5}),
        CatalogText("2", true, {"Catalog.json"}),
        json{{"serial", "2"}, {"local", "yes"}, {"images", json::array()}}.dump(),
    };
    for (const auto& text : hostile) {
        SCOPED_TRACE(text);
        WriteAll(packaged / "Catalog.json", text);
        Run();
        ASSERT_NE(catalog->CatalogInForce(), nullptr);
        EXPECT_EQ(catalog->CatalogInForce()->serial, "1");
        EXPECT_EQ(ReadAll(storage / "Catalog.json"), stored);
        // The stored catalogue's images are still brought up to date.
        EXPECT_TRUE(fs::exists(storage / "event_2.png"));
        EXPECT_EQ(StorageFiles(), (std::vector<std::string>{"Catalog.json", "event_1.png", "event_2.png"}));
        // Removes the image again so that the next text also has something to bring up to date.
        fs::remove(storage / "event_2.png");
    }
    EXPECT_TRUE(fs::exists(root / "secret.png"));
}

TEST_F(CatalogTest, AMissingPackagedCatalogueEndsTheSyncAndLeavesTheStoredOne) {
    Package(CatalogText("1", true, {"event_1.png"}), {{"event_1.png", 1}});
    Run();
    fs::remove(packaged / "Catalog.json");
    // The picture itself is still in the packaged folder, so it could have been copied. Unlike a
    // refused catalogue, a missing one ends the sync before that step.
    fs::remove(storage / "event_1.png");
    Run();
    EXPECT_EQ(catalog->CatalogInForce()->serial, "1");
    EXPECT_FALSE(fs::exists(storage / "event_1.png"));  // the sync ended before the images
    EXPECT_TRUE(app->Logs().Contains("the event image catalogue was not brought up to date"));
}

TEST_F(CatalogTest, OnlyOneCatalogueSyncsAndADestroyedOneStopsQuietly) {
    Serve(CatalogText("3", false, {"event_1.png"}), {{"event_1.png", 1}});
    Catalog* first = Start({false, false, "ImageList"});
    // A second copy removes itself and does not sync.
    auto* other = engine::GameObject::Create("OtherCatalog")->AddComponent<Catalog>();
    EXPECT_FALSE(other->IsSyncing());
    EXPECT_EQ(Catalog::Instance(), first);
    app->StepFrames(2);
    EXPECT_EQ(engine::GameObject::Find("OtherCatalog"), nullptr);

    // The running sync waits for the provisioning; its object goes meanwhile.
    engine::Destroy(first->GetGameObject());
    // The object is about to be destroyed, so the fixture must not keep a pointer that Start would
    // later follow.
    catalog = nullptr;
    app->StepFrames(2);
    Provision();
    // The condition is never true, so the full 300 milliseconds pass and a sync that had survived
    // would have time to send its requests.
    app->RunUntilRealtime([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(server->Requests().size(), 0u);
    EXPECT_FALSE(fs::exists(storage / "Catalog.json"));
}

TEST_F(CatalogTest, ReloadCancelsTheRunningSyncAndStartsAgain) {
    Serve(CatalogText("4", false, {"event_2.png"}), {{"event_2.png", 2}});
    Start({false, false, "ImageList"});
    app->StepFrames(3);
    // Together with Start this begins three syncs, all before the provisioning arrives. If the
    // first two were still waiting, Provision would release them too and the request count would
    // exceed 2.
    catalog->ReloadCatalog();
    catalog->ReloadCatalog();
    Provision();
    ASSERT_TRUE(Synced());
    EXPECT_EQ(EventRequests(), 2);  // one catalogue and one image: the cancelled syncs fetched nothing
    EXPECT_TRUE(SamePicture(storage / "event_2.png", SampleEvent(2)));
}

}  // namespace
