/*
 * Checks the VRM importer in its two stages: VrmParser::Parse turns bytes into model data or
 * throws VrmImportError, and VrmImporter::Build makes game objects from that data. A table of
 * broken files covers the error messages, and valid 1.0 and 0.x models cover the values read. The
 * VrmBuild tests then step a headless app to watch hair, colliders and expressions at work. The
 * last tests feed damaged bytes and extreme numbers through the same path. Documents come from
 * MakeModel, whose node numbers appear here as literals.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestModel.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/vrm/VrmExpressions.h"
#include "engine/vrm/VrmImporter.h"
#include "engine/vrm/VrmInstance.h"
#include "engine/vrm/VrmSpringBone.h"

using namespace engine;
using vrmtest::json;

namespace {

// Returns the parser's message, or an empty string when the file was accepted. Other exception
// types are not caught, so they fail the calling test.
std::string ErrorOf(const std::vector<std::uint8_t>& bytes) {
    try {
        VrmParser::Parse(bytes);
    } catch (const VrmImportError& e) {
        return e.what();
    }
    return "";
}

// One row of the table. The bytes come from a function, so they are built when the test runs and
// not when it is registered.
struct BadCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
    const char* expected;  // part of the error message
};

// Applies one edit to a fresh valid model, so that the edit is the sole reason for a refusal.
std::vector<std::uint8_t> Edited(const std::function<void(vrmtest::Doc&)>& edit) {
    auto d = vrmtest::MakeModel();
    edit(d);
    return d.Glb();
}

class MalformedFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(MalformedFiles, AreRefusedWithAClearError) {
    auto bytes = GetParam().make();
    std::string error = ErrorOf(bytes);
    ASSERT_FALSE(error.empty()) << "accepted: " << GetParam().name;
    // Looks for a part of the message, which shows that the intended check refused the file and
    // not some earlier one.
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Rows need distinct names, since these become test names. Numbers are picked against the known
// model: accessor 0 has 36 bytes of data, while 400 positions would need 4800, and accessor 1 has
// 24 bytes, so an offset of 64 starts beyond them. The cycle makes hips (1) a child of spine (2),
// which is already its child.
std::vector<BadCase> Cases() {
    return {
        {"truncated GLB",
         [] {
             auto b = vrmtest::MakeModel().Glb();
             // The header still states the full length, so half of the promised bytes are absent.
             b.resize(b.size() / 2);
             return b;
         },
         "truncated"},
        {"truncated header",
         [] {
             auto b = vrmtest::MakeModel().Glb();
             // 14 bytes hold the whole 12-byte file header but just 2 of the 8 bytes of the first
             // chunk's header.
             b.resize(14);
             return b;
         },
         "truncated header"},
        {"JSON chunk past the end",
         [] {
             auto b = vrmtest::MakeModel().Glb();
             // Bytes 12 to 15 are the JSON chunk's length, low byte first: this makes it
             // 0x00FFFFFF, about 16 million, far more than the file holds.
             b[12] = 0xff, b[13] = 0xff, b[14] = 0xff, b[15] = 0x00;
             return b;
         },
         "JSON chunk"},
        {"accessor past its buffer",
         [] { return Edited([](auto& d) { d.j["accessors"][0]["count"] = 400; }); }, "accessor 0"},
        {"accessor offset past its view",
         [] { return Edited([](auto& d) { d.j["accessors"][1]["byteOffset"] = 64; }); }, "accessor 1"},
        {"huge count", [] { return Edited([](auto& d) { d.j["accessors"][0]["count"] = 2147483647; }); },
         "count"},
        {"view past its buffer",
         [] { return Edited([](auto& d) { d.j["bufferViews"][0]["byteLength"] = 1 << 20; }); }, "bufferView"},
        {"bone map naming a missing node",
         [] {
             return Edited([](auto& d) {
                 d.j["extensions"]["VRMC_vrm"]["humanoid"]["humanBones"]["leftHand"]["node"] = 999;
             });
         },
         "does not exist"},
        {"required bone missing",
         [] {
             // The bone's node stays in the hierarchy; just its entry in the humanoid map goes.
             return Edited(
                 [](auto& d) { d.j["extensions"]["VRMC_vrm"]["humanoid"]["humanBones"].erase("leftFoot"); });
         },
         "leftFoot"},
        {"one node as two bones",
         [] {
             return Edited([](auto& d) {
                 // Node 13 is already mapped as leftLowerArm, so two bones would share it.
                 d.j["extensions"]["VRMC_vrm"]["humanoid"]["humanBones"]["leftHand"]["node"] = 13;
             });
         },
         "both"},
        {"cyclic hierarchy", [] { return Edited([](auto& d) { d.j["nodes"][2]["children"].push_back(1); }); },
         "cycl"},
        {"self child", [] { return Edited([](auto& d) { d.j["nodes"][3]["children"].push_back(3); }); },
         "own child"},
        {"child out of range",
         [] { return Edited([](auto& d) { d.j["nodes"][3]["children"].push_back(5000); }); },
         "does not exist"},
        {"index past the vertices",
         [] {
             return Edited([](auto& d) {
                 // The mesh has three vertices, so 0 and 1 are valid and 7 is not. The base model
                 // has no indices, which is why a view and an accessor are added here.
                 std::vector<std::uint16_t> idx = {0, 1, 7};
                 int v = d.View(idx.data(), 6);
                 d.j["accessors"].push_back(
                     {{"bufferView", v}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}});
                 d.j["meshes"][0]["primitives"][0]["indices"] = d.j["accessors"].size() - 1;
             });
         },
         "past the"},
        {"vertex joint past the skin",
         [] {
             return Edited([](auto& d) {
                 // The skin has one joint, so 0 is the highest valid value. The 3 sits in the slot
                 // that has weight 1 for the first vertex.
                 std::vector<std::uint16_t> j = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
                 auto a = d.U16(j, "VEC4", 4);
                 d.j["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] = a;
             });
         },
         "joint"},
        {"morph bind past the targets",
         [] {
             return Edited([](auto& d) {
                 // The mesh has two morph targets, so the valid indices are 0 and 1.
                 d.j["extensions"]["VRMC_vrm"]["expressions"]["preset"]["blink"]["morphTargetBinds"][0]
                    ["index"] = 9;
             });
         },
         "morph target 9"},
        {"spring joint not below the one before",
         [] {
             return Edited([](auto& d) {
                 // Node 13 is a lower arm, while the joint before it is hair1 (19): the two lie on
                 // different branches.
                 d.j["extensions"]["VRMC_springBone"]["springs"][0]["joints"][1]["node"] = 13;
             });
         },
         "not below"},
        {"collider group naming a missing collider",
         [] {
             return Edited([](auto& d) {
                 d.j["extensions"]["VRMC_springBone"]["colliderGroups"][0]["colliders"] = {4};
             });
         },
         "collider"},
        {"wrong type in an extension",
         [] { return Edited([](auto& d) { d.j["extensions"]["VRMC_vrm"]["meta"]["name"] = 5; }); },
         "\"name\" must be a string"},
        {"not a VRM", [] { return Edited([](auto& d) { d.j.erase("extensions"); }); }, "not a VRM"},
        {"external buffer",
         [] {
             // Written as plain JSON because Glb() would replace the "buffers" entry, and the uri
             // with it.
             auto d = vrmtest::MakeModel();
             json j = d.j;
             j["buffers"] = json::array({{{"byteLength", d.bin.size()}, {"uri", "../../etc/passwd"}}});
             std::string text = j.dump();
             return std::vector<std::uint8_t>(text.begin(), text.end());
         },
         "refused"},
        {"deep nesting",
         [] {
             // The brackets balance, so this is well-formed JSON and has to be refused for its
             // depth alone.
             std::string s = "{\"asset\":{\"version\":\"2.0\"},\"extras\":" + std::string(5000, '[') +
                             std::string(5000, ']') + "}";
             return std::vector<std::uint8_t>(s.begin(), s.end());
         },
         "nested"},
        {"not JSON",
         [] {
             std::string s = "{\"asset\": ";
             return std::vector<std::uint8_t>(s.begin(), s.end());
         },
         "invalid JSON"},
        {"empty", [] { return std::vector<std::uint8_t>(); }, "empty"},
    };
}

// Test names may hold just letters, digits and underscores, so other characters are replaced:
// "truncated GLB" becomes "truncated_GLB". Two rows must not become equal through this.
INSTANTIATE_TEST_SUITE_P(Table, MalformedFiles, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string n = info.param.name;
    for (auto& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST(VrmParse, ReadsAValidModelInTheEngineFrame) {
    auto data = VrmParser::Parse(vrmtest::MakeModel().Glb());
    EXPECT_EQ(data->specVersion, "1.0");
    EXPECT_EQ(data->meta.name, "Test");
    ASSERT_EQ(data->meta.authors.size(), 1u);
    // Node numbers are kept as in the file: leftHand is entry 13 of the bone list, hence node 14.
    // A bone that the model lacks gives -1.
    EXPECT_EQ(data->HumanBoneNode(HumanBodyBones::LeftHand), 14);
    EXPECT_EQ(data->HumanBoneNode(HumanBodyBones::LeftToes), 18);
    EXPECT_EQ(data->HumanBoneNode(HumanBodyBones::UpperChest), -1);
    // VRM 1.0 puts the left arm on +x; the engine's x is the model's right.
    EXPECT_FLOAT_EQ(data->nodes[12].translation.x, -0.2f);
    ASSERT_EQ(data->meshes.size(), 1u);
    EXPECT_EQ(data->meshes[0].targetNames, (std::vector<std::string>{"blink", "happy"}));
    // Mirroring x applies to morph offsets as well: 0.01 in the file becomes -0.01. The y
    // translation of the inverse bind matrix, in column 3, is untouched by it.
    EXPECT_FLOAT_EQ(data->meshes[0].primitives[0].targets[1].positions[0].x, -0.01f);
    EXPECT_FLOAT_EQ(data->skins[0].inverseBindMatrices[0][3][1], -1.45f);
    ASSERT_EQ(data->springs.size(), 1u);
    EXPECT_EQ(data->springs[0].joints.size(), 3u);
    ASSERT_NE(data->FindExpression("happy"), nullptr);
    EXPECT_EQ(data->FindExpression("happy")->overrideBlink, VrmExpressionOverride::Block);
}

TEST(VrmParse, ReadsVrm0IntoTheSameShape) {
    auto data = VrmParser::Parse(vrmtest::MakeModel(true).Glb());
    // The file says "0.0"; the parser reports the family as "0.x".
    EXPECT_EQ(data->specVersion, "0.x");
    EXPECT_EQ(data->meta.name, "Old");
    EXPECT_EQ(data->meta.licenseName, "CC0");
    // 0.x models face -z: the engine turns them round by mirroring z.
    EXPECT_FLOAT_EQ(data->nodes[18].translation.z, -0.1f);
    EXPECT_FLOAT_EQ(data->nodes[12].translation.x, 0.2f);
    // The 0.x preset "joy" is found under its 1.0 name, and its weight of 50 percent becomes 0.5.
    const auto* joy = data->FindExpression("happy");
    ASSERT_NE(joy, nullptr);
    EXPECT_FLOAT_EQ(joy->morphTargetBinds[0].weight, 0.5f);
    ASSERT_EQ(data->springs.size(), 1u);
    // The file names just hair1. The parser follows its children to hair2 and hair3, which gives
    // three joints, and marks the spring as having a virtual tail.
    EXPECT_TRUE(data->springs[0].virtualTail);
    EXPECT_EQ(data->springs[0].joints.size(), 3u);
    EXPECT_FLOAT_EQ(data->springs[0].joints[0].stiffness, 0.5f);
}

// googletest makes a new fixture for each test, so a test gets its own app, in place before its
// body runs.
class VrmBuild : public ::testing::Test {
protected:
    engine::testing::HeadlessApp app;
};

TEST_F(VrmBuild, MakesTheHierarchyAndTheHumanoid) {
    auto data = VrmParser::Parse(vrmtest::MakeModel().Glb());
    GameObject* root = VrmImporter::Build(data);
    auto* inst = root->GetComponent<VrmInstance>();
    ASSERT_NE(inst, nullptr);
    auto* animator = root->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    Transform* hand = animator->GetBoneTransform(HumanBodyBones::LeftHand);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetGameObject()->Name(), "leftHand");
    EXPECT_EQ(hand->GetGameObject()->HierarchyPath(),
              root->Name() + "/Root/hips/spine/chest/leftUpperArm/leftLowerArm/leftHand");
    // The arm adds up to 0.2 + 0.25 + 0.25 = 0.7, negative because x is mirrored. The height is
    // 0.9 + 0.1 + 0.15 + 0.15 = 1.3.
    EXPECT_NEAR(hand->Position().x, -0.7f, 1e-5f);
    EXPECT_NEAR(hand->Position().y, 1.3f, 1e-5f);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Jaw), nullptr);
    EXPECT_NEAR(animator->GetAvatar()->HipsHeight(), 0.9f, 1e-5f);
    EXPECT_EQ(inst->springBones.size(), 1u);
    EXPECT_EQ(inst->colliderGroups.size(), 1u);
}

TEST_F(VrmBuild, SpringChainFallsUnderGravityAndResets) {
    auto data = VrmParser::Parse(vrmtest::MakeModel().Glb());
    GameObject* root = VrmImporter::Build(data);
    auto* inst = root->GetComponent<VrmInstance>();
    Transform* hair1 = inst->Node(19);
    Transform* hair3 = inst->Node(21);
    // The rest pose has to be read before the first frame, as the springs move the bones from then
    // on.
    glm::vec3 tipRest = hair3->Position();
    glm::quat rest = hair1->LocalRotation();
    app.StepFrames(120);
    // No stiffness, gravity on: the tip hangs straight down under its root.
    glm::vec3 tip = hair3->Position();
    // Two segments of 0.1 hanging straight give a span of 0.2 between hair1 and hair3. A shorter
    // span would mean a bend, a longer one a stretched bone.
    glm::vec3 top = hair1->Position();
    EXPECT_NEAR(tip.x - top.x, 0.0f, 0.02f);
    EXPECT_NEAR(tip.z - top.z, 0.0f, 0.03f);
    EXPECT_LT(tip.y, top.y - 0.15f);
    EXPECT_NEAR(glm::length(tip - top), 0.2f, 1e-3f);  // lengths are kept
    inst->ResetSpringBones();
    EXPECT_NEAR(glm::length(hair3->Position() - tipRest), 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(glm::dot(hair1->LocalRotation(), rest)), 1.0f, 1e-6f);
}

TEST_F(VrmBuild, ColliderKeepsTheChainOut) {
    // A big head collider that the hanging chain would pass through.
    glm::vec3 centreLocal(-0.03f, -0.1f, -0.1f);  // the file's +x is the engine's -x
    // The run without a collider proves that the chain would otherwise enter the sphere, so the
    // other run cannot pass by chance. At rest hair2 is about 0.104 from the centre (0.03
    // sideways, 0.1 up), inside the radius of 0.12.
    for (bool withCollider : {false, true}) {
        auto d = vrmtest::MakeModel();
        d.j["extensions"]["VRMC_springBone"]["colliders"][0]["shape"]["sphere"] = {
            {"offset", {0.03, -0.1, -0.1}}, {"radius", 0.12}};
        // The collider stays in the file; the spring just stops referring to its group.
        if (!withCollider)
            d.j["extensions"]["VRMC_springBone"]["springs"][0]["colliderGroups"] = json::array();
        GameObject* root = VrmImporter::Build(VrmParser::Parse(d.Glb()));
        auto* inst = root->GetComponent<VrmInstance>();
        app.StepFrames(120);
        // Worked out from the head's current transform, in the engine's mirrored frame. The limits
        // of 0.115 and 0.11 lie on either side of a gap, so small solver errors do not flip the
        // result.
        glm::vec3 centre = inst->Node(5)->TransformPoint(centreLocal);
        float dist = glm::length(inst->Node(20)->Position() - centre);
        if (withCollider)
            EXPECT_GE(dist, 0.115f);
        else
            EXPECT_LT(dist, 0.11f);
        // Removes the first model so that it is not still simulated during the second run.
        DestroyImmediate(root);
    }
}

TEST_F(VrmBuild, CentreSpaceDoesNotSwingWhenTheCentreMoves) {
    auto data = VrmParser::Parse(vrmtest::MakeModel().Glb());
    for (bool useCentre : {false, true}) {
        GameObject* root = VrmImporter::Build(data);
        auto* inst = root->GetComponent<VrmInstance>();
        if (useCentre) inst->springBones[0]->SetCenter(root->GetTransform());
        app.StepFrames(120);  // settle
        // Relative to the root, so the 2 m step itself drops out and just the swing is compared.
        glm::vec3 before = inst->Node(21)->Position() - root->GetTransform()->Position();
        root->GetTransform()->SetPosition(root->GetTransform()->Position() + glm::vec3(2, 0, 0));
        // A single frame catches the swing before the chain can settle again.
        app.StepFrames(1);
        glm::vec3 after = inst->Node(21)->Position() - root->GetTransform()->Position();
        if (useCentre)
            EXPECT_NEAR(glm::length(after - before), 0.0f, 1e-3f);
        else
            EXPECT_GT(glm::length(after - before), 0.01f);
        DestroyImmediate(root);
    }
}

TEST_F(VrmBuild, ExpressionsResolveToMorphWeightsWithOverrides) {
    auto data = VrmParser::Parse(vrmtest::MakeModel().Glb());
    GameObject* root = VrmImporter::Build(data);
    auto* ex = root->GetComponent<VrmExpressions>();
    std::vector<std::tuple<std::string, int, float>> writes;
    // Records each morph write. `writes` is captured by reference and has to outlive the frames
    // stepped below.
    ex->SetMorphWriter(
        [&](Transform& t, int morph, float w) { writes.emplace_back(t.GetGameObject()->Name(), morph, w); });
    ex->SetExpressionWeight("blink", 1.0f);
    app.StepFrames(1);
    // Node 22 is the mesh node and morph 0 is blink. Its bind weight of 1.0 at full expression
    // gives 100, as morph weights are on a scale of 0 to 100.
    EXPECT_FLOAT_EQ(ex->MorphWeight(22, 0), 100.0f);
    ex->SetExpressionWeight("happy", 1.0f);  // blocks blinking
    app.StepFrames(1);
    // Blink was never set back: its weight is still 1, but the block override of happy takes its
    // output to 0. Happy's own bind weight of 0.5 gives 50.
    EXPECT_FLOAT_EQ(ex->MorphWeight(22, 0), 0.0f);
    EXPECT_FLOAT_EQ(ex->MorphWeight(22, 1), 50.0f);
    size_t count = writes.size();
    app.StepFrames(3);  // nothing changed: nothing is written again
    EXPECT_EQ(writes.size(), count);
    EXPECT_EQ(std::get<0>(writes.back()), "FaceMesh");
    ex->SetExpressionWeight("nonexistent", 1.0f);  // ignored
    EXPECT_FALSE(ex->Has("nonexistent"));
}

}  // namespace

namespace {

// Damaged copies of a valid model: each is read or refused, never more.
TEST(VrmParse, SurvivesDamagedCopies) {
    auto good = vrmtest::MakeModel().Glb();
    // A fixed seed gives the same damage on each run, so a failure can be reproduced.
    std::uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned 32-bit wrap-around.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        auto bytes = good;
        // One to eight bytes are overwritten per copy.
        int flips = 1 + static_cast<int>(next() % 8);
        for (int f = 0; f < flips; ++f) {
            size_t at = next() % bytes.size();
            // The top byte is used because the low bits of such a generator repeat after short
            // periods.
            bytes[at] = static_cast<std::uint8_t>(next() >> 24);
        }
        // Every tenth copy is also cut to a random shorter length, which can be 0.
        if (round % 10 == 0) bytes.resize(next() % bytes.size());
        try {
            auto data = VrmParser::Parse(bytes);
            EXPECT_FALSE(data->nodes.empty());
        } catch (const VrmImportError&) {
            ++refused;
        }
    }
    // Shows that the damage really reaches the parser's checks.
    EXPECT_GT(refused, 0);
}

}  // namespace

namespace {

// Gathers a pointer to each number in the document by walking objects and arrays. Strings,
// booleans and nulls add nothing.
void NumberPaths(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    if (j.is_number()) out.push_back(at);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) NumberPaths(it.value(), at / it.key(), out);
    if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) NumberPaths(j[i], at / i, out);
}

// Every number of the document (indices, counts, offsets, values) set to
// hostile values in turn: each copy is read or refused, never more.
TEST(VrmParse, SurvivesHostileNumbers) {
    engine::testing::HeadlessApp app;
    int built = 0;
    for (bool vrm0 : {false, true}) {
        auto base = vrmtest::MakeModel(vrm0);
        std::vector<json::json_pointer> paths;
        NumberPaths(base.j, json::json_pointer(), paths);
        // Guards the walk itself: with few or no paths the loop below would pass while testing
        // next to nothing.
        ASSERT_GT(paths.size(), 100u);
        const json values[] = {-1,   0,   1, 3, 7, 255, 65536, 2147483647, 4294967295u, -2147483648LL,
                               1e30, -0.5};
        // Each number gets one value, taken in rotation: path 0 gets -1, path 11 gets -0.5 and
        // path 12 starts again at -1. Adding or removing a value therefore shifts what the later
        // numbers receive.
        size_t k = 0;
        for (auto& p : paths) {
            auto d = base;
            d.j[p] = values[k++ % std::size(values)];
            // Declared outside the try block so that just parsing may throw VrmImportError. The
            // same error from Build or a frame would fail the test.
            std::shared_ptr<VrmModelData> data;
            try {
                data = VrmParser::Parse(d.Glb());
            } catch (const VrmImportError&) {
                continue;
            }
            // What is accepted can be built and animated.
            GameObject* root = VrmImporter::Build(data);
            app.StepFrames(2);
            // Keeps the accepted models from piling up in the app, where each later step would
            // simulate them too.
            DestroyImmediate(root);
            ++built;
        }
    }
    // Ensures that a fair share of copies got past the parser, so building and stepping were
    // really exercised.
    EXPECT_GT(built, 50);
}

}  // namespace
