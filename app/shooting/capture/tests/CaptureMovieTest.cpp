/*
 * Drives the movie flow through its state graph in the headless scene, from preparing the recorder
 * to deleting the temporary file. Triggers and button presses move the graph, and the outcome is
 * read from the decoded video and sound, the folders on disk, the navigation events and the shared
 * data. A steady tone and the app's stepped clock make length and loudness predictable. Separate
 * tests cover overlapping recordings and recordings that cannot be finished. Prepared must come
 * before Record, because it fills in the recorder that Record uses.
 */
#include <cmath>

#include "app/shooting/capture/MediaPath.h"
#include "app/shooting/capture/MovieGenerator.h"
#include "app/shooting/capture/tests/CaptureFixture.h"
#include "app/shooting/capture/tests/SoundProbe.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/media/CameraInput.h"
#include "engine/media/FullScreenMoviePlayer.h"
#include "engine/media/VideoDecoder.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace capturetest {
namespace {

using nlohmann::json;

// The movie road as the shooting graphs link it.
json MovieRoad() {
    // State 1 prepares the recorder and rests in Idle, and a trigger enters the recording part at
    // 3. State 8 is the hub: save, share and playback come back to it, while close goes through
    // deletion to Closed. A failed stop ends at 20. The idle states are written out by hand
    // because they share one class and need different names.
    return json::array({
        CaptureTest::State(1, "PrepareMovieGenerator", {{"nextState", 2}}),
        {{"id", 2}, {"class", "TestIdle"}, {"name", "Idle"}},
        CaptureTest::State(3, "MovieRecordingStart", {{"nextState", 4}}),
        CaptureTest::State(4, "MovieRecordingEventListener", {{"MovieRecordingChanged", 5}}),
        CaptureTest::State(5, "MovieRecordingStop", {{"nextState", 6}, {"errorToState", 20}}),
        CaptureTest::State(6, "PrepareMoviePreview", {{"nextState", 7}}),
        CaptureTest::State(7, "ShowMovieShootPreview", {{"nextState", 8}}),
        CaptureTest::State(8, "MovieShootPreviewEventListener",
                           {{"MainButtonChanged", 12},
                            {"SaveButtonChanged", 9},
                            {"ShareButtonChanged", 10},
                            {"PlaybackButtonChanged", 11}}),
        CaptureTest::State(9, "SaveMovie", {{"nextState", 8}}),
        CaptureTest::State(10, "ShareMovie", {{"nextState", 8}}),
        CaptureTest::State(11, "PlaybackMovie", {{"nextState", 8}}),
        CaptureTest::State(12, "DeleteTmpMovie", {{"nextState", 13}}),
        {{"id", 13}, {"class", "TestIdle"}, {"name", "Closed"}},
        {{"id", 20}, {"class", "TestIdle"}, {"name", "StopFailed"}},
    });
}

class CaptureMovieTest : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        // Stops here if a real audio device was opened, because the sound checks depend on mixing
        // by the step clock.
        ASSERT_TRUE(engine::AudioSystem::Current().IsSilent());
        // A 440 Hz tone at half scale, playing through the app's mixer all along.
        engine::WavData tone;
        // One second of samples holds exactly 440 cycles, so the end meets the start and the
        // looped tone keeps a constant level without a jump.
        tone.sampleRate = 48000;
        tone.channels = 1;
        tone.samples.resize(48000);
        for (std::size_t i = 0; i < tone.samples.size(); ++i)
            tone.samples[i] =
                0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / 48000.0));
        // The world owns the clip from here on, and the source refers to it through a Ref.
        auto* clip = static_cast<engine::AudioClip*>(
            app.GetWorld().AdoptAsset(std::make_unique<engine::AudioClip>(std::move(tone))));
        auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source->clip = engine::Ref<engine::AudioClip>(clip);
        source->loop = true;
        source->Play();
    }

    // Up to the idle state, with the recorder on the app's stepped clock.
    engine::StateMachine* Prepared() {
        // The triggers enter the graph by state id: "record" at MovieRecordingStart and
        // "deleteAgain" at DeleteTmpMovie.
        auto* m = Machine(MovieRoad(), {{"record", 3}, {"deleteAgain", 12}});
        EXPECT_TRUE(RunUntilState(m, "Idle"));
        // Read only once Idle is reached, since the state before it is the one that prepares the
        // generator.
        recorder = mirova::CameraDataProvider::Instance().movieGenerator.Get();
        EXPECT_NE(recorder, nullptr);
        // With frame time in place of wall time, the movie's length follows the number of steps
        // and not the speed of the machine.
        if (recorder) recorder->SetClock(engine::media::CameraInput::FrameClock());
        return m;
    }

    // Records about `frames` frames and stops with the record button.
    void Record(engine::StateMachine* m, int frames) {
        m->SendTrigger("record");
        // A failed ASSERT returns from Record only, not from the test that called it, so callers
        // check the resulting state themselves.
        ASSERT_TRUE(RunUntilState(m, "MovieRecordingEventListener"));
        EXPECT_TRUE(recorder->IsRecording());
        // The wait above may already have recorded a frame or so, which is why checks on the frame
        // count allow a difference of 2.
        app.StepFrames(frames);
        shootMenu->PushMovieRecordingButton();
    }

    mirova::MovieGenerator* recorder = nullptr;
};

TEST_F(CaptureMovieTest, AMovieOfBothCamerasWithTheAppsSoundIsPreviewedSavedSharedAndDeleted) {
    // An odd width is raised to the next even one.
    characterCamera->SetRect({0, 0, 33.0f / kWidth, 1});
    // Confirms that the rect really gives an odd width, or the 34 expected from the decoder would
    // prove nothing about rounding.
    ASSERT_EQ(characterCamera->PixelWidth(), 33);
    auto* m = Prepared();
    ASSERT_NE(recorder, nullptr);
    EXPECT_FALSE(recorder->IsRecording());
    Record(m, 30);
    ASSERT_TRUE(RunUntilState(m, "MovieShootPreviewEventListener"));

    auto& data = mirova::CameraDataProvider::Instance();
    ASSERT_TRUE(data.moviePath);
    const std::filesystem::path movie = data.moviePath->GetRecordingPath();
    // The recording lives in the data folder until the user saves it; only then does a copy appear
    // in the gallery's folder.
    EXPECT_EQ(movie.parent_path(), dir / "data");
    EXPECT_EQ(movie.filename().string().rfind("recording_", 0), 0u);
    EXPECT_EQ(movie.extension(), ".mp4");
    ASSERT_TRUE(std::filesystem::is_regular_file(movie));
    // Played once full screen as soon as it was finished.
    EXPECT_NE(engine::GameObject::FindObjectOfType<engine::media::FullScreenMoviePlayer>(), nullptr);

    engine::media::VideoDecoder decoder(movie);
    EXPECT_EQ(decoder.Width(), 34);
    EXPECT_EQ(decoder.Height(), kHeight);
    engine::media::VideoDecoder::Frame frame;
    ASSERT_TRUE(decoder.ReadFrame(frame));
    auto pixel = [&](int x, int y) {
        // Four bytes per pixel and 34 pixels per row without padding: pixel (5, 48) starts at (48
        // * 34 + 5) * 4 = 6548.
        const std::size_t i = (static_cast<std::size_t>(y) * 34 + x) * 4;
        return std::array<int, 3>{frame.pixels[i], frame.pixels[i + 1], frame.pixels[i + 2]};
    };
    // The character camera's half over the main camera's picture; the UI is not in movies.
    EXPECT_LT(pixel(5, 48)[0], 40);
    // The bounds are loose because lossy encoding moves colours away from a pure 0 or 255.
    EXPECT_GT(pixel(5, 48)[1], 200);
    // The camera's rect applies within the movie as well: 33/64 of 34 columns is about 17.5, so x
    // = 5 lies in the green part and x = 30 in the red one.
    EXPECT_GT(pixel(30, 48)[0], 200);
    EXPECT_LT(pixel(30, 48)[2], 40);
    // Starts at 1 for the frame already read for the pixel checks.
    int frames = 1;
    while (decoder.ReadFrame(frame)) ++frames;
    EXPECT_NEAR(frames, 30, 2);

    const SoundProbe sound = ProbeSound(movie);
    ASSERT_TRUE(sound.hasAudio);
    EXPECT_EQ(sound.sampleRate, 48000);
    EXPECT_EQ(sound.channels, 2);
    // 30 frames of 1/30 second make 1.0 second. The division uses the rate alone, so samples has
    // to be a count per channel.
    EXPECT_NEAR(static_cast<double>(sound.samples) / sound.sampleRate, 1.0, 0.15);
    // A sine of amplitude 0.5 has an RMS of about 0.354, so values from about 0.27 to 0.43 pass.
    EXPECT_NEAR(sound.rms, 0.5 / std::sqrt(2.0), 0.08);  // the tone's level, not silence

    // The preview shows the movie's first picture (no grab was handed to it).
    ASSERT_NE(moviePanel->previewImage->GetSprite(), nullptr);
    EXPECT_EQ(moviePanel->previewImage->GetSprite()->GetTexture()->Width(), 34);
    EXPECT_EQ(navigator->events, (std::vector<std::string>{"ChangedVideoRecording", "MovieShootPreview"}));

    moviePanel->PushSaveButton();
    // The saved event is awaited before the state, because the listener is also the state the
    // press started from and its name alone does not show that the save is done.
    ASSERT_TRUE(app.RunUntilRealtime([&] { return navigator->events.back() == "MovieSaved"; },
                                     std::chrono::seconds(20)));
    ASSERT_TRUE(RunUntilState(m, "MovieShootPreviewEventListener"));
    const auto saved = FilesIn(dir / "Videos");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename(), movie.filename());
    // Equal sizes rule out a copy that was cut short under the right name.
    EXPECT_EQ(std::filesystem::file_size(saved[0]), std::filesystem::file_size(movie));
    EXPECT_TRUE(std::filesystem::exists(movie));  // the recording stays until it is deleted

    moviePanel->PushShareButton();
    ASSERT_TRUE(RunUntilState(m, "MovieShootPreviewEventListener"));
    // What is shared is the recording itself, not the copy in the gallery folder.
    EXPECT_EQ(SharedPath(), movie.string());
    EXPECT_EQ(engine::Clipboard::GetText(), "#ミロヴァ #テストちゃん");

    // Playback opens the full-screen player again.
    for (auto* player : engine::GameObject::FindObjectsOfType<engine::media::FullScreenMoviePlayer>(true))
        player->Close();
    // Gives the close a frame to take effect, so the count after playback sees only the newly
    // opened player.
    app.StepFrames(1);
    ASSERT_EQ(engine::GameObject::FindObjectOfType<engine::media::FullScreenMoviePlayer>(true), nullptr);
    moviePanel->PushPlaybackButton();
    ASSERT_TRUE(RunUntilState(m, "MovieShootPreviewEventListener"));
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<engine::media::FullScreenMoviePlayer>(true).size(), 1u);

    moviePanel->PushCloseButton();
    ASSERT_TRUE(RunUntilState(m, "Closed"));
    EXPECT_FALSE(std::filesystem::exists(movie));
    // Closing the preview removes the temporary recording but leaves the saved copy alone.
    EXPECT_EQ(FilesIn(dir / "Videos").size(), 1u);
    // Deleting again finds nothing and fails nothing.
    m->SendTrigger("deleteAgain");
    app.StepFrames(3);
    EXPECT_EQ(m->CurrentStateName(), "Closed");
    EXPECT_EQ(app.Logs().Count(engine::LogLevel::Error, ""), 0);
}

TEST_F(CaptureMovieTest, ARecordingStartedWhileTheLastOneIsFinishingGetsItsOwnFile) {
    Prepared();
    ASSERT_NE(recorder, nullptr);
    // Keeps finished recordings from opening the full-screen player, which the last check expects
    // to be absent.
    recorder->SetPlaybackOnFinish(false);
    // Each stop's result step sees its own file, in whichever order the files are finished.
    std::vector<std::string> finished(2);
    int reported = 0;
    recorder->StartRecording();
    app.StepFrames(10);
    recorder->StopRecording([&] {
        // Copied inside the callback, because later the recorder may already answer with the other
        // recording's path.
        finished[0] = recorder->GetMoviePath();
        ++reported;
    });
    recorder->StartRecording();  // at once, before the first file is done
    EXPECT_TRUE(recorder->IsRecording());
    app.StepFrames(20);
    recorder->StopRecording([&] {
        finished[1] = recorder->GetMoviePath();
        ++reported;
    });
    ASSERT_TRUE(app.RunUntilRealtime([&] { return reported == 2; }, std::chrono::seconds(30)));
    EXPECT_FALSE(recorder->IsFinishing());
    ASSERT_NE(finished[0], finished[1]);
    int frames[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        ASSERT_FALSE(finished[i].empty());
        engine::media::VideoDecoder decoder(finished[i]);
        engine::media::VideoDecoder::Frame frame;
        while (decoder.ReadFrame(frame)) ++frames[i];
    }
    // The two lengths lie further apart than the tolerance, so swapped or merged recordings would
    // fail here.
    EXPECT_NEAR(frames[0], 10, 2);
    EXPECT_NEAR(frames[1], 20, 2);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<engine::media::FullScreenMoviePlayer>(), nullptr);
}

// A recording that cannot be finished ends the road at errorToState with the
// common error, keeps no movie path and leaves no file.
struct StopFailure {
    // Becomes part of the test's name, so it must be unique within the suite and use only letters,
    // digits and underscores.
    const char* name;
    // Brings the failure about. A returned limit has to be held for as long as the failure should
    // last; null means there is nothing to hold.
    std::function<std::unique_ptr<ScopedFileSizeLimit>(CaptureMovieTest&, const std::filesystem::path&)>
        arrange;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const StopFailure& c, std::ostream* os) {
    *os << c.name;
}

class MovieStopFailureTest : public CaptureMovieTest, public ::testing::WithParamInterface<StopFailure> {
public:
    // Storing the result keeps a file size limit in force after the call, until Release or the end
    // of the fixture.
    void Arrange() { limit_ = GetParam().arrange(*this, dir.Path()); }
    void Release() { limit_.reset(); }
    TestViewport* Viewport() { return viewport; }

private:
    std::unique_ptr<ScopedFileSizeLimit> limit_;
};

TEST_P(MovieStopFailureTest, TheFlowGoesOnWithTheCommonErrorAndNothingHalfWritten) {
    // Comes before Prepared, so the obstacle is already there when the generator is prepared and
    // the recording starts.
    Arrange();
    auto* m = Prepared();
    ASSERT_NE(recorder, nullptr);
    // Record still expects IsRecording to be true, in every case: the failure has to surface at
    // the stop, not at the start.
    Record(m, 20);
    ASSERT_TRUE(RunUntilState(m, "StopFailed"));
    // Lifts a size limit as soon as the road has ended, so it does not hamper the checks that
    // follow.
    Release();
    EXPECT_FALSE(mirova::CameraDataProvider::Instance().moviePath);
    EXPECT_FALSE(recorder->IsFinishing());
    EXPECT_EQ(recorder->GetMoviePath(), "");
    EXPECT_EQ(mirova::CommonDataProvider::Instance()
                  .ErrorMessageQueue()
                  .DequeueOrDefaultErrorMessage()
                  .GetErrorCode(),
              mirova::ErrorCode::Unknown);
    std::error_code ec;
    // Passed over when the folder was never made or when the case put a plain file in its place.
    if (std::filesystem::is_directory(dir / "data", ec)) {
        EXPECT_TRUE(FilesIn(dir / "data").empty());
    }
    EXPECT_EQ(engine::GameObject::FindObjectOfType<engine::media::FullScreenMoviePlayer>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovieStopFailureTest,
    ::testing::Values(StopFailure{"FolderCannotBeMade",
                                  [](CaptureMovieTest&, const std::filesystem::path& dir) {
                                      // A plain file occupies the path of the data folder, so no
                                      // folder can be created there.
                                      std::ofstream(dir / "data") << "not a folder";
                                      return std::unique_ptr<ScopedFileSizeLimit>();
                                  }},
                      StopFailure{"DiskFull",
                                  [](CaptureMovieTest&, const std::filesystem::path&) {
                                      // Too small for the 20-frame movie, so the writer starts
                                      // normally and runs into the limit partway.
                                      return std::make_unique<ScopedFileSizeLimit>(4096);
                                  }},
                      StopFailure{"NoCamera",
                                  [](CaptureMovieTest& test, const std::filesystem::path&) {
                                      // The cast holds because Arrange passes its own
                                      // MovieStopFailureTest object. The empty Ref then makes the
                                      // viewport's GetCamera return null.
                                      static_cast<MovieStopFailureTest&>(test).Viewport()->camera =
                                          engine::Ref<engine::Camera>();
                                      return std::unique_ptr<ScopedFileSizeLimit>();
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace capturetest
