/*
 * Runs a PlayableDirector over a two second timeline with an animation, an audio and a marker
 * track, and checks what reaches the bound targets and when. The asset is read from JSON, with a
 * lookup function that turns clip names into clips; the director then finds its targets by track
 * name. Receiver and Audio record their calls for the tests to compare. The fixture owns the clip
 * and the asset, which the director uses through raw pointers.
 */
#include <gtest/gtest.h>

#include "TestRig.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;
using animtest::BoneClip;

namespace {

// Records each marker with the director's time at delivery, which can be later than the marker's
// own time. The entry is added before the callback runs, so a marker whose callback stops the
// director is still listed.
struct Receiver : Component, INotificationReceiver {
    std::vector<std::pair<std::string, double>> got;
    std::function<void(const TimelineMarker&)> onMarker;
    void OnNotify(const PlayableDirector& d, const TimelineMarker& m) override {
        got.emplace_back(m.type, d.Time());
        if (onMarker) onMarker(m);
    }
};

// The offset is written in hundredths of a second, cut to a whole number, and the volume with the
// six decimals of std::to_string, so 0.5 reads "0.500000".
struct Audio : Component, IAudioTrackTarget {
    std::vector<std::string> calls;
    void PlayTimelineClip(const std::string& clip, double offset, float volume) override {
        calls.push_back("play " + clip + " " + std::to_string(static_cast<int>(offset * 100)) + " " +
                        std::to_string(volume));
    }
    void StopTimelineClip() override { calls.push_back("stop"); }
};

// The bend plays from 0.5 to 1.5 s and enters its clip at 0.25; the music plays from 0.2 to 1.2 s.
// Markers A, B and C lie so close that one 0.1 s frame passes them all, while Start and End sit
// exactly on the timeline's two ends.
nlohmann::json Timeline() {
    return {{"duration", 2.0},
            {"tracks",
             {{{"type", "animation"},
               {"name", "Body"},
               {"clips", {{{"clip", "bend"}, {"start", 0.5}, {"duration", 1.0}, {"clipIn", 0.25}}}}},
              {{"type", "audio"},
               {"name", "Music"},
               {"clips", {{{"clip", "Audio/tone.wav"}, {"start", 0.2}, {"duration", 1.0}, {"volume", 0.5}}}}},
              {{"type", "marker"},
               {"name", "Markers"},
               {"markers",
                {{{"time", 0.0}, {"type", "Start"}},
                 {{"time", 0.31}, {"type", "A"}, {"fields", {{"ManagementId", 3}}}},
                 {{"time", 0.32}, {"type", "B"}},
                 {{"time", 0.33}, {"type", "C"}},
                 {{"time", 1.0}, {"type", "D"}},
                 {{"time", 2.0}, {"type", "End"}}}}}}}};
}

class Timelines : public ::testing::Test {
protected:
    engine::testing::HeadlessApp app{0.1};
    // The bend goes from 0 to 90 degrees in one second, so its angle is the clip time times 90.
    std::unique_ptr<AnimationClip> bend =
        BoneClip(HumanBodyBones::Spine, glm::quat(1, 0, 0, 0),
                 glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)), 1.0f);
    std::unique_ptr<TimelineAsset> asset;
    void SetUp() override {
        asset = TimelineAsset::FromJson(
            Timeline(), [&](const std::string& p) { return p == "bend" ? bend.get() : nullptr; });
    }
    // "Body" is left unbound here, so the tests that build no rig also run the director with an
    // animation track that has no target.
    PlayableDirector* MakeDirector(Receiver*& r, Audio*& a) {
        auto* go = GameObject::Create("Director");
        auto* d = go->AddComponent<PlayableDirector>();
        r = go->AddComponent<Receiver>();
        a = go->AddComponent<Audio>();
        d->playableAsset = asset.get();
        d->SetGenericBinding("Markers", r);
        d->SetGenericBinding("Music", a);
        return d;
    }
};

std::vector<std::string> Types(const Receiver& r) {
    std::vector<std::string> t;
    for (auto& [type, time] : r.got) t.push_back(type);
    return t;
}

TEST_F(Timelines, EachMarkerFiresOnceWhetherSteppedOrJumped) {
    const std::vector<std::string> all = {"Start", "A", "B", "C", "D", "End"};
    // The smallest step puts A, B and C in frames of their own or nearly so, while 5.0 passes the
    // whole timeline in a single frame.
    for (double step : {0.01, 0.1, 0.7, 5.0}) {
        app.Clock().SetStep(step);
        // The limit lies above the largest step, so that a frame of 5 s is not cut short.
        Time::SetMaximumDeltaTime(10.0f);
        Receiver* r;
        Audio* a;
        auto* d = MakeDirector(r, a);
        d->Play();
        int stops = 0;
        d->stopped.Subscribe([&](PlayableDirector*) { ++stops; });
        // The frame limit ends the loop if the director never stops; the smallest step needs about
        // 200 frames.
        app.RunUntil([&] { return d->State() == DirectorState::Stopped; }, 1000);
        EXPECT_EQ(Types(*r), all) << "step " << step;
        EXPECT_EQ(stops, 1) << "step " << step;
        app.StepFrames(3);
        EXPECT_EQ(r->got.size(), all.size()) << "nothing more once stopped";
        // The director is removed so that it does not run along with the one of the next step.
        DestroyImmediate(d->GetGameObject());
    }
}

TEST_F(Timelines, MarkersArriveInTheFrameThatPassesThem) {
    Receiver* r;
    Audio* a;
    auto* d = MakeDirector(r, a);
    d->Play();
    app.StepFrames(4);  // 0.1 .. 0.4
    // A frame covers the time after its start up to and including its end, so Start at 0.0 arrives
    // only if the first frame also counts its own beginning.
    ASSERT_EQ(Types(*r), (std::vector<std::string>{"Start", "A", "B", "C"}));
    EXPECT_NEAR(r->got[1].second, 0.4, 1e-6);  // A (0.31) in the frame that reached 0.4
    app.StepFrames(6);                         // to 1.0: D at exactly 1.0 belongs to (0.9, 1.0]
    EXPECT_EQ(r->got.back().first, "D");
    EXPECT_NEAR(r->got.back().second, 1.0, 1e-6);
}

TEST_F(Timelines, HoldKeepsPlayingOnTheLastFrame) {
    Receiver* r;
    Audio* a;
    auto* d = MakeDirector(r, a);
    d->extrapolationMode = DirectorWrapMode::Hold;
    int stops = 0;
    d->stopped.Subscribe([&](PlayableDirector*) { ++stops; });
    d->Play();
    // 40 frames are 4 s, twice the duration. The time stays at 2.0, and End must not fire again in
    // the frames spent there, which leaves six entries.
    app.StepFrames(40);
    EXPECT_EQ(d->State(), DirectorState::Playing);
    EXPECT_DOUBLE_EQ(d->Time(), 2.0);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(Types(*r).back(), "End");
    EXPECT_EQ(r->got.size(), 6u);
    // In Hold mode the director does not end by itself, so this call is what raises the event.
    d->Stop();
    EXPECT_EQ(stops, 1);
    d->Stop();
    EXPECT_EQ(stops, 1) << "stopping a stopped director raises nothing";
}

TEST_F(Timelines, AnimationAndAudioTracksFollowTheTime) {
    auto rig = animtest::MakeRig("Actor");
    Receiver* r;
    Audio* a;
    auto* d = MakeDirector(r, a);
    d->SetGenericBinding("Body", rig.animator);
    d->Play();
    app.StepFrames(3);  // t = 0.3: music started in the frame that reached 0.2, before the animation clip
    ASSERT_EQ(a->calls.size(), 1u);
    // The clip starts at 0.2 and the second frame ends there, so it plays from offset 0.
    EXPECT_EQ(a->calls[0], "play Audio/tone.wav 0 0.500000");
    EXPECT_LT(animtest::Degrees(rig.Bone(HumanBodyBones::Spine)->LocalRotation(), glm::quat(1, 0, 0, 0)),
              0.01f);
    app.StepFrames(7);  // t = 1.0: clip time 0.25 + 0.5 = 0.75 of a 90 degree bend
    // 0.75 of 90 degrees is 67.5.
    EXPECT_NEAR(animtest::Degrees(rig.Bone(HumanBodyBones::Spine)->LocalRotation(), glm::quat(1, 0, 0, 0)),
                67.5f, 0.5f);
    app.StepFrames(3);  // t = 1.3: the music clip ended at 1.2
    EXPECT_EQ(a->calls.back(), "stop");
    // The music was already told to stop when its clip ended, so stopping the director must not
    // send a second stop: the list stays at one play and one stop.
    d->Stop();
    EXPECT_EQ(a->calls.size(), 2u);
}

TEST_F(Timelines, AReceiverMayStopTheDirector) {
    Receiver* r;
    Audio* a;
    auto* d = MakeDirector(r, a);
    // This calls Stop from inside a notification, while the director is still handing out the
    // markers of the frame.
    r->onMarker = [&](const TimelineMarker& m) {
        if (m.type == "B") d->Stop();
    };
    // One step of 5 s passes all six markers, so C, D and End are still waiting when B stops the
    // director, and they must be dropped.
    app.Clock().SetStep(5.0);
    Time::SetMaximumDeltaTime(10.0f);
    d->Play();
    app.StepFrames(1);
    EXPECT_EQ(Types(*r), (std::vector<std::string>{"Start", "A", "B"}));
    EXPECT_EQ(d->State(), DirectorState::Stopped);
    EXPECT_EQ(r->got[1].first, "A");
}

TEST(TimelineAsset, RefusesBadDocuments) {
    auto none = [](const std::string&) -> AnimationClip* { return nullptr; };
    // In order: an unknown track type, a marker before time 0, a clip that the lookup does not
    // find, an audio clip with nothing but its name, marker fields that are a number, and an array
    // in place of the document.
    nlohmann::json bad[] = {
        {{"tracks", {{{"type", "video"}}}}},
        {{"tracks", {{{"type", "marker"}, {"markers", {{{"time", -1}, {"type", "A"}}}}}}}},
        {{"tracks", {{{"type", "animation"}, {"clips", {{{"clip", "missing"}}}}}}}},
        {{"tracks", {{{"type", "audio"}, {"clips", {{{"clip", "a.wav"}}}}}}}},
        {{"tracks", {{{"type", "marker"}, {"markers", {{{"time", 1}, {"type", "A"}, {"fields", 3}}}}}}}},
        nlohmann::json::array(),
    };
    for (auto& j : bad) EXPECT_ANY_THROW(TimelineAsset::FromJson(j, none)) << j.dump();
}

}  // namespace
