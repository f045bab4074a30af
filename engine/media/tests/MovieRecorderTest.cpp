/*
 * Records short movies and JPEG sequences, then judges them from the finished files. Frames come
 * either from cameras through a CameraInput or straight from the test as solid pictures with a
 * time in seconds. FinishWriting returns a task, and the helpers step the application until it
 * completes before its result is read. Movies are then decoded by ProbeMovie, whose frame counts,
 * times and colours are compared with what was committed. The failure tests look at the folder
 * instead: neither the final nor the temporary file may remain.
 */
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/media/CameraInput.h"
#include "engine/media/JpegSequenceRecorder.h"
#include "engine/media/MediaError.h"
#include "engine/media/MovieRecorder.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/ScopedEnv.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/ImageDecoder.h"

namespace engine::media {
namespace {

using namespace std::chrono_literals;
using testing::MovieProbe;
using testing::Near;
using testing::ProbeMovie;
using testing::SolidRgba;

// At 30 frames a second, the key-frame interval of 0.5 seconds comes to 15 frames. Colours are
// compared with a tolerance in the tests because the video is lossy.
MovieSettings Settings(int width, int height) {
    MovieSettings s;
    s.width = width;
    s.height = height;
    s.frameRate = 30;
    s.videoBitRate = 2'000'000;
    s.keyframeIntervalSeconds = 0.5f;
    return s;
}

// Steps the application until the task completes, for at most 30 seconds of real time. Result()
// throws when the recording failed, so an unexpected failure ends the calling test.
template <class T>
T Await(engine::testing::HeadlessApp& app, Task<T> task) {
    EXPECT_TRUE(app.RunUntilRealtime([&] { return task.IsCompleted(); }, 30s));
    return task.Result();
}

// The counterpart for recordings that must fail: returns the message of the MediaError. A task
// that succeeds is reported as a test failure and gives an empty string, while an exception of
// another type passes through to the test.
template <class T>
std::string AwaitFailure(engine::testing::HeadlessApp& app, Task<T> task) {
    EXPECT_TRUE(app.RunUntilRealtime([&] { return task.IsCompleted(); }, 30s));
    try {
        task.Result();
    } catch (const MediaError& e) {
        return e.what();
    }
    ADD_FAILURE() << "the task did not fail with MediaError";
    return {};
}

// Sorted, since directory order is not fixed. The folder must exist, otherwise the iterator
// throws.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (auto& entry : std::filesystem::directory_iterator(folder)) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

class MovieRecorderTest : public ::testing::Test {
protected:
    // One application frame lasts 1/30 second, the same as one picture at the frame rate in
    // Settings, so each step yields one picture of the movie.
    engine::testing::HeadlessApp app{1.0 / 30.0};
    engine::testing::TempDir dir;
};

TEST_F(MovieRecorderTest, RenderedFramesOfTheCamerasInListOrderBecomeTheMovie) {
    render::DisplayOptions display;
    display.headless = true;
    display.width = 64;
    display.height = 96;
    // Cameras feed pictures only once the render system is initialised; the test without a
    // renderer leaves this out and gets none.
    app.App().GetService<render::RenderSystem>().Init(display);

    auto* main = GameObject::Create("Main")->AddComponent<Camera>();
    main->SetClearFlags(CameraClearFlags::SolidColor);
    main->SetBackgroundColor({1, 0, 0, 1});
    auto* character = GameObject::Create("Character")->AddComponent<Camera>();
    character->SetDepth(1);
    character->SetClearFlags(CameraClearFlags::SolidColor);
    character->SetBackgroundColor({0, 1, 0, 1});
    // Covers the left half of the view, columns 0 to 31 of 64, so both cameras can be seen in each
    // picture.
    character->SetRect({0, 0, 0.5f, 1});

    const auto file = dir / "rendered.mp4";
    auto recorder = std::make_shared<MovieRecorder>(Settings(64, 96), file);
    {
        CameraInput input(recorder, 64, 96, {main, character}, CameraInput::FrameClock());
        // Pictures 0 to 14 get the red background and 15 to 29 the blue one set below.
        app.StepFrames(15);
        main->SetBackgroundColor({0, 0, 1, 1});
        app.StepFrames(15);
        EXPECT_EQ(input.FramesCommitted(), 30);
        input.Dispose();
        app.StepFrames(3);  // no frames after the feed is disposed
        EXPECT_EQ(input.FramesCommitted(), 30);
        // Until it is finished the movie is only under its temporary name.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // Cameras keep their own targets after each recorded frame.
    EXPECT_EQ(main->TargetTexture(), nullptr);

    const auto written = Await(app, recorder->FinishWriting());
    EXPECT_EQ(written, file);
    // Finishing moves the movie from its temporary name to the final one, so no second copy stays
    // behind.
    EXPECT_FALSE(std::filesystem::exists(recorder->TemporaryPath()));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const MovieProbe probe = ProbeMovie(file);
    // libavformat names this container with a comma-separated list of formats, hence a search and
    // not a comparison.
    EXPECT_NE(probe.container.find("mp4"), std::string::npos);
    EXPECT_EQ(probe.videoCodec, "h264");
    EXPECT_EQ(probe.width, 64);
    EXPECT_EQ(probe.height, 96);
    EXPECT_EQ(probe.decodedFrames, 30);
    // 30 pictures at 30 a second; the tolerance is a little more than one picture's 0.033 seconds.
    EXPECT_NEAR(probe.videoDuration, 1.0, 0.04);
    EXPECT_FALSE(probe.hasAudio);
    // A key frame every half second: 0, 15.
    EXPECT_GE(probe.keyFrames, 2);
    // Stops the test here if pictures are missing, because picture 29 is read below.
    ASSERT_EQ(probe.framesRgb.size(), 30u);
    // Left half: the character camera, drawn over the main one; right half: the main camera.
    EXPECT_TRUE(Near(probe.Pixel(0, 12, 48), {0, 255, 0}, 16));
    EXPECT_TRUE(Near(probe.Pixel(0, 52, 48), {255, 0, 0}, 16));
    // After the colour change the character's half must still be green, while the main camera's
    // half has turned blue.
    EXPECT_TRUE(Near(probe.Pixel(29, 12, 48), {0, 255, 0}, 16));
    EXPECT_TRUE(Near(probe.Pixel(29, 52, 48), {0, 0, 255}, 16));
    for (std::size_t i = 1; i < probe.frameTimes.size(); ++i)
        EXPECT_NEAR(probe.frameTimes[i] - probe.frameTimes[i - 1], 1.0 / 30.0, 1e-3);
}

TEST_F(MovieRecorderTest, ACameraDestroyedDuringTheRecordingIsLeftOut) {
    render::DisplayOptions display;
    display.headless = true;
    display.width = 64;
    display.height = 64;
    app.App().GetService<render::RenderSystem>().Init(display);
    auto* main = GameObject::Create("Main")->AddComponent<Camera>();
    main->SetClearFlags(CameraClearFlags::SolidColor);
    main->SetBackgroundColor({1, 1, 1, 1});
    auto* characterObject = GameObject::Create("Character");
    auto* character = characterObject->AddComponent<Camera>();
    character->SetDepth(1);
    character->SetClearFlags(CameraClearFlags::SolidColor);
    character->SetBackgroundColor({0, 0, 0, 1});

    const auto file = dir / "lost-camera.mp4";
    auto recorder = std::make_shared<MovieRecorder>(Settings(64, 64), file);
    CameraInput input(recorder, 64, 64, {main, character}, CameraInput::FrameClock());
    app.StepFrames(3);
    // The input was given this camera's pointer and goes on recording after the camera is gone.
    DestroyImmediate(characterObject);
    app.StepFrames(3);
    input.Dispose();
    Await(app, recorder->FinishWriting());
    const MovieProbe probe = ProbeMovie(file);
    ASSERT_EQ(probe.decodedFrames, 6);
    // Picture 2 is the last with the black camera covering the whole view; picture 3 is the first
    // with the white main camera alone.
    EXPECT_TRUE(Near(probe.Pixel(2, 32, 32), {0, 0, 0}, 16));
    EXPECT_TRUE(Near(probe.Pixel(3, 32, 32), {255, 255, 255}, 16));
}

TEST_F(MovieRecorderTest, WithoutARendererNoFrameIsFedAndNothingIsWritten) {
    auto* main = GameObject::Create("Main")->AddComponent<Camera>();
    const auto file = dir / "no-renderer.mp4";
    auto recorder = std::make_shared<MovieRecorder>(Settings(64, 64), file);
    // No display was initialised in this test, so the five steps commit nothing and finishing has
    // no picture to write.
    CameraInput input(recorder, 64, 64, {main});
    app.StepFrames(5);
    EXPECT_EQ(input.FramesCommitted(), 0);
    AwaitFailure(app, recorder->FinishWriting());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(MovieRecorderTest, ASlowEncoderMakesCommitsWaitInsteadOfLosingFrames) {
    const auto file = dir / "backlog.mp4";
    // With one place in the queue, a commit has to block until the encoder has taken the waiting
    // frame. All 60 pictures must then be found in the file; fewer would mean that some were
    // dropped.
    MovieRecorder recorder(Settings(64, 64), file, /*maxQueuedFrames=*/1);
    // Committed far faster than they are encoded, with room for one waiting frame only.
    for (int i = 0; i < 60; ++i)
        recorder.CommitFrame(SolidRgba(64, 64, {static_cast<std::uint8_t>(i * 4), 0, 0}), 64, 64, 4,
                             i / 30.0);
    Await(app, recorder.FinishWriting());
    EXPECT_EQ(ProbeMovie(file).decodedFrames, 60);
}

TEST_F(MovieRecorderTest, FrameTimesPlaceThePicturesAndOtherSizesAreScaled) {
    const auto file = dir / "times.mp4";
    MovieRecorder recorder(Settings(64, 96), file);
    // A time is turned into a picture position at 30 a second: 0.0 and 0.01 (0.3 of a picture)
    // both fall on position 0, 1/30 on position 1 and 1.0 on position 30. Four commits therefore
    // give three pictures.
    recorder.CommitFrame(SolidRgba(64, 96, {255, 0, 0}), 64, 96, 4, 0.0);
    recorder.CommitFrame(SolidRgba(64, 96, {0, 255, 0}), 64, 96, 4, 0.01);  // same picture slot: dropped
    // RGB at half size: scaled up to the movie's size.
    std::vector<std::uint8_t> rgb(32 * 48 * 3, 0);
    // Starts at the third byte and moves on by one RGB pixel, so just the blue values are set.
    for (std::size_t i = 2; i < rgb.size(); i += 3) rgb[i] = 255;
    recorder.CommitFrame(rgb, 32, 48, 3, 1.0 / 30.0);
    recorder.CommitFrame(SolidRgba(64, 96, {255, 255, 255}), 64, 96, 4, 1.0);  // after a pause
    Await(app, recorder.FinishWriting());

    const MovieProbe probe = ProbeMovie(file);
    ASSERT_EQ(probe.decodedFrames, 3);
    EXPECT_NEAR(probe.frameTimes[0], 0.0, 1e-3);
    EXPECT_NEAR(probe.frameTimes[1], 1.0 / 30.0, 1e-3);
    EXPECT_NEAR(probe.frameTimes[2], 1.0, 1e-3);
    // The last picture begins at 1.0 and lasts 1/30 second, which makes 31/30 in all.
    EXPECT_NEAR(probe.videoDuration, 31.0 / 30.0, 0.04);
    EXPECT_TRUE(Near(probe.Pixel(0, 32, 48), {255, 0, 0}, 16));
    EXPECT_TRUE(Near(probe.Pixel(1, 32, 48), {0, 0, 255}, 16));
    EXPECT_TRUE(Near(probe.Pixel(2, 32, 48), {255, 255, 255}, 16));
}

TEST_F(MovieRecorderTest, SoundTrackIsAacOfTheCommittedSamples) {
    auto settings = Settings(64, 64);
    settings.audioSampleRate = 48000;
    settings.audioChannelCount = 2;
    const auto file = dir / "sound.mp4";
    MovieRecorder recorder(settings, file);
    // Two interleaved channels of 4800 samples each: a tenth of a second at 48,000 Hz.
    std::vector<float> tone(4800 * 2);
    // The counter runs in tenths of a second, so ten rounds make one second of sound and picture.
    for (int second = 0; second < 10; ++second) {
        for (std::size_t i = 0; i < 4800; ++i) {
            // 0.0575 radians a sample is a tone of about 439 Hz at this rate. The right channel
            // gets the same wave inverted.
            const float v = 0.3f * std::sin(static_cast<float>(i) * 0.0575f);
            tone[2 * i] = v;
            tone[2 * i + 1] = -v;
        }
        // Each round commits its sound and then the three pictures of the same tenth, at 0, 1/30
        // and 2/30 second after its start.
        recorder.CommitSamples(tone, second * 0.1);
        for (int f = 0; f < 3; ++f)
            recorder.CommitFrame(SolidRgba(64, 64, {80, 80, 80}), 64, 64, 4, second * 0.1 + f / 30.0);
    }
    Await(app, recorder.FinishWriting());

    const MovieProbe probe = ProbeMovie(file);
    EXPECT_EQ(probe.decodedFrames, 30);
    ASSERT_TRUE(probe.hasAudio);
    EXPECT_EQ(probe.audioCodec, "aac");
    EXPECT_EQ(probe.audioSampleRate, 48000);
    EXPECT_EQ(probe.audioChannels, 2);
    EXPECT_NEAR(probe.audioDuration, 1.0, 0.05);
    // AAC works in blocks of 1024 samples, and 48,000 is no multiple of that: 47 blocks hold
    // 48,128. The decoded count may therefore exceed what was committed but not fall below it.
    EXPECT_GE(probe.decodedAudioSamples, 48000);
}

TEST_F(MovieRecorderTest, AFailedRecordingLeavesNoFileUnderTheFinalName) {
    struct Case {
        const char* name;
        // A function rather than a path, so that a case can put its obstacle on disk at the moment
        // it runs.
        std::function<std::filesystem::path()> outputPath;
        std::function<void(MovieRecorder&)> record;
    };
    const auto frame = [](MovieRecorder& r) { r.CommitFrame(SolidRgba(64, 64, {1, 2, 3}), 64, 64, 4, 0); };
    const std::vector<Case> cases = {
        {"no frame", [&] { return dir / "empty.mp4"; }, [](MovieRecorder&) {}},
        {"pixels that do not fit their size", [&] { return dir / "bad-frame.mp4"; },
         [&](MovieRecorder& r) {
             frame(r);
             // 64 by 64 RGBA needs 16,384 bytes, so 10 cannot fit. The good frame after it shows
             // that the recording stays failed and does not resume.
             r.CommitFrame(std::vector<std::uint8_t>(10), 64, 64, 4, 1.0 / 30);
             r.CommitFrame(SolidRgba(64, 64, {1, 2, 3}), 64, 64, 4, 2.0 / 30);
         }},
        {"a folder that cannot be made",
         [&] {
             // A regular file where the movie's parent folder would have to be.
             std::ofstream(dir / "blocker") << "x";
             return dir / "blocker" / "movie.mp4";
         },
         frame},
        {"a folder in the way of the final name",
         [&] {
             // A folder with something in it cannot be replaced by renaming a file onto it, so
             // this case fails only at the last step.
             std::filesystem::create_directories(dir / "taken.mp4" / "inside");
             return dir / "taken.mp4";
         },
         frame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = c.outputPath();
        // Noted before recording, because in this case the path exists from the start and must
        // survive.
        const bool folderInTheWay = std::filesystem::is_directory(path);
        MovieRecorder recorder(Settings(64, 64), path);
        c.record(recorder);
        // The errors surface here, from the task, and not from the earlier commits.
        const std::string error = AwaitFailure(app, recorder.FinishWriting());
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(std::filesystem::exists(recorder.TemporaryPath()));
        if (folderInTheWay) {
            // What was there before the recording must not be removed by the cleanup.
            EXPECT_TRUE(std::filesystem::exists(path / "inside"));
        } else {
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
    // These two are the obstacles the cases made themselves; nothing from a recorder is left.
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::filesystem::path>{"blocker", "taken.mp4"}));
}

TEST_F(MovieRecorderTest, ADiskThatFillsUpWhileRecordingLeavesNothing) {
    const auto file = dir / "full.mp4";
    std::string error;
    {
        // Lasts until the failure has been awaited, so writes made while finishing meet the limit
        // too.
        testing::ScopedFileSizeLimit limit(16 * 1024);
        MovieRecorder recorder(Settings(64, 64), file);
        // Noise does not compress: a second of it is far larger than the limit.
        std::uint32_t seed = 12345;
        for (int i = 0; i < 30; ++i) {
            std::vector<std::uint8_t> noise(64 * 64 * 4);
            // The generator's 32-bit state wraps on overflow, which is well defined for unsigned
            // values, and its top byte becomes the noise. The fixed seed makes each run encode the
            // same pictures.
            for (auto& b : noise) b = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
            recorder.CommitFrame(std::move(noise), 64, 64, 4, i / 30.0);
        }
        error = AwaitFailure(app, recorder.FinishWriting());
        EXPECT_FALSE(std::filesystem::exists(recorder.TemporaryPath()));
    }
    EXPECT_NE(error, "");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(MovieRecorderTest, AnAbandonedRecordingRemovesItsTemporaryFile) {
    const auto file = dir / "abandoned.mp4";
    std::filesystem::path temporary;
    {
        // The recorder is destroyed at the end of this block without FinishWriting, which is the
        // case under test.
        MovieRecorder recorder(Settings(64, 64), file);
        // Kept outside the block because the recorder is gone when the path is checked.
        temporary = recorder.TemporaryPath();
        for (int i = 0; i < 5; ++i) recorder.CommitFrame(SolidRgba(64, 64, {9, 9, 9}), 64, 64, 4, i / 30.0);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(MovieRecorderTest, FinishingTwiceGivesTheSameFileAndLaterFramesAreIgnored) {
    const auto file = dir / "twice.mp4";
    MovieRecorder recorder(Settings(64, 64), file);
    recorder.CommitFrame(SolidRgba(64, 64, {9, 9, 9}), 64, 64, 4, 0);
    auto first = recorder.FinishWriting();
    // Comes after FinishWriting, so it must not reach the movie; the count of 1 at the end proves
    // that.
    recorder.CommitFrame(SolidRgba(64, 64, {9, 9, 9}), 64, 64, 4, 1);
    auto second = recorder.FinishWriting();
    EXPECT_EQ(Await(app, first), file);
    EXPECT_EQ(Await(app, second), file);
    EXPECT_EQ(ProbeMovie(file).decodedFrames, 1);
}

TEST_F(MovieRecorderTest, SettingsThatCannotBeRecordedAreRefused) {
    struct Case {
        const char* name;
        std::function<void(MovieSettings&)> change;
    };
    const std::vector<Case> cases = {
        {"odd width", [](MovieSettings& s) { s.width = 1125; }},
        {"odd height", [](MovieSettings& s) { s.height = 2435; }},
        {"no size", [](MovieSettings& s) { s.width = 0; }},
        {"no frame rate", [](MovieSettings& s) { s.frameRate = 0; }},
        {"no key-frame interval", [](MovieSettings& s) { s.keyframeIntervalSeconds = 0; }},
        {"three channels of sound",
         [](MovieSettings& s) {
             s.audioSampleRate = 48000;
             s.audioChannelCount = 3;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting settings are valid, as the next check confirms, so the single change of
        // each case is what causes the refusal.
        auto s = Settings(1126, 2436);
        EXPECT_EQ(s.Problem(), "");
        c.change(s);
        EXPECT_NE(s.Problem(), "");
        // The constructor itself throws. That it does so before touching the disk is shown by the
        // empty folder at the end.
        EXPECT_THROW(MovieRecorder(s, dir / "x.mp4"), std::invalid_argument);
    }
    // Sound is off unless both the rate and the channel count are given.
    auto s = Settings(64, 64);
    s.audioSampleRate = 0;
    s.audioChannelCount = 0;
    EXPECT_FALSE(s.HasAudio());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(MovieRecorderTest, DefaultNameIsTheLocalTimeInThePersistentDataFolder) {
    {
        engine::testing::ScopedEnv tz("TZ", "UTC");
        // The C library keeps the time zone it read last, so a changed TZ takes effect for certain
        // only after this call.
        tzset();
        // 2026-12-26 09:05:03.042 UTC
        const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1798275903042LL));
        EXPECT_EQ(MovieRecorder::RecordingName(when), "recording_2026_12_26_09_05_03_042");
        // In this notation the number is what has to be added to local time to reach UTC, so -9
        // means nine hours ahead: 09:05 becomes 18:05.
        engine::testing::ScopedEnv tokyo("TZ", "JST-9");
        tzset();
        EXPECT_EQ(MovieRecorder::RecordingName(when), "recording_2026_12_26_18_05_03_042");
    }
    // TZ has its earlier value again here; reading it once more keeps the Tokyo zone from leaking
    // into later tests.
    tzset();

    DataFolders::SetPersistentDataPath(dir.Path());
    const auto path = MovieRecorder::DefaultPath();
    // The data folder is process-wide state and is reset before the checks.
    DataFolders::SetPersistentDataPath(std::nullopt);
    EXPECT_EQ(path.parent_path(), dir.Path());
    // The name depends on the current time, so its shape is checked and not its digits.
    EXPECT_TRUE(std::regex_match(path.filename().string(),
                                 std::regex(R"(recording_\d{4}_\d{2}_\d{2}_\d{2}_\d{2}_\d{2}_\d{3}\.mp4)")))
        << path;
}

TEST_F(MovieRecorderTest, JpegSequenceIsAFolderOfNumberedFrames) {
    const auto folder = dir / "frames";
    {
        JpegSequenceRecorder recorder(48, 32, folder);
        recorder.CommitFrame(SolidRgba(48, 32, {255, 0, 0}), 48, 32, 4, 0);
        recorder.CommitFrame(SolidRgba(48, 32, {0, 0, 255}), 48, 32, 4, 0.1);
        // The folder appears under its name only when the sequence is finished.
        EXPECT_FALSE(std::filesystem::exists(folder));
        EXPECT_EQ(Await(app, recorder.FinishWriting()), folder);
    }
    // Numbering starts at 1, so frame 2 below is the second one committed, the blue one.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::filesystem::path>{"1.jpg", "2.jpg"}));
    const auto second = ImageDecoder::Decode(testing::ReadBytes(JpegSequenceRecorder::FramePath(folder, 2)));
    EXPECT_EQ(second.width, 48);
    EXPECT_EQ(second.height, 32);
    EXPECT_TRUE(Near({second.pixels[0], second.pixels[1], second.pixels[2]}, {0, 0, 255}, 8));

    // Nothing committed, or a frame of another size: nothing is left.
    JpegSequenceRecorder empty(48, 32, dir / "none");
    AwaitFailure(app, empty.FinishWriting());
    JpegSequenceRecorder wrong(48, 32, dir / "wrong");
    wrong.CommitFrame(SolidRgba(48, 32, {1, 1, 1}), 48, 32, 4, 0);
    // Unlike the movie recorder, the sequence does not scale a frame of another size. This one
    // fails the whole recording, including the good frame before it.
    wrong.CommitFrame(SolidRgba(32, 32, {1, 1, 1}), 32, 32, 4, 0);
    AwaitFailure(app, wrong.FinishWriting());
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::filesystem::path>{"frames"}));
}

}  // namespace
}  // namespace engine::media
