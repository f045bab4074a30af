/*
 * Samples a clip description at evenly spaced times and writes the result as a GLB holding one
 * skeleton, one animation and the VRMC_vrm_animation extension. All poses are computed first, so
 * the set of animated bones is known before any channel is written. Bones become the first nodes,
 * which makes a bone's index its node index; expression nodes follow them. The channels share one
 * time input, and GlbWriter gathers JSON and buffer data until Finish() returns the bytes.
 */
#include "tools/samplegen/VrmaClip.h"

#include <cmath>
#include <set>

#include "tools/samplegen/GlbWriter.h"

namespace samplegen {
namespace {
using ojson = nlohmann::ordered_json;
}

// The axis may have any length but zero: normalising a zero vector gives NaN, and that would
// spread into the quaternion.
glm::quat Rot(glm::vec3 axis, float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

std::vector<std::uint8_t> BuildVrma(const ClipSpec& desc, const BodyShape& shape) {
    GlbWriter w;
    auto& j = w.Json();
    auto bones = MakeSkeleton(shape);
    // Both ends get a key, hence the + 1: a length of 1 at 30 frames a second gives 31 keys. The
    // minimum of 2 keeps frames - 1 above zero for the division below.
    int frames = std::max(
        2, static_cast<int>(std::lround(desc.length * static_cast<float>(desc.framesPerSecond))) + 1);
    std::vector<float> times;
    std::vector<ClipPose> poses;
    for (int f = 0; f < frames; ++f) {
        // Spacing comes from the length, not the frame rate, so the last key lands on the clip's
        // end even when length times rate was rounded.
        float t = desc.length * static_cast<float>(f) / static_cast<float>(frames - 1);
        times.push_back(t);
        ClipPose p;
        desc.pose(t, p);
        poses.push_back(std::move(p));
    }
    // A bone named in a single pose still gets a full channel; poses that omit it contribute the
    // identity below.
    std::set<std::string> animated;
    for (auto& p : poses)
        for (auto& [name, q] : p.rotations) animated.insert(name);

    for (size_t i = 0; i < bones.size(); ++i) {
        glm::vec3 local =
            bones[i].position -
            (bones[i].parent >= 0 ? bones[static_cast<size_t>(bones[i].parent)].position : glm::vec3(0.0f));
        ojson n = {{"name", bones[i].name}, {"translation", ojson::array({local.x, local.y, local.z})}};
        w.Push("nodes", n);
    }
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].parent >= 0) {
            auto& p = j["nodes"][static_cast<size_t>(bones[i].parent)];
            // The array is made on the first child, so leaf nodes have no "children" at all; glTF
            // does not allow an empty one.
            if (!p.contains("children")) p["children"] = ojson::array();
            p["children"].push_back(static_cast<int>(i));
        }
    ojson sceneNodes = ojson::array({0});
    ojson expressionNodes = ojson::object();
    std::vector<std::pair<int, std::string>> exprNodeIndex;
    for (auto& [name, fn] : desc.expressions) {
        int n = w.Push("nodes", {{"name", "Expression_" + name}});
        sceneNodes.push_back(n);
        exprNodeIndex.emplace_back(n, name);
        expressionNodes[name] = {{"node", n}};
    }
    w.Push("scenes", {{"nodes", sceneNodes}});
    j["scene"] = 0;

    int input = w.AddScalars(times, true);
    ojson samplers = ojson::array(), channels = ojson::array();
    auto channel = [&](int node, const char* path, int output) {
        samplers.push_back({{"input", input}, {"output", output}, {"interpolation", "LINEAR"}});
        channels.push_back({{"sampler", static_cast<int>(samplers.size() - 1)},
                            {"target", {{"node", node}, {"path", path}}}});
    };
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].humanBone.empty() || !animated.count(bones[i].humanBone)) continue;
        std::vector<glm::vec4> q;
        glm::quat prev(1, 0, 0, 0);
        for (auto& p : poses) {
            auto it = p.rotations.find(bones[i].humanBone);
            glm::quat r = it == p.rotations.end() ? glm::quat(1, 0, 0, 0) : glm::normalize(it->second);
            if (glm::dot(prev, r) < 0) r = -r;  // keep neighbouring keys on one hemisphere
            prev = r;
            // glm's constructor takes w first, while glTF stores x, y, z, w.
            q.emplace_back(r.x, r.y, r.z, r.w);
        }
        channel(static_cast<int>(i), "rotation", w.AddQuats(q));
    }
    int hips = FindBone(bones, "hips");
    std::vector<glm::vec3> hipsT;
    // An animated translation replaces the node's own, so the rest position is added to the offset
    // here.
    for (auto& p : poses) hipsT.push_back(bones[static_cast<size_t>(hips)].position + p.hipsOffset);
    channel(hips, "translation", w.AddVec3(hipsT, false, 0));
    for (auto& [node, name] : exprNodeIndex) {
        std::vector<glm::vec3> t;
        // An expression's weight travels as the x translation of its node, clamped because the
        // pose functions may overshoot 0..1.
        for (float tm : times) t.emplace_back(std::clamp(desc.expressions.at(name)(tm), 0.0f, 1.0f), 0, 0);
        channel(node, "translation", w.AddVec3(t, false, 0));
    }
    ojson anim = {{"name", desc.name}, {"samplers", samplers}, {"channels", channels}};
    if (desc.loop) anim["extras"] = {{"loop", true}};
    w.Push("animations", anim);

    ojson humanBones = ojson::object();
    for (size_t i = 0; i < bones.size(); ++i)
        if (!bones[i].humanBone.empty()) humanBones[bones[i].humanBone] = {{"node", static_cast<int>(i)}};
    ojson ext = {{"specVersion", "1.0"}, {"humanoid", {{"humanBones", humanBones}}}};
    if (!expressionNodes.empty()) ext["expressions"] = {{"preset", expressionNodes}};
    j["extensionsUsed"] = ojson::array({"VRMC_vrm_animation"});
    j["extensions"] = {{"VRMC_vrm_animation", ext}};
    return w.Finish();
}

}  // namespace samplegen
