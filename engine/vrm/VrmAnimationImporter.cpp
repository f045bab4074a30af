/*
 * Turns the first animation of a glTF file with the VRMC_vrm_animation extension into a humanoid
 * clip. The nodes' rest transforms are mirrored and solved to world space, nodes are matched to
 * human bones and expressions, and then each channel becomes a bone rotation, the body position or
 * an expression weight, or is ignored. Rotations are stored relative to the rest pose and
 * positions in units of hips height, which takes the file's own skeleton size out of the clip.
 * Failures in parsing leave as VrmImportError, with the file name put in front when the clip is
 * loaded from a path.
 */
#include "engine/vrm/VrmAnimationImporter.h"

#include <map>

#include "engine/vrm/GltfInclude.h"
#include "engine/vrm/VrmJson.h"
#include "engine/vrm/VrmParser.h"

namespace engine {
namespace {
using json = nlohmann::json;
using vrmjson::Fail;

// VRM Animation files use VRM 1.0's frame: mirror x into ours.
glm::vec3 MirrorP(glm::vec3 v) {
    return {-v.x, v.y, v.z};
}
// Mirroring x keeps turns about x and reverses those about y and z: 90 degrees about y becomes -90
// degrees about y.
glm::quat MirrorQ(const glm::quat& q) {
    return {q.w, q.x, -q.y, -q.z};
}

struct RestNode {
    glm::vec3 t{0.0f};
    glm::quat r{1, 0, 0, 0};
    glm::vec3 s{1.0f};
};

glm::mat4 Local(const RestNode& n) {
    return glm::translate(glm::mat4(1.0f), n.t) * glm::mat4_cast(n.r) * glm::scale(glm::mat4(1.0f), n.s);
}

std::unique_ptr<AnimationClip> ParseChecked(std::span<const std::uint8_t> bytes, const GltfLimits& limits) {
    auto doc = GltfDocument::Parse(bytes, limits);
    const auto& m = doc->Model();
    const json& ext = doc->RootExtension("VRMC_vrm_animation");
    if (!ext.is_object()) Fail("not a VRM Animation: the VRMC_vrm_animation extension is missing");
    std::string sv = vrmjson::Str(ext, "specVersion", "", "VRMC_vrm_animation");
    if (!sv.starts_with("1.")) Fail("VRMC_vrm_animation: specVersion \"" + sv + "\" is not supported");
    const auto& parents = doc->NodeParents();
    size_t nodeCount = m.nodes.size();
    auto nodeRef = [&](const json& j, const std::string& what) {
        int n = vrmjson::Index(j, "node", what);
        // The cast makes a negative index huge, so one comparison covers both ends of the range.
        if (static_cast<size_t>(n) >= nodeCount)
            Fail(what + ": node " + std::to_string(n) + " does not exist");
        return n;
    };

    // Rest pose of the file's nodes, in our frame.
    std::vector<RestNode> rest(nodeCount);
    for (size_t i = 0; i < nodeCount; ++i) {
        const auto& n = m.nodes[i];
        if (n.translation.size() == 3)
            rest[i].t = MirrorP(glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
        // glTF stores a quaternion as x, y, z, w while the glm constructor takes w first, hence
        // element 3 in front.
        if (n.rotation.size() == 4)
            rest[i].r = MirrorQ(glm::normalize(
                glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                          static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]))));
        if (n.scale.size() == 3) rest[i].s = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
        if (!std::isfinite(rest[i].r.w) || !std::isfinite(rest[i].t.x))
            Fail("node " + std::to_string(i) + ": bad transform");
    }
    std::vector<glm::mat4> world(nodeCount);
    std::vector<glm::quat> worldRot(nodeCount);
    std::vector<char> done(nodeCount, 0);
    // A parent may come later in the node array than its child, so it is solved first by
    // recursion, and done keeps a node from being computed twice. The recursion ends because the
    // document has already refused cycles.
    std::function<void(size_t)> solve = [&](size_t i) {
        if (done[i]) return;
        int p = parents[i];
        if (p >= 0) solve(static_cast<size_t>(p));
        world[i] = (p >= 0 ? world[static_cast<size_t>(p)] : glm::mat4(1.0f)) * Local(rest[i]);
        // Rotation is carried separately because the world matrix also holds scale, which would
        // distort a rotation taken out of it.
        worldRot[i] =
            glm::normalize((p >= 0 ? worldRot[static_cast<size_t>(p)] : glm::quat(1, 0, 0, 0)) * rest[i].r);
        done[i] = 1;
    };
    for (size_t i = 0; i < nodeCount; ++i) solve(i);

    std::map<int, HumanBodyBones> boneOfNode;
    const json& humanoid = vrmjson::Obj(ext, "humanoid", "VRMC_vrm_animation", true);
    const json& bones = vrmjson::Obj(humanoid, "humanBones", "humanoid", true);
    for (auto it = bones.begin(); it != bones.end(); ++it) {
        auto bone = HumanBones::FromName(it.key());
        // Unknown bone names are passed over before their node is looked at.
        if (!bone) continue;
        int n = nodeRef(it.value(), "humanoid bone " + it.key());
        // A rotation channel is looked up by node and drives one bone, so a node claimed twice is
        // refused.
        if (!boneOfNode.emplace(n, *bone).second)
            Fail("humanoid: node " + std::to_string(n) + " is two bones");
    }
    int hipsNode = -1;
    for (auto& [n, b] : boneOfNode)
        if (b == HumanBodyBones::Hips) hipsNode = n;
    if (hipsNode < 0) Fail("humanoid: hips is missing");
    std::map<int, std::string> expressionOfNode;
    if (ext.contains("expressions")) {
        const json& ex = vrmjson::Obj(ext, "expressions", "VRMC_vrm_animation", false);
        for (const char* group : {"preset", "custom"}) {
            if (!ex.contains(group)) continue;
            const json& g = vrmjson::Obj(ex, group, "expressions", false);
            for (auto it = g.begin(); it != g.end(); ++it)
                expressionOfNode[nodeRef(it.value(), "expression " + it.key())] = it.key();
        }
    }

    auto clip = std::make_unique<AnimationClip>();
    clip->isHuman = true;
    float hipsHeight = world[static_cast<size_t>(hipsNode)][3].y;
    // Written as a negated comparison so that NaN fails too; the height is a divisor for all the
    // body positions below.
    if (!(hipsHeight > 1e-3f)) Fail("humanoid: the hips are not above the ground at rest");
    // At a height of 0.9, hips resting at (0, 0.9, 0) become (0, 1, 0).
    glm::vec3 restHips = glm::vec3(world[static_cast<size_t>(hipsNode)][3]) / hipsHeight;
    if (m.animations.empty()) Fail("no animation in the file");
    const auto& anim = m.animations[0];
    const json& extras = doc->Extras("animations", 0);
    // A loop value that is not a boolean makes value() throw, which Parse turns into an import
    // error.
    if (extras.is_object() && extras.value("loop", false)) clip->wrapMode = ClipWrapMode::Loop;
    clip->SetName(anim.name);

    for (size_t ci = 0; ci < anim.channels.size(); ++ci) {
        const auto& ch = anim.channels[ci];
        std::string where = "animation channel " + std::to_string(ci);
        if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= nodeCount)
            Fail(where + ": node does not exist");
        if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= anim.samplers.size())
            Fail(where + ": sampler does not exist");
        const auto& s = anim.samplers[static_cast<size_t>(ch.sampler)];
        bool cubic = s.interpolation == "CUBICSPLINE";
        bool step = s.interpolation == "STEP";
        auto times = doc->ReadFloats(s.input, 1, where + " input");
        for (size_t k = 0; k < times.size(); ++k)
            if (times[k] < 0 || (k > 0 && times[k] < times[k - 1])) Fail(where + ": key times must increase");
        // The key times were already checked above, so bad times fail the import even on a channel
        // that is skipped here.
        int comps = ch.target_path == "rotation" ? 4 : 3;
        if (ch.target_path != "rotation" && ch.target_path != "translation")
            continue;  // scale and weights are not used
        auto values = doc->ReadFloats(s.output, comps, where + " output");
        // A cubic key holds an in-tangent, the value and an out-tangent. Ten cubic rotation keys
        // therefore need 10 * 4 * 3 = 120 floats; this match keeps valueAt inside the array.
        size_t per = cubic ? 3 : 1;
        if (values.size() != times.size() * comps * per)
            Fail(where + ": output count does not match its input");
        // Picks the middle entry of a cubic key and drops its tangents, so cubic curves end up
        // linear between keys. For cubic rotation, k = 2 and c = 0 read index (2 * 3 + 1) * 4 =
        // 28.
        auto valueAt = [&](size_t k, int c) {
            return values[(k * per + (cubic ? 1 : 0)) * comps + static_cast<size_t>(c)];
        };
        int node = ch.target_node;
        int parent = parents[static_cast<size_t>(node)];
        // Both parent transforms are the rest pose, not the animated one.
        glm::quat parentRot = parent >= 0 ? worldRot[static_cast<size_t>(parent)] : glm::quat(1, 0, 0, 0);
        glm::mat4 parentWorld = parent >= 0 ? world[static_cast<size_t>(parent)] : glm::mat4(1.0f);
        auto bone = boneOfNode.find(node);
        if (ch.target_path == "rotation" && bone != boneOfNode.end()) {
            auto& curve = clip->boneRotations[static_cast<size_t>(bone->second)];
            curve.times = times;
            curve.interpolation = step ? CurveInterpolation::Step : CurveInterpolation::Linear;
            glm::quat invRest = glm::inverse(worldRot[static_cast<size_t>(node)]);
            for (size_t k = 0; k < times.size(); ++k) {
                glm::quat q(valueAt(k, 3), valueAt(k, 0), valueAt(k, 1), valueAt(k, 2));
                // The length is tested before the division, since a zero key has no direction to
                // normalise.
                float len = glm::length(glm::vec4(q.x, q.y, q.z, q.w));
                if (len < 1e-6f) Fail(where + ": a rotation key is not a quaternion");
                q = MirrorQ(q / len);
                // Gives the turn away from rest in world axes: a key equal to the rest rotation
                // yields identity. With an unrotated parent, a rest of 30 degrees about y and a
                // key of 50 yield 20.
                curve.values.push_back(glm::normalize(parentRot * q * invRest));
            }
        } else if (ch.target_path == "translation" && node == hipsNode) {
            clip->bodyPosition.times = times;
            clip->bodyPosition.interpolation = step ? CurveInterpolation::Step : CurveInterpolation::Linear;
            for (size_t k = 0; k < times.size(); ++k) {
                glm::vec3 t = MirrorP(glm::vec3(valueAt(k, 0), valueAt(k, 1), valueAt(k, 2)));
                // The key is local to the hips' parent, so it is taken to world space before
                // scaling: a world height of 0.45 over hips at 0.9 gives 0.5.
                clip->bodyPosition.values.push_back(glm::vec3(parentWorld * glm::vec4(t, 1.0f)) / hipsHeight);
            }
        } else if (ch.target_path == "translation" && expressionOfNode.count(node)) {
            auto& curve = clip->expressions[expressionOfNode[node]];
            curve.times = times;
            curve.interpolation = step ? CurveInterpolation::Step : CurveInterpolation::Linear;
            // The weight is the node's x translation as written (not mirrored).
            for (size_t k = 0; k < times.size(); ++k)
                curve.values.push_back(std::clamp(valueAt(k, 0), 0.0f, 1.0f));
        }
    }
    // Without hips keys the body gets a single key at its rest position, so the curve is not left
    // empty.
    if (clip->bodyPosition.Empty()) {
        clip->bodyPosition.times = {0.0f};
        clip->bodyPosition.values = {restHips};
    }
    // Comes last, once the curves hold their times.
    clip->RecalculateLength();
    return clip;
}
}  // namespace

std::unique_ptr<AnimationClip> VrmAnimationImporter::Parse(std::span<const std::uint8_t> bytes,
                                                           const GltfLimits& limits) {
    // Anything a checked read missed still ends as an import error, never as another exception.
    try {
        return ParseChecked(bytes, limits);
    } catch (const VrmImportError&) {
        // Import errors pass through with their own message; only other exceptions get the prefix
        // below.
        throw;
    } catch (const std::exception& e) {
        throw VrmImportError(std::string("VRM Animation: ") + e.what());
    }
}

std::unique_ptr<AnimationClip> VrmAnimationImporter::ParseFile(const std::filesystem::path& file,
                                                               const GltfLimits& limits) {
    auto bytes = ReadFileBounded(file, limits.maxFileBytes);
    try {
        auto clip = Parse(bytes, limits);
        // An unnamed animation takes the file name without its extension, so wave.vrma becomes
        // "wave".
        if (clip->Name().empty()) clip->SetName(file.stem().string());
        return clip;
    } catch (const VrmImportError& e) {
        throw VrmImportError(file.filename().string() + ": " + e.what());
    }
}

}  // namespace engine
