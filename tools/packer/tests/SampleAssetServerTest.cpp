/*
 * Runs Describe and Build over a small made-up content and sample folder and compares the package
 * description and the written server tree with what the master data names. The fixture writes both
 * folders afresh for each test, with the layout read from the real content folder, so a change to
 * that layout shows up here. Most sample files hold their own name or a short marker as text,
 * which lets a test tell from the bytes which source ended up where.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/assets/encrypter/NameHash.h"
#include "tools/packer/SampleAssetServer.h"

using namespace mirova::packer;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string rather than failing.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A small content folder (master data, built-in description, the layout) and a sample folder
// with a file for each asset the master data names.
class SampleAssetServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("mirova_sample_server_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        content = root / "content";
        samples = root / "samples";
        // Costume 02 is listed before 01 on purpose: the tests expect sorted labels, so a
        // description that kept the input order would fail.
        Write(
            content / "master" / "characters.json",
            json{{"characters",
                  {Character("thumbnail_character_0002", {Costume("vrm_0002_02", "thumbnail_vrm_0002_02"),
                                                          Costume("vrm_0002_01", "thumbnail_vrm_0002_01")})}}}
                .dump());
        // One asset of each category from 3 to 7, and two poses, again in reverse order. Category
        // 7 names a thumbnail for which no picture is written below, which gives the one warning
        // the tests expect; category 6 has an empty thumbnail name and gives none.
        Write(
            content / "master" / "characterAssets.json",
            json{{"characterAssets",
                  {AssetOf(2, "pose_20002", "thumbnail_pose_20002"),
                   AssetOf(2, "pose_20001", "thumbnail_pose_20001"),
                   AssetOf(3, "motion_30001", "thumbnail_motion_30001"),
                   AssetOf(4, "special_40001", "thumbnail_special_40001",
                           R"({"path":"Special/Performance_40001"})"),
                   AssetOf(5, "background_40004", "thumbnail_background_40004", R"({"officeType":[]})"),
                   AssetOf(6, "thumbnail", ""), AssetOf(7, "facial_70001", "thumbnail_facial_70001", "{}")}}}
                .dump());
        // The built-in bundle takes its source from the content folder, unlike the asset bundles,
        // whose sources lie under the sample folder.
        Write(content / "master" / "package.json",
              R"({"internal": [{"label": "masterlist", "assetPath": "assets/master",
                  "files": [{"path": "masterlist.json", "type": "text", "source": "master/characters.json"}]}]})");
        // Parsed anew in every SetUp, so a test may change the layout without affecting the next
        // one.
        layout = json::parse(ReadAll(fs::path(MIROVA_CONTENT_DIR) / "packages" / "server.json"));

        for (const char* m : {"vrm_0002_01", "vrm_0002_02"})
            Write(samples / "Characters" / (std::string(m) + ".vrm"), m);
        for (const char* p : {"pose_20001", "pose_20002"})
            Write(samples / "Poses" / (std::string(p) + ".vrma"), p);
        Write(samples / "Motions" / "motion_30001.vrma", "motion");
        Write(samples / "Backgrounds" / "background_40004.png", "bg");
        Write(samples / "Special" / "Performance_40001.json", "{}");
        Write(samples / "Special" / "Performance_40001.timeline.json", "{}");
        Write(samples / "Special" / "Performance_40001_Music.wav", "wav");
        // Begins with the same characters as Performance_40001 but goes on with another digit, to
        // catch a match by bare prefix.
        Write(samples / "Special" / "Performance_400010.json", "another performance");
        for (const char* t : {"thumbnail_character_0002", "thumbnail_vrm_0002_01", "thumbnail_vrm_0002_02",
                              "thumbnail_pose_20001", "thumbnail_pose_20002", "thumbnail_motion_30001",
                              "thumbnail_special_40001", "thumbnail_background_40004"})
            Write(samples / "Thumbnails" / (std::string(t) + ".png"), t);
        // Written in reverse order and next to a text file, since the catalogue has to list the
        // pictures sorted and leave out everything else.
        Write(samples / "Events" / "event_2.png", "e2");
        Write(samples / "Events" / "event_1.png", "e1");
        Write(samples / "Events" / "notes.txt", "not a picture");
    }
    void TearDown() override { fs::remove_all(root); }

    // Creates missing parent folders and replaces a file that is already there, which the tests
    // rely on when they rewrite the master data.
    static void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A costume has the same shape as any other asset, with category 1, and sits in its
    // character's "vrms" list instead of the asset list.
    static json Costume(const std::string& name, const std::string& thumbnail) {
        return AssetOf(1, name, thumbnail, R"({"angleLimitHipDot":-1})");
    }
    // The parameter is a string that itself holds JSON text, not a nested object, so it may also
    // be empty or unreadable as JSON.
    static json AssetOf(int category, const std::string& name, const std::string& thumbnail,
                        const std::string& parameter = "") {
        return {{"id", 1},
                {"category", category},
                {"display_name", name},
                {"asset_no", 1},
                {"asset_name", name},
                {"thumbnail", thumbnail},
                {"parameter", parameter},
                {"priority", 0},
                {"hash", ""}};
    }
    static json Character(const std::string& thumbnail, json vrms) {
        return {{"id", 2},     {"office", 1}, {"priority", 0}, {"name", "x"}, {"thumbnail", thumbnail},
                {"vrms", vrms}};
    }

    PackageDescription Describe(std::vector<std::string>& warnings) const {
        return SampleAssetServer::Describe(layout, content, samples, warnings);
    }
    // Keeps the labels in the order of the description, so a comparison also checks their sorting.
    // The packages are keyed by name, so their order is not compared, but a package without labels
    // still gets an entry.
    static std::map<std::string, std::vector<std::string>> Labels(const PackageDescription& d) {
        std::map<std::string, std::vector<std::string>> out;
        for (const auto& p : d.packages) {
            auto& list = out[p.name];
            for (const auto& l : p.labels) list.push_back(l.label);
        }
        return out;
    }
    // The reference points into the description passed in, so the caller has to keep that
    // description in a variable for as long as it uses the result.
    static const LabelSpec& Find(const PackageDescription& d, const std::string& label) {
        for (const auto& p : d.packages)
            for (const auto& l : p.labels)
                if (l.label == label) return l;
        throw std::runtime_error("no label " + label);
    }
    // Every file under a folder, by relative path.
    static std::map<std::string, std::string> Tree(const fs::path& dir) {
        std::map<std::string, std::string> out;
        // Paths are written with forward slashes on every platform, so the tests can look them up
        // by literal text. Folders without files leave no trace in the map.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) out[fs::relative(e.path(), dir).generic_string()] = ReadAll(e.path());
        return out;
    }

    fs::path root, content, samples;
    json layout;
};

}  // namespace

TEST_F(SampleAssetServerTest, OneBundlePerAssetInThePackageOfItsKind) {
    std::vector<std::string> warnings;
    const auto d = Describe(warnings);
    // Facial expressions have no package; the thumbnail package holds the named pictures.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Model", {"vrm_0002_01", "vrm_0002_02"}},
        {"Pose", {"pose_20001", "pose_20002"}},
        {"Emotion", {"motion_30001"}},
        {"Special", {"special_40001"}},
        {"BackGround", {"background_40004"}},
        {"Thumbnail",
         {"thumbnail_background_40004", "thumbnail_character_0002", "thumbnail_motion_30001",
          "thumbnail_pose_20001", "thumbnail_pose_20002", "thumbnail_special_40001", "thumbnail_vrm_0002_01",
          "thumbnail_vrm_0002_02"}}};
    // The map is compared whole, so an extra package or label fails just as a missing one does.
    EXPECT_EQ(Labels(d), expected);
    ASSERT_EQ(d.internal.size(), 1u);  // the built-in master data rides along
    EXPECT_EQ(d.internal[0].label, "masterlist");
    ASSERT_TRUE(d.server.has_value());
    EXPECT_EQ(d.server->directory, "A3C5E7091B2D4F6E8A0C2E4F6B8D0A1C");
    EXPECT_EQ(d.server->platforms, (std::vector<std::string>{"Android", "iOS"}));
    EXPECT_EQ(warnings.size(), 1u);  // the facial thumbnail has no picture here

    struct Case {
        const char* label;
        const char* path;
        const char* type;
        const char* source;
    };
    for (const Case& c :
         {Case{"vrm_0002_01", "vrm_0002_01.vrm", "vrm", "Characters/vrm_0002_01.vrm"},
          Case{"pose_20001", "pose_20001.vrma", "vrma", "Poses/pose_20001.vrma"},
          Case{"motion_30001", "motion_30001.vrma", "vrma", "Motions/motion_30001.vrma"},
          Case{"background_40004", "background_40004.png", "texture", "Backgrounds/background_40004.png"},
          Case{"thumbnail_pose_20001", "thumbnail_pose_20001.png", "texture",
               "Thumbnails/thumbnail_pose_20001.png"}}) {
        SCOPED_TRACE(c.label);
        const auto& l = Find(d, c.label);
        ASSERT_EQ(l.files.size(), 1u);
        EXPECT_EQ(l.files[0].path, c.path);
        EXPECT_EQ(l.files[0].type, c.type);
        EXPECT_EQ(l.files[0].source, c.source);
        // The root tells the packer that the source is relative to the sample folder and not to
        // the content folder.
        EXPECT_EQ(l.files[0].root, SampleAssetServer::kSamplesRoot);
    }
}

TEST_F(SampleAssetServerTest, APerformanceCarriesItsTemplateAsMainAssetAndOnlyItsOwnFiles) {
    std::vector<std::string> warnings;
    const auto d = Describe(warnings);
    const auto& l = Find(d, "special_40001");
    // Paths and types are collected in file order, because the template has to come first as the
    // bundle's main asset.
    std::vector<std::string> paths, types;
    for (const auto& f : l.files) {
        paths.push_back(f.path);
        types.push_back(f.type);
    }
    // "Performance_400010.json" shares the prefix but is another performance.
    EXPECT_EQ(paths, (std::vector<std::string>{"special_40001.json", "Performance_40001.timeline.json",
                                               "Performance_40001_Music.wav"}));
    EXPECT_EQ(types, (std::vector<std::string>{"text", "text", "bytes"}));
    // The template is stored under the label's name while its source keeps its own:
    // Performance_40001.json goes in as special_40001.json. The other files keep their names.
    EXPECT_EQ(l.files[0].source, "Special/Performance_40001.json");
}

TEST_F(SampleAssetServerTest, RefusesMissingSampleFilesAndPathsLeavingTheSampleFolder) {
    struct Case {
        const char* why;
        std::function<void()> change;
    };
    // Each change breaks one thing in an otherwise valid setup. The lambdas capture the fixture by
    // reference and run later, so they act on the folders as rebuilt for their own case.
    const Case cases[] = {
        {"missing model", [&] { fs::remove(samples / "Characters" / "vrm_0002_01.vrm"); }},
        {"missing performance template", [&] { fs::remove(samples / "Special" / "Performance_40001.json"); }},
        {"performance path leaving the sample folder",
         [&] {
             Write(content / "master" / "characterAssets.json",
                   json{{"characterAssets",
                         {AssetOf(4, "special_40001", "", R"({"path":"../content/master/x"})")}}}
                       .dump());
         }},
        {"performance without a path",
         [&] {
             // The parameter text does not parse as JSON, so there is no path from which to find
             // the performance's files.
             Write(content / "master" / "characterAssets.json",
                   json{{"characterAssets", {AssetOf(4, "special_40001", "", "not json")}}}.dump());
         }},
        {"master data without its list", [&] { Write(content / "master" / "characters.json", "{}"); }},
        {"layout with a folder that climbs out", [&] { layout["directory"] = ".."; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Rebuilds the folders and the layout before each change, so that no case throws because
        // of the damage done by the one before it. The last rebuild is removed by the fixture's
        // own TearDown.
        TearDown();
        SetUp();
        c.change();
        std::vector<std::string> warnings;
        // Describe alone has to throw, before anything is packed or written.
        EXPECT_THROW(Describe(warnings), PackError);
    }
}

TEST_F(SampleAssetServerTest, BuildLaysOutBothPlatformsThePicturesAndTheEventCatalogue) {
    // Build does the packing and adds the plain pictures in one call; the checks below then read
    // the tree back from disk.
    const auto result = SampleAssetServer::Build(layout, content, samples, root / "out");
    const fs::path server = root / "out" / "server";
    const auto tree = Tree(server);
    auto hash = [](const std::string& n) { return Tumbra::Encrypter::GetNameHashText(n); };
    for (const char* platform : {"Android", "iOS"}) {
        // The layout gives no subdirectory for these packages, so the platform folder stands
        // directly under server/.
        const std::string dir = std::string(platform) + "/A3C5E7091B2D4F6E8A0C2E4F6B8D0A1C/";
        for (const char* name : {"Model", "Pose", "Emotion", "Special", "BackGround", "Thumbnail",
                                 "vrm_0002_01", "special_40001", "thumbnail_vrm_0002_01"}) {
            SCOPED_TRACE(dir + name);
            ASSERT_TRUE(tree.count(dir + hash(name)));
            // Comparing with the packed file avoids decrypting: the passwords are made per run, so
            // there are no fixed bytes to expect.
            EXPECT_EQ(tree.at(dir + hash(name)),
                      ReadAll(result.pack.files.at(name)));  // the packed file itself
        }
        EXPECT_FALSE(tree.count(dir + hash("masterlist")));  // built in, never served
    }
    // Plain pictures keep their readable names and lie outside the platform folders, once for both
    // platforms.
    EXPECT_EQ(tree.at("Thumbnail/thumbnail_vrm_0002_01.png"), "thumbnail_vrm_0002_01");
    EXPECT_EQ(tree.at("Event/event_1.png"), "e1");
    EXPECT_FALSE(tree.count("Event/notes.txt"));
    // Parsed values are compared, so spacing and key order do not matter, but the order of the
    // images does.
    EXPECT_EQ(json::parse(tree.at("Event/ImageList.json")),
              json::parse(R"({"serial": "1", "local": false, "images": ["event_1.png", "event_2.png"]})"));
    // The key data names every package, so the app's store can read their manifests.
    const auto keyData =
        json::parse(ReadAll(root / "out" / "resources" / "Tumbra" / "Encrypter" / "EncrypterKeyData.json"));
    const auto passwords =
        json::parse(ReadAll(root / "out" / "resources" / "Tumbra" / "Encrypter" / "PasswordMap.json"));
    for (const char* p : {"Model", "Pose", "Emotion", "Special", "BackGround", "Thumbnail"}) {
        SCOPED_TRACE(p);
        // Searches the dumped text for the quoted name, which shows that the package is there
        // without tying the test to the structure of the file. The quotes keep a name from
        // matching as part of a longer one.
        EXPECT_TRUE(passwords.dump().find(std::string("\"") + p + "\"") != std::string::npos);
        EXPECT_TRUE(keyData.dump().find(std::string("\"") + p + "\"") != std::string::npos);
    }
}

TEST_F(SampleAssetServerTest, SameInputGivesTheSameDescriptionAndTheSameTreeOfNames) {
    std::vector<std::string> w1, w2;
    const auto first = Labels(Describe(w1));
    // The master data listed in another order describes the same packages.
    auto assets = json::parse(ReadAll(content / "master" / "characterAssets.json"));
    // Only the asset list is reversed; the characters stay as SetUp wrote them.
    std::reverse(assets["characterAssets"].begin(), assets["characterAssets"].end());
    Write(content / "master" / "characterAssets.json", assets.dump());
    EXPECT_EQ(Labels(Describe(w2)), first);

    SampleAssetServer::Build(layout, content, samples, root / "a");
    SampleAssetServer::Build(layout, content, samples, root / "b");
    const auto a = Tree(root / "a" / "server"), b = Tree(root / "b" / "server");
    // Has to be a fatal check: the loop below watches only the end of the first map and would run
    // past the second if that were shorter.
    ASSERT_EQ(a.size(), b.size());
    // Both maps are sorted by relative path, so walking them in step pairs the files that should
    // correspond.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first);
        // Bundles and manifests are encrypted under keys made per run; the rest is the same bytes.
        const bool encrypted = ia->first.rfind("Android/", 0) == 0 || ia->first.rfind("iOS/", 0) == 0;
        // A path counts as encrypted when it starts with a platform folder; for those only the
        // names are compared.
        if (!encrypted) {
            EXPECT_EQ(ia->second, ib->second) << ia->first;
        }
    }
}
