/*
 * Checks how saved media reaches the user's picture and video folders, using real files in a
 * temporary directory. The first tests cover how those folders are found: a configuration file,
 * environment variables and a folder set in code. The fixture then points both folders into its
 * temporary directory, and its tests save files and compare what landed on disk, including after
 * refusals and broken copies. The folder overrides are static state, so whoever sets one has to
 * clear it again. Commits of a payload are asynchronous and need the headless application stepped
 * until their task completes.
 */
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "engine/media/Gallery.h"
#include "engine/media/GallerySavePayload.h"
#include "engine/media/MediaError.h"
#include "engine/media/UserDirectories.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/ScopedEnv.h"
#include "engine/testing/TempDir.h"

namespace engine::media {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Sorted because directory iteration has no fixed order. A folder that does not exist gives the
// same empty list as an empty one, so a check for "nothing saved" holds whether or not the folder
// was made.
std::vector<fs::path> Names(const fs::path& folder) {
    std::vector<fs::path> out;
    if (!fs::exists(folder)) return out;
    for (auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// The unnamed stream closes at the end of its statement, so the bytes are in the file before this
// returns. Content already there is replaced.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(UserDirectoriesTest, LooksUpEntriesOfTheUserDirsFile) {
    const fs::path home = "/home/aoi";
    struct Case {
        const char* text;
        std::optional<fs::path> expected;
    };
    // Each text is looked up with the same key and home. An expected nullopt means the line does
    // not count as an entry: the value is relative or unquoted, the line is commented out, or
    // $HOME is merely the start of a longer name, as in $HOMEWORK.
    const std::vector<Case> cases = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
        {"# comment\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\nXDG_PICTURES_DIR=\"$HOME/写真\"\n", home / "写真"},
        {"XDG_PICTURES_DIR=\"/data/pictures\"", fs::path("/data/pictures")},
        {"  XDG_PICTURES_DIR = \"$HOME/My \\\"Pics\\\"\"  \n", home / "My \"Pics\""},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", home},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", home / "b"},  // the later line wins
        {"XDG_PICTURES_DIR=\"relative/pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/unquoted\n", std::nullopt},
        {"#XDG_PICTURES_DIR=\"$HOME/commented\"\n", std::nullopt},
        {"XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UserDirectories::Lookup(c.text, "XDG_PICTURES_DIR", home), c.expected);
    }
}

TEST(UserDirectoriesTest, FollowsTheUsersConfigurationElseTheUsualFolders) {
    engine::testing::TempDir dir;
    engine::testing::ScopedEnv home("HOME", (dir / "home").string());
    // This folder does not exist yet, so the first two lookups must fall back to the usual names
    // under HOME.
    engine::testing::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
    EXPECT_EQ(UserDirectories::Pictures(), dir / "home" / "Pictures");
    EXPECT_EQ(UserDirectories::Videos(), dir / "home" / "Videos");
    // Written after the first lookups, so the following ones pass only if the configuration is
    // read again rather than remembered.
    WriteFile(dir / "config" / "user-dirs.dirs",
              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"/srv/filme\"\n");
    EXPECT_EQ(UserDirectories::Pictures(), dir / "home" / "Bilder");
    EXPECT_EQ(UserDirectories::Videos(), fs::path("/srv/filme"));
    EXPECT_EQ(Gallery::PicturesFolder(), dir / "home" / "Bilder");
    {
        engine::testing::ScopedEnv pictures("MIROVA_PICTURES_DIR", (dir / "run" / "pictures").string());
        // The relative value is passed over and the lookup goes on to the configuration file,
        // hence /srv/filme below.
        engine::testing::ScopedEnv videos("MIROVA_VIDEOS_DIR", "relative/is/ignored");
        EXPECT_EQ(Gallery::PicturesFolder(), dir / "run" / "pictures");
        EXPECT_EQ(Gallery::VideosFolder(), fs::path("/srv/filme"));
        Gallery::SetPicturesFolder(dir / "chosen");  // a folder set in code wins
        EXPECT_EQ(Gallery::PicturesFolder(), dir / "chosen");
        // Clears the override, which would otherwise outlive this test.
        Gallery::SetPicturesFolder(std::nullopt);
    }
}

class GalleryTest : public ::testing::Test {
protected:
    // Both folders lie in the temporary directory, so no test of the fixture writes to the real
    // user's gallery. Neither folder is created here.
    void SetUp() override {
        Gallery::SetPicturesFolder(dir / "Pictures");
        Gallery::SetVideosFolder(dir / "Videos");
        WriteFile(dir / "src" / "photo.png", "png bytes");
        WriteFile(dir / "src" / "recording_1.mp4", std::string(200000, 'm'));
    }
    void TearDown() override {
        Gallery::SetPicturesFolder(std::nullopt);
        Gallery::SetVideosFolder(std::nullopt);
    }
    engine::testing::TempDir dir;
};

TEST_F(GalleryTest, PhotosAndMoviesGoToTheirFoldersAsPrivateCopies) {
    const auto photo = Gallery::SaveFile(dir / "src" / "photo.png");
    const auto movie = Gallery::SaveFile(dir / "src" / "recording_1.mp4");
    EXPECT_EQ(photo, dir / "Pictures" / "photo.png");
    EXPECT_EQ(movie, dir / "Videos" / "recording_1.mp4");
    EXPECT_EQ(testing::ReadBytes(movie), testing::ReadBytes(dir / "src" / "recording_1.mp4"));
    struct stat st {};
    ASSERT_EQ(::stat(movie.c_str(), &st), 0);
    // The mask strips the file type from st_mode and leaves the permission bits: read and write
    // for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(fs::exists(dir / "src" / "photo.png"));  // the source stays
    // No temporary copy is left in the gallery.
    EXPECT_EQ(Names(dir / "Pictures"), (std::vector<fs::path>{"photo.png"}));
    EXPECT_EQ(Names(dir / "Videos"), (std::vector<fs::path>{"recording_1.mp4"}));
}

TEST_F(GalleryTest, NamesAreUniqueAndNothingIsReplaced) {
    WriteFile(dir / "Pictures" / "photo.png", "older photo");
    EXPECT_EQ(Gallery::SaveFile(dir / "src" / "photo.png"), dir / "Pictures" / "photo (2).png");
    EXPECT_EQ(Gallery::SaveFile(dir / "src" / "photo.png"), dir / "Pictures" / "photo (3).png");
    const std::string older = "older photo";
    EXPECT_EQ(testing::ReadBytes(dir / "Pictures" / "photo.png"),
              std::vector<std::uint8_t>(older.begin(), older.end()));

    // Saves racing each other from several threads still get a name each.
    constexpr int kThreads = 8;
    // Sized before the threads start, so each one writes its own element and the vector never
    // reallocates; that is why no lock is needed.
    std::vector<fs::path> saved(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            saved[static_cast<std::size_t>(i)] = Gallery::SaveFile(dir / "src" / "recording_1.mp4");
        });
    for (auto& t : threads) t.join();
    // A set drops duplicates, so its size is 8 only if the eight returned paths all differ. The
    // file count and sizes below then show that no copy overwrote or cut short another.
    EXPECT_EQ(std::set<fs::path>(saved.begin(), saved.end()).size(), static_cast<std::size_t>(kThreads));
    EXPECT_EQ(Names(dir / "Videos").size(), static_cast<std::size_t>(kThreads));
    for (const auto& path : saved) EXPECT_EQ(fs::file_size(path), 200000u);
}

TEST_F(GalleryTest, AlbumsAreFoldersWithPlainNames) {
    EXPECT_EQ(Gallery::SaveFile(dir / "src" / "photo.png", "Mirova"),
              dir / "Pictures" / "Mirova" / "photo.png");
    // The explicit length of 5 keeps the zero byte inside the string; built from the literal alone
    // it would end at "nul".
    const std::vector<std::string> names = {
        "", ".", "..", "../escape", "a/b", ".hidden", std::string("nul\0x", 5), "tab\t"};
    for (const std::string& bad : names) {
        SCOPED_TRACE(bad);
        EXPECT_NE(Gallery::AlbumNameProblem(bad), "");
        EXPECT_THROW(Gallery::SaveFile(dir / "src" / "photo.png", bad), MediaError);
    }
    // Where "../escape" would lead from the Pictures folder.
    EXPECT_FALSE(fs::exists(dir / "escape"));
    EXPECT_EQ(Names(dir / "Pictures"), (std::vector<fs::path>{"Mirova"}));
}

TEST_F(GalleryTest, WhatIsNoPhotoOrMovieOrIsMissingIsRefused) {
    WriteFile(dir / "src" / "notes.txt", "text");
    // A directory with a photo's extension: the name alone must not be enough to accept it.
    fs::create_directories(dir / "src" / "folder.png");
    EXPECT_THROW(Gallery::SaveFile(dir / "src" / "notes.txt"), MediaError);
    EXPECT_THROW(Gallery::SaveFile(dir / "src" / "missing.png"), MediaError);
    EXPECT_THROW(Gallery::SaveFile(dir / "src" / "folder.png"), MediaError);
    EXPECT_EQ(Names(dir / "Pictures"), (std::vector<fs::path>{}));
}

TEST_F(GalleryTest, ACopyThatCannotBeWrittenWholeLeavesNothing) {
    fs::create_directories(dir / "Videos");
    {
        // 50 * 1024 is 51,200 bytes, so the copy breaks off about a quarter of the way through.
        testing::ScopedFileSizeLimit limit(50 * 1024);  // the movie is 200,000 bytes
        EXPECT_THROW(Gallery::SaveFile(dir / "src" / "recording_1.mp4"), MediaError);
    }
    EXPECT_EQ(Names(dir / "Videos"), (std::vector<fs::path>{}));
}

TEST_F(GalleryTest, CommitSavesEveryFileOrNone) {
    engine::testing::HeadlessApp app;
    GallerySavePayload both;
    both.AddMediaFile(dir / "src" / "photo.png");
    both.AddMediaFile(dir / "src" / "recording_1.mp4");
    auto ok = both.Commit();
    // Running the application's loop lets the commit complete; the ten seconds bound the wait in
    // real time.
    ASSERT_TRUE(app.RunUntilRealtime([&] { return ok.IsCompleted(); }, 10s));
    const auto result = ok.Result();
    ASSERT_TRUE(result.success) << result.error;
    // The paths come in the order the files were added, although they lie in different folders.
    EXPECT_EQ(result.savedPaths,
              (std::vector<fs::path>{dir / "Pictures" / "photo.png", dir / "Videos" / "recording_1.mp4"}));

    GallerySavePayload broken("Event");
    broken.AddMediaFile(dir / "src" / "photo.png");
    // This file was never created. It is added after the photo so that there is already a saved
    // file to take back when the commit fails.
    broken.AddMediaFile(dir / "src" / "gone.mp4");
    auto failed = broken.Commit();
    ASSERT_TRUE(app.RunUntilRealtime([&] { return failed.IsCompleted(); }, 10s));
    EXPECT_FALSE(failed.Result().success);
    EXPECT_TRUE(failed.Result().savedPaths.empty());
    EXPECT_NE(failed.Result().error, "");
    // The photo saved before the failure was taken back.
    EXPECT_EQ(Names(dir / "Pictures" / "Event"), (std::vector<fs::path>{}));

    GallerySavePayload empty;
    auto none = empty.Commit();
    ASSERT_TRUE(app.RunUntilRealtime([&] { return none.IsCompleted(); }, 10s));
    // A commit without files still completes, and reports failure rather than an empty success.
    EXPECT_FALSE(none.Result().success);
}

}  // namespace
}  // namespace engine::media
