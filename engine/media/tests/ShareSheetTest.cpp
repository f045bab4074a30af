/*
 * Checks that sharing hands a file to an external opener program and puts the accompanying text on
 * the clipboard. The opener is replaced by a script that writes its arguments to a record file
 * named by an environment variable; tests share something, wait for the script to exit and compare
 * the record. Opener and share folder are static settings, so the fixture sets them before each
 * test and clears them afterwards.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "engine/media/ShareSheet.h"
#include "engine/platform/Clipboard.h"
#include "engine/testing/ScopedEnv.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/ImageDecoder.h"
#include "engine/ui/Texture.h"

namespace engine::media {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShareSheet::SetOpener(fs::path(MIROVA_TEST_DATA_DIR) / "record-opener.sh");
        ShareSheet::SetShareFolder(dir / "share");
    }
    void TearDown() override {
        ShareSheet::SetOpener({});
        ShareSheet::SetShareFolder({});
    }
    // The arguments the opener got, one a line.
    std::vector<std::string> OpenerArguments(const ShareSheet::ShareResult& result) {
        // The record is read after the opener has exited, since an earlier read could see it
        // missing or half written. When nothing was started there is no exit status to wait for,
        // so an empty list is returned.
        EXPECT_TRUE(result.started) << result.error;
        if (!result.started) return {};
        EXPECT_EQ(result.exitStatus.wait_for(10s), std::future_status::ready);
        EXPECT_EQ(result.exitStatus.get(), 0);
        std::ifstream in(record);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The order of these members matters: the record path is built from dir, and the variable from
    // the record path.
    engine::testing::TempDir dir;
    fs::path record = dir / "opened.txt";
    engine::testing::ScopedEnv recordEnv{"MIROVA_OPENER_RECORD", record.string()};
};

TEST_F(ShareSheetTest, AFileGoesToTheOpenerAsOneArgumentAndTheTextToTheClipboard) {
    // A name a shell would take apart: it must arrive whole and run nothing.
    const fs::path file = dir / "a b;$(touch pwned)'x'.mp4";
    std::ofstream(file) << "movie";
    const auto result = ShareSheet::ShareFile("#ミロヴァ Aoi", file);
    // A shell would split the name at the space, end the command at ';' and run the part in
    // $(...). One recorded line with the full name shows that none of this happened.
    EXPECT_EQ(OpenerArguments(result), (std::vector<std::string>{file.string()}));
    EXPECT_EQ(Clipboard::GetText(), "#ミロヴァ Aoi");
    // The opener's working directory is not fixed here, so both likely places are checked.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(ShareSheetTest, ARelativePathIsHandedOnAbsolute) {
    const fs::path file = dir / "-dash.png";
    std::ofstream(file) << "png";
    const auto cwd = fs::current_path();
    // The working directory is changed only around the call, so the path has to be made absolute
    // within ShareFile. It is restored before the expectations, because it belongs to the whole
    // process and dir is a temporary folder.
    fs::current_path(dir.Path());
    const auto result = ShareSheet::ShareFile("", "-dash.png");
    fs::current_path(cwd);
    // Starting with '/', the path cannot be read as an option of the opener.
    EXPECT_EQ(OpenerArguments(result), (std::vector<std::string>{file.string()}));
}

TEST_F(ShareSheetTest, AnImageIsWrittenAsAPngAndShared) {
    Texture image(8, 4, TextureFormat::RGB8);
    // One coloured pixel away from the centre, with three different values, makes a flipped
    // picture or swapped channels visible. PNG is lossless, so the pixels can be compared exactly
    // below.
    image.SetPixel(3, 1, {250, 10, 20, 255});
    const auto result = ShareSheet::ShareImage("#ミロヴァ ", image);
    const auto args = OpenerArguments(result);
    // Fatal on purpose: args[0] is read next.
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(fs::path(args[0]).parent_path(), dir / "share");
    const auto decoded = ImageDecoder::Decode(testing::ReadBytes(args[0]));
    EXPECT_EQ(decoded.width, 8);
    EXPECT_EQ(decoded.pixels, std::vector<std::uint8_t>(image.Pixels().begin(), image.Pixels().end()));
    EXPECT_EQ(Clipboard::GetText(), "#ミロヴァ ");
}

TEST_F(ShareSheetTest, TheOpenerCanBeChosenByTheEnvironment) {
    // Clears the fixture's script, which would otherwise hide the choice made by the environment.
    ShareSheet::SetOpener({});
    {
        engine::testing::ScopedEnv opener("MIROVA_SHARE_OPENER", "/usr/local/bin/my-opener");
        EXPECT_EQ(ShareSheet::Opener(), fs::path("/usr/local/bin/my-opener"));
    }
    // Unsets the variable even if the machine running the test has it set, so the default is what
    // gets tested.
    engine::testing::ScopedEnv none("MIROVA_SHARE_OPENER", std::nullopt);
    EXPECT_EQ(ShareSheet::Opener(), fs::path("xdg-open"));
}

TEST_F(ShareSheetTest, NothingToShareOrNoOpenerIsReported) {
    auto missing = ShareSheet::ShareFile("text", dir / "nothing.mp4");
    EXPECT_FALSE(missing.started);
    EXPECT_NE(missing.error, "");
    // A folder with a movie's name exists but is no file to share, so existence alone is not
    // enough.
    fs::create_directories(dir / "folder.mp4");
    EXPECT_FALSE(ShareSheet::ShareFile("text", dir / "folder.mp4").started);

    std::ofstream(dir / "movie.mp4") << "movie";
    ShareSheet::SetOpener(dir / "no-such-opener");
    auto noOpener = ShareSheet::ShareFile("text", dir / "movie.mp4");
    EXPECT_FALSE(noOpener.started);
    EXPECT_NE(noOpener.error.find("no-such-opener"), std::string::npos);
    // The record script ran for none of the three calls.
    EXPECT_FALSE(fs::exists(record));
}

}  // namespace
}  // namespace engine::media
