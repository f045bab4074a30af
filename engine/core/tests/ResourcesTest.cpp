/*
 * Checks how Resources turns relative paths into files and cached assets. The fixture builds a
 * small tree in the temp directory, with links that stay inside it and links that leave it, then
 * starts a HeadlessApp on that tree. The tests then load through the static Resources calls, so
 * the app has to be alive while they run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's tree;
        // the remove_all below clears what an earlier run with the same id left.
        root = fs::temp_directory_path() / ("mirova-res-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "config");
        std::ofstream(root / "config" / "Settings.json") << R"({"greeting": "こんにちは"})";
        std::ofstream(root / "notes.txt") << "plain";
        fs::create_symlink("/etc/passwd", root / "config" / "escape.json");
        fs::create_directory_symlink("/etc", root / "linkdir");
        fs::create_symlink(root / "notes.txt", root / "config" / "inside.txt");
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, root);
    }
    void TearDown() override {
        app.reset();
        // remove_all deletes a symlink itself and does not follow it, so the /etc targets stay
        // untouched.
        fs::remove_all(root);
    }
    fs::path root;
    std::unique_ptr<engine::testing::HeadlessApp> app;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionAndCaches) {
    auto* t = Resources::Load<TextAsset>("config/Settings");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Json()["greeting"], "こんにちは");
    // The same pointer shows that the second load came from the cache; a missing asset gives null
    // and does not throw.
    EXPECT_EQ(Resources::Load<TextAsset>("config/Settings"), t);
    EXPECT_EQ(Resources::Load<TextAsset>("config/Nothing"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("config/inside.txt")->Text(), "plain") << "a link inside the root is fine";
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefused) {
    // "config/../../x" goes one level down and two up, so it ends above the root although it
    // starts inside.
    const char* bad[] = {"../x", "config/../../x", "/etc/passwd", "config/escape.json", "linkdir/passwd", "", "a\\b"};
    for (auto* p : bad) {
        SCOPED_TRACE(p);
        EXPECT_THROW(Resources::ResolvePath(p), ResourcePathError);
        EXPECT_THROW(Resources::ReadText(p), ResourcePathError);
    }
    EXPECT_THROW(Resources::Load<TextAsset>("config/escape"), ResourcePathError);
    EXPECT_NO_THROW(Resources::ResolvePath("config/Settings.json"));
}

TEST_F(ResourcesTest, LaterRootsAddWhatTheFirstLacks) {
    // Lies inside the first root, so TearDown removes it too.
    fs::path generated = root / "generated";
    fs::create_directories(generated / "config");
    std::ofstream(generated / "config" / "Settings.json") << R"({"greeting": "generated"})";
    std::ofstream(generated / "config" / "Extra.json") << R"({"extra": true})";
    fs::create_symlink("/etc/passwd", generated / "config" / "sneaky.json");
    Resources::AddRoot(generated);
    EXPECT_EQ(Resources::Load<TextAsset>("config/Settings")->Json()["greeting"], "こんにちは") << "the first root wins";
    EXPECT_EQ(Resources::Load<TextAsset>("config/Extra")->Json()["extra"], true);
    EXPECT_THROW(Resources::ReadText("config/sneaky.json"), ResourcePathError) << "confined in every root";
    // A file that no root has resolves to its place under the first root.
    EXPECT_EQ(Resources::ResolvePath("config/none.json"), root / "config" / "none.json");
}

TEST_F(ResourcesTest, UnloadAllEmptiesRefs) {
    Ref<TextAsset> t(Resources::Load<TextAsset>("notes"));
    ASSERT_TRUE(t);
    Resources::UnloadAll();
    // The Ref turns empty on unload, and the same path can then be loaded afresh.
    EXPECT_FALSE(t);
    EXPECT_NE(Resources::Load<TextAsset>("notes"), nullptr);
}

}  // namespace
