/*
 * Records a short two-coloured movie for each test and plays it back through the decoder, the
 * player and the full-screen player. Time advances in steps of 1/30 second, the movie's own
 * picture rate, so a number of steps translates directly into an expected picture. Colours tell
 * which half of the movie is showing, and counts of shown pictures and finished calls tell whether
 * playback ran once, looped or stopped.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/media/FullScreenMoviePlayer.h"
#include "engine/media/MediaError.h"
#include "engine/media/MovieRecorder.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoPlayer.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Texture.h"

namespace engine::media {
namespace {

using namespace std::chrono_literals;

// Returned as int for comparison with a tolerance; the movie's encoding does not keep colours
// exactly.
std::array<int, 3> Centre(const Texture& t) {
    auto p = t.GetPixel(t.Width() / 2, t.Height() / 2);
    return {p[0], p[1], p[2]};
}

// 20 pictures at 30 a second: 10 red, then 10 blue.
class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At 30 pictures a second, a keyframe interval of 0.25 s is about 7 pictures, so the 20
        // pictures span several keyframes.
        MovieSettings s;
        s.width = 48;
        s.height = 64;
        s.keyframeIntervalSeconds = 0.25f;
        MovieRecorder recorder(s, movie);
        for (int i = 0; i < 20; ++i)
            recorder.CommitFrame(testing::SolidRgba(48, 64,
                                                    i < 10 ? std::array<std::uint8_t, 3>{255, 0, 0}
                                                           : std::array<std::uint8_t, 3>{0, 0, 255}),
                                 48, 64, 4, i / 30.0);
        auto done = recorder.FinishWriting();
        // Writing the file takes real time, not simulated steps. A fatal failure here keeps the
        // test body from running without its movie.
        ASSERT_TRUE(app.RunUntilRealtime([&] { return done.IsCompleted(); }, 30s));
        ASSERT_EQ(done.Result(), movie);
    }
    engine::testing::HeadlessApp app{1.0 / 30.0};
    engine::testing::TempDir dir;
    std::filesystem::path movie = dir / "clip.mp4";
};

TEST_F(VideoPlayerTest, DecoderReadsEveryPictureInOrderAndRewinds) {
    VideoDecoder decoder(movie);
    EXPECT_EQ(decoder.Width(), 48);
    EXPECT_EQ(decoder.Height(), 64);
    // The tolerance of 0.04 s is slightly more than one picture, 0.033 s.
    EXPECT_NEAR(decoder.Duration(), 20.0 / 30.0, 0.04);
    EXPECT_EQ(decoder.DeclaredFrameCount(), 20);
    VideoDecoder::Frame frame;
    std::vector<double> times;
    while (decoder.ReadFrame(frame)) {
        times.push_back(frame.time);
        EXPECT_EQ(frame.pixels.size(), 48u * 64u * 4u);
    }
    ASSERT_EQ(times.size(), 20u);
    // The last picture, number 19, is due at 19 / 30 = 0.633 s.
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], static_cast<double>(i) / 30.0, 1e-3);
    EXPECT_FALSE(decoder.ReadFrame(frame));  // stays at the end
    decoder.Rewind();
    ASSERT_TRUE(decoder.ReadFrame(frame));
    EXPECT_NEAR(frame.time, 0.0, 1e-3);
    EXPECT_TRUE(testing::Near({frame.pixels[0], frame.pixels[1], frame.pixels[2]}, {255, 0, 0}, 16));
}

TEST_F(VideoPlayerTest, PlaybackShowsEachPictureInTimeAndEnds) {
    VideoPlayer player;
    int finished = 0;
    player.SetFinishedCallback([&] { ++finished; });
    ASSERT_TRUE(player.Open(movie));
    ASSERT_NE(player.GetTexture(), nullptr);
    EXPECT_EQ(player.GetTexture()->Width(), 48);
    EXPECT_TRUE(
        testing::Near(Centre(*player.GetTexture()), {255, 0, 0}, 16));  // the first picture, before playing
    app.StepFrames(5);
    // Opening already shows the first picture, which counts as one.
    EXPECT_EQ(player.FramesShown(), 1);  // not playing yet

    player.Play();
    // 12 steps are 0.4 s. Blue starts with picture 10 at 0.333 s, so there is a margin of about
    // two pictures.
    app.StepFrames(12);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(testing::Near(Centre(*player.GetTexture()), {0, 0, 255}, 16));
    ASSERT_TRUE(app.RunUntil([&] { return finished > 0; }, 60));
    EXPECT_EQ(player.FramesShown(), 20);
    EXPECT_FALSE(player.IsPlaying());
    // More steps after the end must not call the finished callback again.
    app.StepFrames(5);
    EXPECT_EQ(finished, 1);

    player.Stop();  // back to the first picture
    EXPECT_TRUE(testing::Near(Centre(*player.GetTexture()), {255, 0, 0}, 16));
}

TEST_F(VideoPlayerTest, LoopingStartsAgainWithoutFinishing) {
    VideoPlayer player;
    int finished = 0;
    player.SetFinishedCallback([&] { ++finished; });
    player.SetLooping(true);
    ASSERT_TRUE(player.Open(movie));
    player.Play();
    // 50 steps are 1.67 s, about two and a half rounds of a 0.667 s movie. More than 40 pictures
    // shown means the third round has begun, and the counter runs on across rounds.
    app.StepFrames(50);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_GT(player.FramesShown(), 40);
}

TEST_F(VideoPlayerTest, FilesThatAreNoMovieAreRefused) {
    std::ofstream(dir / "text.mp4") << "this is no movie";
    VideoPlayer player;
    std::string error;
    EXPECT_FALSE(player.Open(dir / "text.mp4", &error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(player.Open(dir / "missing.mp4", &error));
    // Play without an open movie has to do nothing.
    player.Play();
    app.StepFrames(2);
    EXPECT_FALSE(player.IsPlaying());
    // A cut-off movie (the index moved to the front, pictures missing) plays what it has or is refused; it
    // never crashes.
    const auto bytes = testing::ReadBytes(movie);
    std::ofstream(dir / "cut.mp4", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 2));
    if (player.Open(dir / "cut.mp4", &error)) {
        player.Play();
        // 40 steps are twice the full length, so fewer than 20 pictures means they are missing,
        // not late.
        app.StepFrames(40);
        EXPECT_LT(player.FramesShown(), 20);
    }
}

TEST_F(VideoPlayerTest, FullScreenPlayerShowsTheMovieOverEverythingAndClosesAtTheEnd) {
    // The movie's path is absolute, so the location has three slashes and names no host. A
    // location with a host, such as "server", gives an empty path.
    EXPECT_EQ(FullScreenMoviePlayer::PathOfLocation("file://" + movie.string()), movie.string());
    EXPECT_EQ(FullScreenMoviePlayer::PathOfLocation(movie.string()), movie.string());
    EXPECT_EQ(FullScreenMoviePlayer::PathOfLocation("file://server/share/a.mp4"), "");

    auto task = FullScreenMoviePlayer::PlayAsync("file://" + movie.string());
    // The player exists as soon as PlayAsync returns, before any step.
    auto* player = GameObject::FindObjectOfType<FullScreenMoviePlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->Picture(), nullptr);
    EXPECT_EQ(player->Picture()->GetTexture(), player->Player().GetTexture());
    EXPECT_TRUE(player->Player().IsPlaying());
    ASSERT_TRUE(app.RunUntil([&] { return task.IsCompleted(); }, 60));
    EXPECT_NO_THROW(task.Result());
    // One step is allowed for the player object to go away after its task has completed.
    app.StepFrames(1);
    EXPECT_EQ(GameObject::FindObjectOfType<FullScreenMoviePlayer>(), nullptr);

    auto refused = FullScreenMoviePlayer::PlayAsync((dir / "missing.mp4").string());
    // A movie that cannot be opened completes the task at once; the error appears when the result
    // is asked for, and no player is left behind.
    ASSERT_TRUE(refused.IsCompleted());
    EXPECT_THROW(refused.Result(), MediaError);
    EXPECT_EQ(GameObject::FindObjectOfType<FullScreenMoviePlayer>(), nullptr);
}

TEST_F(VideoPlayerTest, ATapClosesTheFullScreenPlayerEarly) {
    Screen::SetSize(1080, 1920);
    auto* player = FullScreenMoviePlayer::Play(movie.string());
    ASSERT_NE(player, nullptr);
    int closed = 0;
    auto subscription = player->OnClosed().Subscribe([&](const bool&) { ++closed; });
    app.StepFrames(3);
    auto& events = EventSystem::Current();
    // The tap is at the middle of the 1080 x 1920 screen. Only 5 steps, 0.17 s, pass in this test,
    // so the 0.667 s movie cannot have closed the player by ending. The player pointer must not be
    // used after this.
    events.PointerDown(0, {540, 960});
    events.PointerUp(0, {540, 960});
    app.StepFrames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(GameObject::FindObjectOfType<FullScreenMoviePlayer>(), nullptr);
}

}  // namespace
}  // namespace engine::media
