/*
 * Builds a one-second animation document in memory, passes it through VrmAnimationImporter::Parse
 * and samples the resulting clip into an AnimationStream. One test checks the sampled pose, root
 * motion and expression against values worked out by hand. The others damage the same document,
 * either with a named fault that must raise VrmImportError or by replacing its numbers one at a
 * time.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "TestModel.h"
#include "engine/anim/AnimationStream.h"
#include "engine/vrm/VrmAnimationImporter.h"

using namespace engine;
using vrmtest::json;

namespace {

// A VRM Animation whose rest pose has a turned bone: the clip's keys are
// local rotations in that file, the imported curves rotations relative to
// its rest in the root's axes.
vrmtest::Doc MakeClip(const glm::quat& restArm, const glm::quat& keyArm) {
    vrmtest::Doc d;
    d.j["asset"] = {{"version", "2.0"}};
    d.j["bufferViews"] = json::array();
    d.j["accessors"] = json::array();
    // The order fixes the numbers used below: node 0 is hips, 1 the arm, 2 the expression. The arm
    // and the expression node are both children of hips.
    json nodes = json::array({{{"name", "hips"}, {"translation", {0, 1.0, 0}}, {"children", {1, 2}}},
                              {{"name", "leftUpperArm"},
                               {"translation", {0.2, 0.4, 0}},
                               {"rotation", {restArm.x, restArm.y, restArm.z, restArm.w}}},
                              {{"name", "happy"}}});
    d.j["nodes"] = nodes;
    d.j["scenes"] = json::array({{{"nodes", {0}}}});
    // Accessors are numbered by call order: 0 times, 1 arm rotation, 2 hips, 3 expression.
    // RefusesBrokenClips edits accessor 1 by that number.
    int times = d.Floats({0, 1}, "SCALAR", 1);
    d.j["accessors"][static_cast<size_t>(times)]["min"] = {0};
    d.j["accessors"][static_cast<size_t>(times)]["max"] = {1};
    // glTF orders a quaternion x, y, z, w, while glm's constructor takes w first. The first key
    // equals the rest rotation, so time 0 must sample as no rotation.
    int rot = d.Floats({restArm.x, restArm.y, restArm.z, restArm.w, keyArm.x, keyArm.y, keyArm.z, keyArm.w},
                       "VEC4", 4);
    int hips = d.Floats({0, 1, 0, 0, 1, 2}, "VEC3", 3);
    // An expression's weight travels in the x of its node's translation, here from 0 to 0.75.
    int face = d.Floats({0, 0, 0, 0.75f, 0, 0}, "VEC3", 3);
    d.j["animations"] = json::array(
        {{{"samplers", json::array({{{"input", times}, {"output", rot}},
                                    {{"input", times}, {"output", hips}},
                                    {{"input", times}, {"output", face}}})},
          {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}},
                                    {{"sampler", 1}, {"target", {{"node", 0}, {"path", "translation"}}}},
                                    {{"sampler", 2}, {"target", {{"node", 2}, {"path", "translation"}}}}})},
          {"extras", {{"loop", true}}}}});
    d.j["extensionsUsed"] = {"VRMC_vrm_animation"};
    d.j["extensions"]["VRMC_vrm_animation"] = {
        {"specVersion", "1.0"},
        {"humanoid", {{"humanBones", {{"hips", {{"node", 0}}}, {"leftUpperArm", {{"node", 1}}}}}}},
        {"expressions", {{"preset", {{"happy", {{"node", 2}}}}}}}};
    return d;
}

TEST(VrmAnimation, RotationsBecomeRelativeToTheFilesRestPose) {
    // A tilted axis makes rest and turn not commute, so a product taken in the wrong order would
    // show up in the result.
    glm::quat rest = glm::angleAxis(glm::radians(40.0f), glm::normalize(glm::vec3(1, 2, 3)));
    // The key turns the arm by 90 degrees about the file's z axis (world), on top of its rest.
    glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    // The key is turn * rest, so taking the rest off on the right, key * inverse(rest), leaves the
    // bare turn. The hips have no rotation that would change the axes.
    auto clip = VrmAnimationImporter::Parse(MakeClip(rest, turn * rest).Glb());
    ASSERT_TRUE(clip->isHuman);
    EXPECT_EQ(clip->wrapMode, ClipWrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    AnimationStream s;
    clip->Sample(0, s);
    // q and -q are the same rotation, hence the absolute value of the dot product: 1 means equal.
    EXPECT_NEAR(std::fabs(glm::dot(s.pose.Bone(HumanBodyBones::LeftUpperArm), glm::quat(1, 0, 0, 0))), 1.0f,
                1e-5f);
    clip->Sample(1, s);
    // In the engine's frame (x mirrored) a turn about z keeps its axis and flips its sense.
    glm::quat expected = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1));
    EXPECT_NEAR(std::fabs(glm::dot(s.pose.Bone(HumanBodyBones::LeftUpperArm), expected)), 1.0f, 1e-5f);
    // Hips: 1 m high at rest, 2 m forward at the end: two hips heights of travel.
    EXPECT_NEAR(s.pose.bodyPosition.z, 2.0f, 1e-5f);
    EXPECT_NEAR(s.rootMotionOffset.z, 2.0f, 1e-5f);
    ASSERT_TRUE(clip->expressions.count("happy"));
    EXPECT_NEAR(s.expressions.at("happy").value.x, 0.75f, 1e-6f);
}

TEST(VrmAnimation, RefusesBrokenClips) {
    glm::quat id(1, 0, 0, 0);
    struct Case {
        const char* name;
        std::function<void(vrmtest::Doc&)> edit;
    } cases[] = {
        {"no extension", [](auto& d) { d.j.erase("extensions"); }},
        {"bone naming a missing node",
         [](auto& d) {
             // The document has nodes 0 to 2, so 40 names nothing.
             d.j["extensions"]["VRMC_vrm_animation"]["humanoid"]["humanBones"]["leftUpperArm"]["node"] = 40;
         }},
        {"channel on a missing node",
         [](auto& d) { d.j["animations"][0]["channels"][0]["target"]["node"] = 17; }},
        {"sampler missing", [](auto& d) { d.j["animations"][0]["channels"][0]["sampler"] = 9; }},
        {"output shorter than input", [](auto& d) { d.j["accessors"][1]["count"] = 1; }},
        {"times going back",
         [](auto& d) {
             std::vector<float> t = {1, 0};
             // Adds a new accessor instead of changing the shared times, so the other two samplers
             // stay valid and the descending pair is the one fault.
             int a = d.Floats(t, "SCALAR", 1);
             d.j["animations"][0]["samplers"][0]["input"] = a;
         }},
        {"cyclic nodes", [](auto& d) { d.j["nodes"][1]["children"] = {0}; }},
    };
    for (auto& c : cases) {
        // A fresh document per case keeps one edit from leaking into the next.
        auto d = MakeClip(id, id);
        c.edit(d);
        EXPECT_THROW(VrmAnimationImporter::Parse(d.Glb()), VrmImportError) << c.name;
    }
}

}  // namespace

namespace {

// Collects a JSON pointer to each number below `j`, depth first. `at` is the path walked so far
// and starts as the empty pointer, the document's root.
void Numbers(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    if (j.is_number()) out.push_back(at);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) Numbers(it.value(), at / it.key(), out);
    if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) Numbers(j[i], at / i, out);
}

// Every number of a clip set to hostile values in turn: read or refused, and
// what is read samples without trouble.
TEST(VrmAnimation, SurvivesHostileNumbers) {
    glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    auto base = MakeClip(glm::quat(1, 0, 0, 0), turn);
    std::vector<json::json_pointer> paths;
    Numbers(base.j, json::json_pointer(), paths);
    // `k` runs on across paths, so a number gets three consecutive values and the next number
    // continues from there: the first gets -1, 0, 2 and the second 9, 65535, 2147483647.
    const json values[] = {-1, 0, 2, 9, 65535, 2147483647, 4294967295u, 1e30, -0.5, 1e-30};
    size_t k = 0, read = 0;
    for (auto& p : paths)
        for (int v = 0; v < 3; ++v) {
            auto d = base;
            d.j[p] = values[k++ % std::size(values)];
            // Just VrmImportError counts as a refusal; another exception type escapes and fails
            // the test. Sampling is inside the block too, at half the clip's length, between the
            // keys of an unedited clip.
            try {
                auto clip = VrmAnimationImporter::Parse(d.Glb());
                AnimationStream s;
                clip->Sample(clip->length * 0.5f, s);
                ++read;
            } catch (const VrmImportError&) {
            }
        }
    // Without this, an importer that refused everything would pass.
    EXPECT_GT(read, 0u);
}

}  // namespace
