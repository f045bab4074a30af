/*
 * Checks how timeline markers are read and what they do once they reach the receiver. The first
 * tests call TimelineMakerReader directly and look at names, defaults, list order and bad fields.
 * The MarkerTest cases send hand-made markers to the fixture's receiver without running a
 * timeline, then look at the props, the performer's faces, the log and the shared random sequence.
 * The last case invokes the single receivers directly with a missing or foreign marker.
 */
#include <gtest/gtest.h>

#include "SpecialTestFixture.h"
#include "app/characters/props/CreateProp.h"
#include "app/characters/props/PropObject.h"
#include "app/characters/props/SharedRandom.h"
#include "app/characters/special/DeletePropMakerReceiver.h"
#include "app/characters/special/SetBoolInPropAnimationMakerReceiver.h"
#include "app/characters/special/SetFacialMakerReceiver.h"
#include "app/characters/special/SetFacialMarker.h"
#include "app/characters/special/SetIntInPropAnimationMakerReceiver.h"
#include "app/characters/special/SetRandomIntWithRatioInPropAnimationMakerReceiver.h"
#include "app/characters/special/SetRandomIntWithRatioInPropAnimationMarker.h"
#include "app/characters/special/ShowPropMakerReceiver.h"
#include "app/characters/special/ShowPropMarker.h"
#include "app/characters/special/TimelineMakerReader.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/SceneManager.h"

using namespace mirova;
using specialtest::SpecialFixture;

namespace {

// Sets only type, fields and remark; the time keeps its default, as these tests do not depend on
// it.
engine::TimelineMarker Marker(const std::string& type, nlohmann::json fields, std::string remark = "") {
    engine::TimelineMarker m;
    m.type = type;
    m.fields = std::move(fields);
    m.remark = std::move(remark);
    return m;
}

TEST(TimelineMakerReader, EachTypeNameMakesItsMarker) {
    struct Kind {
        std::string name;
        EMakerType type;
        int number;
    };
    // The numbers are checked besides the names, so reordering EMakerType fails here even when
    // each name still finds its kind.
    const std::vector<Kind> kinds = {
        {"CreateProp", EMakerType::CreateProp, 0},
        {"DeleteProp", EMakerType::DeleteProp, 1},
        {"SetBoolInPropAnimation", EMakerType::SetBoolInPropAnimation, 2},
        {"SetIntInPropAnimation", EMakerType::SetIntInPropAnimation, 3},
        {"SetFacial", EMakerType::SetFacial, 4},
        {"SetRandomIntWithRatioInPropAnimation", EMakerType::SetRandomIntWithRatioInPropAnimation, 5},
    };
    for (const auto& [name, type, number] : kinds) {
        // The id 7 differs from the default 0, so the check below proves that the common fields
        // are read for each kind.
        auto m = TimelineMakerReader::Read(Marker(name, {{"ManagementId", 7}}));
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->GetMakerType(), type) << name;
        EXPECT_EQ(m->GetManagementId(), 7) << name;
        EXPECT_EQ(MakerTypeName(type), name);
        EXPECT_EQ(static_cast<int>(type), number) << name;
    }
    EXPECT_EQ(ShowPropMarker::GetNotificationId(), "CreateProp");
    EXPECT_EQ(TimelineMakerReader::Read(Marker("Signal", {})), nullptr) << "not a performance marker";
}

TEST(TimelineMakerReader, ShowMarkerFieldsAndDefaults) {
    // The values given here differ from the defaults, so a field that is not read shows up as a
    // mismatch.
    auto full = std::dynamic_pointer_cast<ShowPropMarker>(TimelineMakerReader::Read(
        Marker("CreateProp", {{"ManagementId", 1},
                              {"PropName", "Lightstick"},
                              {"FollowBone", 18},
                              {"Position", {0.1, 0.2, 0.3}},
                              {"Rotate", {0, 0, 90}},
                              {"Scale", {2, 2, 2}},
                              {"FollowCharacterRoot", true},
                              {"Remark", "note"}})));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetPropName(), "Lightstick");
    EXPECT_EQ(full->GetFollowBone(), 18);
    EXPECT_EQ(full->GetPosition(), glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(full->GetRotation(), glm::vec3(0, 0, 90));
    EXPECT_EQ(full->GetScale(), glm::vec3(2));
    EXPECT_TRUE(full->IsFollowCharacterRoot());
    EXPECT_EQ(full->Remark, "note");
    // Carries the marker on into the data a prop is made from, to see that id, rotation and the
    // root flag arrive there.
    PropData data = PropData::InstanceByShowPropMarker(*full);
    EXPECT_EQ(data.ManagementId(), 1);
    EXPECT_EQ(data.Rotation(), glm::vec3(0, 0, 90));
    EXPECT_TRUE(data.IsFollowCharacterRoot());

    // An empty object leaves every field to its default, and the remark then comes from the marker
    // itself instead of the fields.
    auto bare = std::dynamic_pointer_cast<ShowPropMarker>(
        TimelineMakerReader::Read(Marker("CreateProp", nlohmann::json::object(), "from the track")));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetManagementId(), 0);
    EXPECT_EQ(bare->GetFollowBone(), 0);
    EXPECT_EQ(bare->GetPosition(), glm::vec3(0));
    EXPECT_EQ(bare->GetScale(), glm::vec3(1)) << "an unset scale is 1, 1, 1";
    EXPECT_FALSE(bare->IsFollowCharacterRoot());
    EXPECT_EQ(bare->Remark, "from the track");
    auto face = std::dynamic_pointer_cast<SetFacialMarker>(TimelineMakerReader::Read(Marker("SetFacial", nlohmann::json::object())));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetEnumFaceType(), 1) << "the default face";
}

TEST(TimelineMakerReader, WeightedValuesKeepTheirOrder) {
    // Value 3 stands before value 1, so a list sorted by value would fail the checks below.
    auto m = std::dynamic_pointer_cast<SetRandomIntWithRatioInPropAnimationMarker>(TimelineMakerReader::Read(
        Marker("SetRandomIntWithRatioInPropAnimation",
               {{"key", "Color"}, {"values", {{{"value", 3}, {"ratio", 1}}, {{"value", 1}, {"ratio", 4}}}}})));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetKey(), "Color");
    auto list = m->MakeValueWithRatioList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Value(), 3);
    EXPECT_EQ(list[0].Ratio(), 1);
    EXPECT_EQ(list[1].Value(), 1);
    EXPECT_EQ(list[1].Ratio(), 4);
}

TEST(TimelineMakerReader, MarkersWithBadFieldsAreDropped) {
    // Needed for its log, where the warnings are counted at the end.
    engine::testing::HeadlessApp app;
    // One wrong field per marker: text for a number, two coordinates instead of three, text for a
    // number again, a number for a list, and a list for the id.
    const std::vector<engine::TimelineMarker> bad = {
        Marker("CreateProp", {{"FollowBone", "hand"}}),
        Marker("CreateProp", {{"Position", {1, 2}}}),
        Marker("SetIntInPropAnimation", {{"value", "two"}}),
        Marker("SetRandomIntWithRatioInPropAnimation", {{"values", 3}}),
        Marker("DeleteProp", {{"ManagementId", {1}}}),
    };
    for (const auto& m : bad) EXPECT_EQ(TimelineMakerReader::Read(m), nullptr) << m.fields.dump();
    // Exactly one warning per marker: five entries must give five.
    EXPECT_EQ(app.Logs().Count(engine::LogLevel::Warning, "cannot be read"), static_cast<int>(bad.size()));
}

class MarkerTest : public SpecialFixture {
public:
    // Calls the receiver the way a director would, so an effect can be checked right after the
    // call without stepping frames.
    void Notify(const std::string& type, nlohmann::json fields) {
        receiver->OnNotify(*origin, Marker(type, std::move(fields)));
    }
    // OnNotify takes a director by reference but does not use it, so an empty one will do.
    engine::PlayableDirector* origin =
        engine::GameObject::Create("Origin")->AddComponent<engine::PlayableDirector>();
};

// Through the receiver: a prop is shown, animated, drawn for, and deleted;
// markers for a prop that is not shown do nothing.
TEST_F(MarkerTest, TheReceiverTurnsMarkersIntoActions) {
    Notify("CreateProp", {{"ManagementId", 3}, {"PropName", "Lightstick"}, {"FollowBone", 10}});
    EXPECT_TRUE(app.Logs().Contains("Call Receiver : CreateProp"));
    PropObject* prop = manager->GetProp(3);
    ASSERT_NE(prop, nullptr);
    // FollowBone 10 has to end at the head bone.
    EXPECT_EQ(prop->GetTransform()->Parent(), Bone(performer, engine::HumanBodyBones::Head));
    Notify("SetBoolInPropAnimation", {{"ManagementId", 3}, {"key", "Lit"}, {"value", true}});
    Notify("SetIntInPropAnimation", {{"ManagementId", 3}, {"key", "Color"}, {"value", 4}});
    EXPECT_TRUE(prop->GetAnimator()->GetBool("Lit"));
    EXPECT_EQ(prop->GetAnimator()->GetInteger("Color"), 4);
    // With a single entry in the list the draw can only give 9, so the check needs no seed.
    Notify("SetRandomIntWithRatioInPropAnimation",
           {{"ManagementId", 3}, {"key", "Color"}, {"values", {{{"value", 9}, {"ratio", 2}}}}});
    EXPECT_EQ(prop->GetAnimator()->GetInteger("Color"), 9);
    // Id 4 was not shown. The prop with id 3 must keep its 9 instead of taking the 1.
    Notify("SetIntInPropAnimation", {{"ManagementId", 4}, {"key", "Color"}, {"value", 1}});
    EXPECT_EQ(prop->GetAnimator()->GetInteger("Color"), 9) << "another id reaches no prop";
    // A face marker needs no ManagementId, as it acts on a character and not on a prop.
    Notify("SetFacial", {{"Face", 5}});
    EXPECT_EQ(performer->faces, (std::vector<int>{5}));
    Notify("DeleteProp", {{"ManagementId", 3}});
    EXPECT_EQ(app.Logs().Count(engine::LogLevel::Info, "Call Receiver : DeleteProp"), 1);
    EXPECT_EQ(manager->GetProp(3), nullptr);
    Notify("DeleteProp", {{"ManagementId", 3}});  // nothing left to delete
    Notify("Signal", {{"ManagementId", 3}});      // not a performance marker: ignored, not logged
    EXPECT_FALSE(app.Logs().Contains("Call Receiver : Signal"));
}

// A weighted marker for a prop that is not shown draws no random number.
TEST_F(MarkerTest, AWeightedMarkerWithoutItsPropDrawsNothing) {
    // Seeds the generator, optionally sends the marker, then returns the next number. Had the
    // marker drawn one, the run with it would be a step further in the sequence and return a
    // different number.
    auto draws = [](bool withMarker, MarkerTest& t) {
        SharedRandom::InitState(99);
        if (withMarker)
            t.Notify("SetRandomIntWithRatioInPropAnimation",
                     {{"ManagementId", 8}, {"key", "Color"}, {"values", {{{"value", 1}, {"ratio", 1}}}}});
        return SharedRandom::Range(0, 1000000);
    };
    EXPECT_EQ(draws(true, *this), draws(false, *this));
}

TEST_F(MarkerTest, TheReceiverSurvivesSceneLoads) {
    std::filesystem::create_directories(temp / "scenes");
    std::ofstream(temp / "scenes" / "Next.json") << R"({"name": "Next", "objects": []})";
    // The scene is found by name below a resource root, so the temporary folder has to be added
    // before loading.
    engine::Resources::AddRoot(temp.Path());
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Next"));
    // The new scene has no objects, so a receiver found now must be the old one, and the pointer
    // check confirms it.
    EXPECT_EQ(engine::GameObject::FindObjectOfType<SpecialMarkerReceiver>(), receiver);
}

// Receivers made for a marker of another kind, or for none, do nothing.
TEST_F(MarkerTest, ReceiversWithoutTheirMarkerDoNothing) {
    std::shared_ptr<const IMaker> none;
    auto face = TimelineMakerReader::Read(Marker("SetFacial", {{"Face", 2}}));
    // A face marker given to the prop receiver: the kind does not match, so no prop may appear.
    ShowPropMakerReceiver::Instance(face).Invoke();
    ShowPropMakerReceiver::Instance(none).Invoke();
    DeletePropMakerReceiver::Instance(none).Invoke();
    SetBoolInPropAnimationMakerReceiver::Instance(none).Invoke();
    SetIntInPropAnimationMakerReceiver::Instance(none).Invoke();
    SetRandomIntWithRatioInPropAnimationMakerReceiver::Instance(none).Invoke();
    SetFacialMakerReceiver::Instance(none).Invoke();
    EXPECT_TRUE(manager->GetList().empty());
    EXPECT_EQ(engine::GameObject::Find("CreateProp"), nullptr);
    EXPECT_TRUE(performer->faces.empty());
    // The same marker works with its own receiver, which shows that the empty results above were
    // not due to a broken marker.
    SetFacialMakerReceiver::Instance(face).Invoke();
    EXPECT_EQ(performer->faces, (std::vector<int>{2}));
}

}  // namespace
