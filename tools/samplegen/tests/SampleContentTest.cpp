/*
 * Checks the generated sample content by reading it back: through the glTF validator, the VRM
 * importers and the engine's animation system. Most tests work on the tree under kContent, while a
 * few build models and clips in memory to compare bytes or to vary body proportions. Playback
 * tests step a HeadlessApp by whole frames, so their expected times and distances follow from
 * frame count times step. Files() returns a sorted list, and tests that need just one model take
 * its front.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationClipPlayable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/vrm/VrmAnimationImporter.h"
#include "engine/vrm/VrmExpressions.h"
#include "engine/vrm/VrmImporter.h"
#include "engine/vrm/VrmInstance.h"
#include "engine/vrm/VrmLookAtComponent.h"
#include "tools/samplegen/CharacterModel.h"
#include "tools/samplegen/SampleClips.h"
#include "tools/samplegen/SampleContent.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Set at build time, so the content has to be generated before these tests run.
const fs::path kContent = MIROVA_SAMPLE_CONTENT_DIR;

// Directory iteration has no fixed order. Sorting makes front() pick the same model on each run
// and keeps the validator's command line stable.
std::vector<fs::path> Files(const std::string& ext) {
    std::vector<fs::path> out;
    for (auto& e : fs::recursive_directory_iterator(kContent))
        if (e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// A file that cannot be opened reads as empty, so in the byte comparison a missing counterpart
// shows up as a mismatch with any file that has content.
std::vector<std::uint8_t> Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Runs one validator process over the models and clips together. The minimum counts come first,
// since an empty or half generated tree would otherwise pass with little or nothing to validate.
TEST(SampleContent, PassesTheKhronosValidator) {
    fs::path node = MIROVA_NODE_DIR;
    ASSERT_TRUE(fs::exists(node / "node_modules/gltf-validator"))
        << "run scripts/setup (it installs the validator)";
    auto files = Files(".vrm");
    auto clips = Files(".vrma");
    ASSERT_GE(files.size(), 2u);
    ASSERT_GE(clips.size(), 8u);
    files.insert(files.end(), clips.begin(), clips.end());
    std::string cmd =
        "node \"" + std::string(MIROVA_TEST_DATA_DIR) + "/../validate.js\" \"" + node.string() + "\"";
    // Each path is quoted, so folders with spaces in their names stay single arguments.
    for (auto& f : files) cmd += " \"" + f.string() + "\"";
    // Folds error output into the pipe, so a crash of the script appears in the failure message
    // too.
    cmd += " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    // pclose() waits for the process and returns its wait status; zero means it exited normally
    // with code 0.
    int status = pclose(pipe);
    EXPECT_EQ(status, 0) << out;
    size_t lines = 0;
    // Counts the reports that say " errors 0 " and compares them with the number of files. The
    // exit status alone would not reveal a file that the script skipped.
    for (size_t p = out.find(" errors 0 "); p != std::string::npos; p = out.find(" errors 0 ", p + 1))
        ++lines;
    EXPECT_EQ(lines, files.size()) << out;
}

// Loads each model in two stages: first the parsed data is checked for what the generator should
// have written, then the built GameObject is checked for what the importer made of it.
TEST(SampleContent, ModelsLoadBackWithTheirBonesExpressionsAndMeshes) {
    engine::testing::HeadlessApp app;
    auto models = Files(".vrm");
    ASSERT_FALSE(models.empty());
    for (auto& f : models) {
        auto data = VrmParser::ParseFile(f);
        SCOPED_TRACE(f.filename().string());
        EXPECT_EQ(data->specVersion, "1.0");
        EXPECT_FALSE(data->meta.name.empty());
        // Image references are indices, so zero is a valid thumbnail and a negative number means
        // there is none.
        EXPECT_GE(data->meta.thumbnailImage, 0);
        for (auto b :
             {HumanBodyBones::Hips, HumanBodyBones::Head, HumanBodyBones::LeftEye, HumanBodyBones::RightEye,
              HumanBodyBones::LeftToes, HumanBodyBones::RightToes, HumanBodyBones::Jaw,
              HumanBodyBones::UpperChest, HumanBodyBones::LeftThumbDistal, HumanBodyBones::RightLittleDistal})
            EXPECT_GE(data->HumanBoneNode(b), 0) << HumanBones::Name(b);
        for (const char* e :
             {"happy", "angry", "sad", "relaxed", "surprised", "blink", "blinkLeft", "blinkRight", "lookUp",
              "lookDown", "lookLeft", "lookRight", "aa", "oh", "neutral", "cheek"})
            EXPECT_NE(data->FindExpression(e), nullptr) << e;
        // Two meshes must carry exactly the generator's list of face shapes, in the same order.
        // The "happy" expression then binds one morph target on each of them, which is where its 2
        // binds come from.
        int faceMeshes = 0;
        for (auto& m : data->meshes)
            if (m.targetNames == samplegen::FaceShapeNames()) ++faceMeshes;
        EXPECT_EQ(faceMeshes, 2);
        EXPECT_EQ(data->FindExpression("happy")->morphTargetBinds.size(), 2u);
        // Bounds rather than an exact count, so the shapes can be adjusted while a missing body
        // part or a runaway subdivision still fails.
        EXPECT_GT(data->TriangleCount(), 500u);
        EXPECT_LT(data->TriangleCount(), 6000u);
        for (auto& m : data->materials) EXPECT_TRUE(m.mtoon.has_value()) << m.name;
        EXPECT_GE(data->springs.size(), 4u);
        EXPECT_EQ(data->constraints.size(), 2u);
        GameObject* root = VrmImporter::Build(data);
        auto* animator = root->GetComponent<Animator>();
        // The toe bone is asserted first because the next lines dereference it; an EXPECT would
        // carry on into a null pointer.
        ASSERT_NE(animator->GetBoneTransform(HumanBodyBones::LeftToes), nullptr);
        // Facing +z with the left foot on the model's left (-x).
        EXPECT_GT(animator->GetBoneTransform(HumanBodyBones::LeftToes)->Position().z, 0.02f);
        EXPECT_LT(animator->GetBoneTransform(HumanBodyBones::LeftFoot)->Position().x, 0.0f);
        EXPECT_EQ(root->GetComponent<VrmInstance>()->springBones.size(), data->springs.size());
        DestroyImmediate(root);
    }
}

// Covers both wrap modes. Idle was written with the loop flag in the animation's extras and comes
// back as Loop, while TouchMale comes back as Once and also has to keep its expression track.
TEST(SampleContent, ClipsLoadAsHumanoidClips) {
    auto idle = VrmAnimationImporter::ParseFile(kContent / "Animations/Idle.vrma");
    EXPECT_TRUE(idle->isHuman);
    EXPECT_EQ(idle->wrapMode, ClipWrapMode::Loop);
    EXPECT_NEAR(idle->length, 4.0f, 1e-4f);
    EXPECT_TRUE(idle->HasBone(HumanBodyBones::LeftUpperArm));
    auto touch = VrmAnimationImporter::ParseFile(kContent / "Animations/TouchMale.vrma");
    EXPECT_EQ(touch->wrapMode, ClipWrapMode::Once);
    EXPECT_TRUE(touch->expressions.count("happy"));
    EXPECT_GE(Files(".vrma").size(), 4u + 4u + 6u);
}

// Generation has to be repeatable: no clock, random seed or unordered container may influence the
// bytes. The test goes from single builders, called twice with equal input, to a whole second run
// compared with the content tree.
TEST(SampleContent, TheSameInputGivesTheSameBytes) {
    auto master = samplegen::LoadMasterData(MIROVA_MASTER_DIR);
    ASSERT_FALSE(master.characters.empty());
    const auto& c = master.characters.front();
    auto desc = samplegen::CostumeFor(c, c.costumes.front(), false, 0);
    auto a = samplegen::BuildCharacterVrm(desc);
    EXPECT_EQ(a, samplegen::BuildCharacterVrm(desc));
    samplegen::BodyShape shape;
    EXPECT_EQ(samplegen::BuildVrma(samplegen::MotionClip(2, "m"), shape),
              samplegen::BuildVrma(samplegen::MotionClip(2, "m"), shape));
    // The generated tree holds what a second run writes.
    fs::path tmp = fs::temp_directory_path() / ("samplegen-" + std::to_string(::getpid()));
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's output.
    samplegen::GenerateAll(master, tmp);
    // Walks the new output, so each file it wrote needs an identical counterpart in the content
    // tree. Extra files that exist only in the content tree are not noticed.
    for (auto& e : fs::recursive_directory_iterator(tmp)) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), tmp);
        EXPECT_EQ(Read(e.path()), Read(kContent / rel)) << rel;
    }
    fs::remove_all(tmp);
}

// A normalised pose (the arm straight up) on two bodies of different
// proportions, one of them with turned rest frames: the hand ends up above
// the shoulder by that body's own arm length.
TEST(SampleContent, ARetargetedClipPutsTheHandsWhereItSays) {
    engine::testing::HeadlessApp app;
    samplegen::ClipSpec up;
    up.name = "ArmUp";
    up.length = 1;
    up.pose = [](float, samplegen::ClipPose& p) {
        // In the T pose the left arm points along +x in VRM 1.0's frame. A turn of 90 degrees
        // about +z takes (1, 0, 0) to (0, 1, 0), which is straight up.
        p.rotations["leftUpperArm"] = samplegen::Rot({0, 0, 1}, 90);
    };
    samplegen::BodyShape small;
    small.height = 1.4f;
    // The clip is authored on a body 1.4 tall, unlike body B at 1.85 with longer arms, so B passes
    // only if rotations are carried over rather than joint positions.
    auto clip = VrmAnimationImporter::Parse(samplegen::BuildVrma(up, small));

    samplegen::CharacterEntry ch{1, 1, "Test", {"a", "b"}, "", {}};
    auto specA = samplegen::CostumeFor(ch, "a", false, 0);
    auto specB = samplegen::CostumeFor(ch, "b", true, 1);
    specB.shape.height = 1.85f;
    specB.shape.armScale = 1.2f;
    auto dataA = VrmParser::Parse(samplegen::BuildCharacterVrm(specA));
    // Copied into a mutable object because the node frames are rewritten below.
    auto dataB = std::make_shared<VrmModelData>(*VrmParser::Parse(samplegen::BuildCharacterVrm(specB)));
    // Turn B's bone frames while keeping every joint in place.
    glm::quat turn = glm::angleAxis(glm::radians(50.0f), glm::normalize(glm::vec3(0.3f, 1, -0.6f)));
    std::vector<glm::quat> world(dataB->nodes.size());
    // Gives each node the world rotation `turn` without moving it. A child's offset v becomes
    // inverse(turn) * v, and its parent's rotation turns that back into v. The root receives the
    // whole turn as its local rotation; below it inverse(turn) * turn leaves the identity. This
    // relies on the generated nodes starting without rotations of their own.
    std::function<void(int, glm::quat)> visit = [&](int n, glm::quat parentWorld) {
        auto& node = dataB->nodes[static_cast<size_t>(n)];
        node.translation = glm::inverse(parentWorld) * node.translation;
        node.rotation = glm::inverse(parentWorld) * turn;
        // Children receive `turn` as their parent's world rotation, since that is what this node
        // has just been given.
        for (int c : node.children) visit(c, turn);
    };
    for (int r : dataB->rootNodes) visit(r, glm::quat(1, 0, 0, 0));

    // Both pointers are converted to one type because the elements of an initializer list must
    // agree.
    for (auto data :
         {std::shared_ptr<const VrmModelData>(dataA), std::shared_ptr<const VrmModelData>(dataB)}) {
        GameObject* root = VrmImporter::Build(data);
        auto* animator = root->GetComponent<Animator>();
        Transform* shoulder = animator->GetBoneTransform(HumanBodyBones::LeftUpperArm);
        Transform* hand = animator->GetBoneTransform(HumanBodyBones::LeftHand);
        // Measured before the clip plays. In the T pose the arm is straight, so this distance is
        // also how far above the shoulder the hand must end up.
        float arm = glm::length(hand->Position() - shoulder->Position());
        PlayableGraph graph;
        graph.CreateOutput("output", animator).source = graph.Create<AnimationClipPlayable>(clip.get());
        graph.Play();
        app.StepFrames(2);
        glm::vec3 d = hand->Position() - shoulder->Position();
        // The tolerance is one percent of the arm's own length, so both bodies are held to the
        // same angular precision.
        EXPECT_NEAR(d.x, 0.0f, 0.01f * arm);
        EXPECT_NEAR(d.z, 0.0f, 0.01f * arm);
        EXPECT_NEAR(d.y, arm, 0.01f * arm);
        DestroyImmediate(root);
    }
}

// With root motion on, the walk must move the root object while the hips keep their place relative
// to it. If both took the motion the character would travel twice as far; if neither did, it would
// walk on the spot.
TEST(SampleContent, TheWalkMotionMovesTheRoot) {
    engine::testing::HeadlessApp app(0.05);
    auto clip = VrmAnimationImporter::ParseFile(kContent / "Motions/motion_30003.vrma");
    auto data = VrmParser::ParseFile(Files(".vrm").front());
    GameObject* root = VrmImporter::Build(data);
    auto* animator = root->GetComponent<Animator>();
    animator->applyRootMotion = true;
    Transform* hips = animator->GetBoneTransform(HumanBodyBones::Hips);
    PlayableGraph graph;
    graph.CreateOutput("output", animator).source = graph.Create<AnimationClipPlayable>(clip.get());
    graph.Play();
    app.StepFrames(1);
    // Taken after the first frame, when the clip already poses the hips; before that they would
    // still be in the rest pose.
    float hipsStart = hips->Position().z - root->GetTransform()->Position().z;
    app.StepFrames(40);  // a clip that walks 0.4 m a second on a body of its own hips height
    samplegen::BodyShape female;
    // The clip's travel is measured against the hips height of the default body shape; bone 0 of
    // the skeleton is the hips.
    float sourceHips = samplegen::MakeSkeleton(female)[0].position.y;
    // 41 frames of 0.05 seconds make 2.05 seconds, and 0.4 m a second gives 0.82 m. The ratio of
    // hips heights scales that to this model, so a body with hips 10 percent higher has to cover
    // about 0.9 m.
    float expected = 0.4f * 2.05f * animator->GetAvatar()->HipsHeight() / sourceHips;  // 41 frames
    EXPECT_NEAR(root->GetTransform()->Position().z, expected, 0.01f);
    EXPECT_NEAR(hips->Position().z - root->GetTransform()->Position().z, hipsStart, 0.01f);
    DestroyImmediate(root);
}

}  // namespace

namespace {

// Keeps a marker's type and fields at the same index of two lists, so the test can check the order
// first and then look up the fields of a given marker.
struct MarkerLog : engine::Component, engine::INotificationReceiver {
    std::vector<std::string> types;
    std::vector<nlohmann::json> fields;
    void OnNotify(const engine::PlayableDirector&, const engine::TimelineMarker& m) override {
        types.push_back(m.type);
        fields.push_back(m.fields);
    }
};

// Records starts and stops in one list, with "stop" standing for the end of a clip, so front()
// tells what the track did first.
struct SoundLog : engine::Component, engine::IAudioTrackTarget {
    std::vector<std::string> played;
    void PlayTimelineClip(const std::string& clip, double, float) override { played.push_back(clip); }
    void StopTimelineClip() override { played.push_back("stop"); }
};

// The performance as content: the template's director loads its timeline
// through the resources, plays the dances on a character, the music on an
// audio target and every marker once, in order, then stops.
TEST(SampleContent, ThePerformancePlaysFromItsTemplate) {
    engine::testing::HeadlessApp app(0.1, kContent);
    engine::RegisterCoreResourceLoaders();
    engine::RegisterCoreComponents();
    engine::RegisterAnimComponents();
    engine::RegisterVrmComponents();
    engine::RegisterVrmResourceLoaders();
    auto* tmpl = engine::Resources::Load<engine::Template>("Special/Performance_40001");
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* performance = engine::Instantiate(*tmpl);
    auto* director = performance->GetComponent<engine::PlayableDirector>();
    ASSERT_NE(director, nullptr);
    ASSERT_NE(director->playableAsset.Get(), nullptr);
    EXPECT_DOUBLE_EQ(director->Duration(), 8.0);
    auto* model = engine::Resources::Load<engine::VrmModelAsset>("Characters/" +
                                                                 Files(".vrm").front().filename().string());
    ASSERT_NE(model, nullptr);
    engine::GameObject* character = engine::VrmImporter::Build(model->data);
    auto* markers = performance->AddComponent<MarkerLog>();
    auto* sound = performance->AddComponent<SoundLog>();
    // Binds by track type, so each animation track drives the same character and each marker track
    // reports to the same log, however many the timeline has.
    for (auto& o : director->Outputs()) {
        if (o.type == engine::TimelineTrackType::Animation)
            director->SetGenericBinding(o.track, character->GetComponent<engine::Animator>());
        if (o.type == engine::TimelineTrackType::Audio) director->SetGenericBinding(o.track, sound);
        if (o.type == engine::TimelineTrackType::Marker) director->SetGenericBinding(o.track, markers);
    }
    int stopped = 0;
    // Subscribed before Play(), so a stop raised at any point of the playback is counted; one
    // raised twice would make it 2.
    director->stopped.Subscribe([&](engine::PlayableDirector*) { ++stopped; });
    director->Play();
    // 45 frames of 0.1 seconds reach 4.5 seconds, about the middle of the 8 second performance.
    // The 40 frames that follow bring it to 8.5, past the end, so the director has stopped by
    // then.
    app.StepFrames(45);
    Transform* hips = character->GetComponent<engine::Animator>()->GetBoneTransform(HumanBodyBones::Hips);
    EXPECT_GT(AngleBetween(hips->LocalRotation(), glm::quat(1, 0, 0, 0)), 1.0f) << "the dance turns the hips";
    app.StepFrames(40);
    EXPECT_EQ(stopped, 1);
    // Comparing the whole list catches a marker that is lost, repeated or out of order. SetFacial
    // stands twice because the timeline holds two of them.
    EXPECT_EQ(markers->types,
              (std::vector<std::string>{"CreateProp", "SetFacial", "SetBoolInPropAnimation",
                                        "SetIntInPropAnimation", "SetRandomIntWithRatioInPropAnimation",
                                        "SetFacial", "DeleteProp"}));
    // The defaults differ from the expected values, so a missing field fails the comparison
    // instead of throwing.
    EXPECT_EQ(markers->fields[0].value("PropName", ""), "Lightstick");
    EXPECT_EQ(markers->fields[0].value("FollowBone", -1), 18);
    ASSERT_FALSE(sound->played.empty());
    EXPECT_EQ(sound->played.front(), "Special/Performance_40001_Music.wav");
    EXPECT_TRUE(fs::exists(kContent / sound->played.front()));
    auto* controller =
        engine::Resources::Load<engine::AnimatorController>("Prefabs/Common/Prop/Lightstick.controller");
    ASSERT_NE(controller, nullptr);
    // Parameters are found by index; a negative result means the controller has none of that name.
    EXPECT_GE(controller->FindParameter("Lit"), 0);
    EXPECT_GE(controller->FindParameter("Color"), 0);
}

}  // namespace

namespace {

// The eyes turn towards a target by the model's look-at range maps (90
// degrees in give 10 degrees of eye turn in the sample models).
TEST(SampleContent, EyesFollowTheLookAtTarget) {
    engine::testing::HeadlessApp app;
    GameObject* root = VrmImporter::Build(VrmParser::ParseFile(Files(".vrm").front()));
    auto* animator = root->GetComponent<Animator>();
    auto* lookAt = root->GetComponent<VrmInstance>()->lookAt.Get();
    ASSERT_NE(lookAt, nullptr);
    GameObject* target = GameObject::Create("Target");
    Transform* head = animator->GetBoneTransform(HumanBodyBones::Head);
    // The look-at angles are measured from this point, not from the head bone itself. Placing the
    // target relative to it keeps the pitch at zero.
    glm::vec3 origin = head->Position() + lookAt->settings.offsetFromHeadBone;
    // Equal steps along x and z give atan2(1, 1), which is 45 degrees.
    target->GetTransform()->SetPosition(origin + glm::vec3(1, 0, 1));  // 45 degrees to the model's right
    lookAt->target = target->GetTransform();
    app.StepFrames(1);
    EXPECT_NEAR(lookAt->Yaw(), 45.0f, 0.5f);
    EXPECT_NEAR(lookAt->Pitch(), 0.0f, 0.5f);
    for (auto eye : {HumanBodyBones::LeftEye, HumanBodyBones::RightEye}) {
        Transform* t = animator->GetBoneTransform(eye);
        // Removes the eye's rest rotation, leaving just the turn away from rest. That turn can be
        // applied to +z whatever way the bone's own axes point.
        glm::quat normalized =
            t->Rotation() * glm::inverse(animator->GetAvatar()->GetBone(eye).restWorldRotation);
        glm::vec3 forward = normalized * glm::vec3(0, 0, 1);
        // Half of the 90 degree input range gives half of the 10 degree output: 45 / 90 * 10 = 5.
        EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 5.0f, 0.2f) << HumanBones::Name(eye);
    }
    // The target is dropped first, so the angles set by hand are the ones in force during the next
    // frame.
    lookAt->target = nullptr;
    lookAt->SetYawPitch(0, 30);  // up: 30 of 90 degrees gives a third of 10
    app.StepFrames(1);
    Transform* eye = animator->GetBoneTransform(HumanBodyBones::LeftEye);
    glm::vec3 forward =
        eye->Rotation() *
        glm::inverse(animator->GetAvatar()->GetBone(HumanBodyBones::LeftEye).restWorldRotation) *
        glm::vec3(0, 0, 1);
    // The forward vector has unit length, so the arcsine of its y is the angle of elevation.
    EXPECT_NEAR(glm::degrees(std::asin(forward.y)), 10.0f / 3.0f, 0.2f);
    DestroyImmediate(root);
}

}  // namespace
