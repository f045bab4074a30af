/*
 * Runs whole performances through SpecialPlayer and checks their start, their markers and the ways
 * they end. Most cases start the sample performance, move the time forward with RunTo and then
 * look at the props, faces, audio source and number of marker calls. The class counts stop
 * notifications and records whether the performance object still existed at each one. Other cases
 * cover missing templates, the destruction of the character, a different displayed character and a
 * timeline written by the test itself.
 */
#include <gtest/gtest.h>

#include "SpecialTestFixture.h"
#include "app/characters/props/PropObject.h"
#include "app/characters/props/SharedRandom.h"
#include "app/characters/special/SpecialAudioTrackTarget.h"
#include "engine/anim/PlayableDirector.h"

using namespace mirova;
using specialtest::Performer;
using specialtest::SpecialFixture;

namespace {

const char* kPerformance = "Special/Performance_40001";
// These must match the marker type names, since the number of calls is looked up by them.
const char* kMarkers[] = {"CreateProp", "SetFacial", "SetBoolInPropAnimation", "SetIntInPropAnimation",
                          "SetRandomIntWithRatioInPropAnimation", "DeleteProp"};

class SpecialPlayerTest : public SpecialFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the subscription below needs the player.
        SpecialFixture::SetUp();
        player->OnStopTimeLineChanged().Subscribe([this](const engine::Unit&) {
            ++stops;
            // Taken inside the notification: afterwards the object is gone, and the order of
            // stream and destruction could no longer be seen.
            instanceAtStop.push_back(player->GetSpecialInstance() != nullptr);
        });
    }
    int stops = 0;
    std::vector<bool> instanceAtStop;
};

// The sample performance plays on the character with its music at the stored
// volume; every marker fires once at its time; at its end the player stops
// (stream first, while the object still exists), empties its asset and has
// left no prop, and nothing fires afterwards.
TEST_F(SpecialPlayerTest, APerformancePlaysItsMarkersOnceAndEndsCleanly) {
    // Stored before the start, because the player applies the volume while it sets up the
    // performance.
    CommonDataProvider::Instance().PrefsDataProvider().SoundPreference().SoundAndVoiceVolume().SetValue(0.4f);
    SharedRandom::InitState(3);
    std::vector<int> played;
    // Subscribed before the start, so the list opens with the empty asset's -1 and then gets
    // 40001.
    player->GetReactiveProperty().Subscribe([&](const AssetPtr& a) { played.push_back(a->GetItemId()); });
    Play(Special(kPerformance));
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->GetSpecialParam().GetAssetPath(), kPerformance);
    EXPECT_EQ(played, (std::vector<int>{-1, 40001}));
    engine::PlayableDirector* director = player->GetDirector();
    ASSERT_NE(director, nullptr);
    // Checks each output against the target for its track type: the model's animator, the marker
    // receiver or the audio target.
    for (const auto& o : director->Outputs()) {
        engine::Object* bound = director->GetGenericBinding(o.track);
        if (o.type == engine::TimelineTrackType::Animation) {
            EXPECT_EQ(bound, performer->animator.Get());
        } else if (o.type == engine::TimelineTrackType::Marker) {
            EXPECT_EQ(bound, receiver);
        } else {
            EXPECT_NE(dynamic_cast<SpecialAudioTrackTarget*>(bound), nullptr);
        }
    }
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.4f) << "the stored volume is applied when the performance starts";

    // Stops just past the marker at 0.5 s, so the prop exists and the music is running.
    RunTo(0.6);
    ASSERT_NE(source->clip.Get(), nullptr);
    EXPECT_EQ(source->clip->Name(), "Performance_40001_Music");
    EXPECT_TRUE(source->IsPlaying()) << "the music plays through the app's audio source";
    PropObject* stick = manager->GetProp(1);
    ASSERT_NE(stick, nullptr) << "the light stick is shown at 0.5 s";
    EXPECT_EQ(stick->GetTransform()->Parent(), Bone(performer, engine::HumanBodyBones::RightHand));
    RunTo(3.1);
    EXPECT_EQ(performer->faces, (std::vector<int>{2}));
    EXPECT_TRUE(stick->GetAnimator()->GetBool("Lit"));
    EXPECT_EQ(stick->GetAnimator()->GetInteger("Color"), 2);
    RunTo(5.1);
    // The weighted marker may pick 1 or 2, and either is accepted, so the test does not rest on
    // the exact random sequence.
    int color = stick->GetAnimator()->GetInteger("Color");
    EXPECT_TRUE(color == 1 || color == 2) << color;
    RunTo(7.6);
    EXPECT_EQ(manager->GetProp(1), nullptr) << "deleted at 7.5 s";
    EXPECT_EQ(stops, 0);

    ASSERT_TRUE(app.RunUntil([&] { return !player->IsPlaying(); }, 60));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(instanceAtStop, std::vector<bool>{true});
    EXPECT_TRUE(player->GetReactiveProperty().Value()->IsEmpty());
    EXPECT_EQ(played.back(), -1);
    // The sample has two face markers, 2 and later 6, which is why SetFacial is expected twice in
    // the counts below.
    EXPECT_EQ(performer->faces, (std::vector<int>{2, 6}));
    for (const char* kind : kMarkers)
        EXPECT_EQ(Called(kind), std::string(kind) == "SetFacial" ? 2 : 1) << kind;
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<engine::PlayableDirector>().size(), 0u);
    EXPECT_FALSE(source->IsPlaying());
    // Further frames after the end would reveal a marker fired by a leftover director.
    app.StepFrames(120);
    for (const char* kind : kMarkers)
        EXPECT_EQ(Called(kind), std::string(kind) == "SetFacial" ? 2 : 1) << kind << " fired after the end";
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(loadCompletedCalls, 0) << "the load-completed action of a performance is never called";
}

// Stopped midway, the performance object goes at once: no marker of the same
// frame or later fires, its music stops, and the playing asset stays until Reset.
TEST_F(SpecialPlayerTest, StoppingMidwayEndsTheMarkersAtOnce) {
    Play(Special(kPerformance));
    RunTo(2.98);  // the next frame would pass the marker at 3 s
    // Makes sure that the marker at 3 s is still ahead; otherwise the zero count below would prove
    // nothing.
    ASSERT_LT(player->GetDirector()->Time(), 3.0);
    // Held as a Ref, so the test can later ask whether the prop still exists without touching a
    // destroyed object.
    engine::Ref<PropObject> stick = manager->GetProp(1);
    ASSERT_TRUE(stick);
    player->StopTimeLine();
    EXPECT_EQ(manager->GetProp(1), nullptr) << "the character's stop handler cleared the props";
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(instanceAtStop, std::vector<bool>{true});
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetDirector(), nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(player->GetReactiveProperty().Value()->GetItemId(), 40001) << "StopTimeLine alone keeps the asset";
    app.StepFrames(400);
    EXPECT_FALSE(stick) << "the prop is gone from the scene";
    EXPECT_EQ(Called("SetIntInPropAnimation"), 0);
    EXPECT_EQ(Called("DeleteProp"), 0);
    EXPECT_EQ(stops, 1);
    // The asset is still 40001 after StopTimeLine, so Reset passes its guard and the stop stream
    // fires a second time, now with no object.
    player->Reset();
    EXPECT_EQ(stops, 2);
    EXPECT_TRUE(player->GetReactiveProperty().Value()->IsEmpty());
}

// The character finds the player by its contract, and the app makes it by name.
TEST_F(SpecialPlayerTest, TheCharacterReachesThePlayerByItsContract) {
    EXPECT_EQ(performer->GetGameObject()->GetComponent<ISpecialPlayer>(), player);
    auto made = engine::ComponentRegistry::Create("SpecialPlayer");
    EXPECT_NE(dynamic_cast<ISpecialPlayer*>(made.get()), nullptr);
    ISpecialPlayer* contract = player;
    // A null action is fine here, because the player does not call it.
    contract->PlayByCharacterAsset(PlayerObtainedCharacterAssetForListView::InstanceByAsset(Special(kPerformance)),
                                   nullptr);
    EXPECT_TRUE(contract->IsPlaying());
    EXPECT_EQ(contract->GetReactiveProperty().Value()->GetItemId(), 40001);
    contract->Reset();
    EXPECT_FALSE(contract->IsPlaying());
    EXPECT_EQ(stops, 1);
}

TEST_F(SpecialPlayerTest, ResetWithNothingPlayingDoesNothing) {
    // The three resets expect 0, 1 and again 1 stops: only the one with a playing asset raises the
    // stream.
    player->Reset();
    EXPECT_EQ(stops, 0);
    Play(Special(kPerformance));
    player->Reset();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(player->IsPlaying());
    player->Reset();
    EXPECT_EQ(stops, 1) << "a second reset finds the empty asset";
}

// A second performance ends the first one first, so one object plays.
TEST_F(SpecialPlayerTest, ANewPerformanceEndsTheRunningOne) {
    Play(Special(kPerformance));
    RunTo(1.0);
    engine::GameObject* first = player->GetSpecialInstance();
    // Same template under another id, so the two runs can be told apart by the playing asset.
    Play(Special(kPerformance, 40002));
    // This stop comes from the start of the second performance; the one counted further down comes
    // from its end.
    EXPECT_EQ(stops, 1);
    EXPECT_NE(player->GetSpecialInstance(), first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<engine::PlayableDirector>().size(), 1u);
    EXPECT_EQ(player->GetReactiveProperty().Value()->GetItemId(), 40002);
    ASSERT_TRUE(app.RunUntil([&] { return !player->IsPlaying(); }, 700));
    EXPECT_EQ(stops, 2);
    // The delete marker sits at 7.5 s and the first run ended at about 1 s, so a single call
    // belongs to the second run.
    EXPECT_EQ(Called("DeleteProp"), 1) << "only the second performance reached its end";
}

TEST_F(SpecialPlayerTest, AMissingTemplatePlaysNothing) {
    // A path with no template, one that leads out of the resources and an empty one must all end
    // the same way: no object and the empty asset.
    for (const char* path : {"Special/NoSuchPerformance", "../outside", ""}) {
        Play(Special(path));
        EXPECT_FALSE(player->IsPlaying()) << path;
        EXPECT_TRUE(player->GetReactiveProperty().Value()->IsEmpty()) << path;
    }
    EXPECT_TRUE(app.Logs().Contains("no performance template"));
    EXPECT_EQ(stops, 0);
}

// The character going away takes its performance with it.
TEST_F(SpecialPlayerTest, DestroyingTheCharacterEndsItsPerformance) {
    Play(Special(kPerformance));
    RunTo(0.6);
    // No stop is asked for here. The player's OnDestroy alone has to remove the performance
    // object.
    engine::DestroyImmediate(performer->GetGameObject());
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<engine::PlayableDirector>().size(), 0u);
    app.StepFrames(300);
    // At 0.6 s the first face marker was still ahead, so any call would come from a performance
    // that outlived its character.
    EXPECT_EQ(Called("SetFacial"), 0);
    EXPECT_FALSE(source->IsPlaying());
}

// The face marker acts on the displayed character, not on the performing one.
TEST_F(SpecialPlayerTest, FaceMarkersGoToTheDisplayedCharacter) {
    auto* shown = MakeCharacter<Performer>("Shown");
    // From here on the displayed character and the one that performs differ, which separates the
    // two possible targets of a face marker.
    display->shown = shown;
    Play(Special(kPerformance));
    RunTo(1.1);
    EXPECT_EQ(shown->faces, (std::vector<int>{2}));
    EXPECT_TRUE(performer->faces.empty());
}

// Two animation tracks both drive the character's model.
TEST_F(SpecialPlayerTest, EveryAnimationTrackIsBoundToTheCharacter) {
    // Makes the files written below loadable by resource path.
    engine::Resources::AddRoot(temp.Path());
    std::filesystem::create_directories(temp / "Special");
    std::ofstream(temp / "Special" / "TwoTracks.timeline.json") << R"({"duration": 2, "tracks": [
        {"type": "animation", "name": "Body", "clips": [{"clip": "Special/Performance_40001_Dance1.vrma", "start": 0, "duration": 2}]},
        {"type": "animation", "name": "Extra", "clips": [{"clip": "Special/Performance_40001_Dance2.vrma", "start": 0, "duration": 2}]}]})";
    // The template's director refers to the timeline written above, so both files are needed
    // before Play.
    std::ofstream(temp / "Special" / "TwoTracks.json") << R"({"name": "TwoTracks", "components": [
        {"type": "PlayableDirector", "fields": {"playableAsset": {"resource": "Special/TwoTracks.timeline"}, "extrapolationMode": 2}}]})";
    Play(Special("Special/TwoTracks"));
    ASSERT_TRUE(player->IsPlaying());
    // The timeline has just two animation tracks, so a count of 2 means that neither was left
    // unbound.
    int bound = 0;
    for (const auto& o : player->GetDirector()->Outputs())
        if (player->GetDirector()->GetGenericBinding(o.track) == performer->animator.Get()) ++bound;
    EXPECT_EQ(bound, 2);
}

}  // namespace
