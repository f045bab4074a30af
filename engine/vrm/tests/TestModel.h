/*
 * Keeps a glTF document as editable JSON next to its binary buffer. The Doc helpers append bytes
 * and return the index of the new view or accessor, which MakeModel then stores in meshes and
 * skins. Serialising is a separate last step, so a test can take a valid model, change one value
 * in the JSON and then write it out. Node and accessor numbers follow from the order of the calls,
 * and tests refer to them as literals.
 */
#pragma once

// Builds small glTF/VRM documents in memory for the importer's tests: a
// minimal humanoid (the required bones, a chain of two spring joints under
// the head), one skinned mesh with two morph targets, written as GLB.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vrmtest {

using json = nlohmann::json;

struct Doc {
    json j;
    std::vector<std::uint8_t> bin;

    // Appends raw bytes and returns the index of the view that covers them. The start is padded to
    // a multiple of 4 to keep the data aligned, but the padding is not counted in a byteLength:
    // after a 6-byte view at offset 0, the next one starts at 8.
    int View(const void* data, size_t n) {
        while (bin.size() % 4) bin.push_back(0);
        size_t off = bin.size();
        bin.insert(bin.end(), static_cast<const std::uint8_t*>(data),
                   static_cast<const std::uint8_t*>(data) + n);
        j["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", off}, {"byteLength", n}});
        return static_cast<int>(j["bufferViews"].size() - 1);
    }
    // `comps` must agree with `type`, as nothing checks it: 9 floats as VEC3 with 3 components
    // give a count of 3, and a remainder would be dropped by the division.
    int Floats(const std::vector<float>& f, const char* type, int comps) {
        int v = View(f.data(), f.size() * 4);
        j["accessors"].push_back({{"bufferView", v},
                                  {"componentType", 5126},
                                  {"count", f.size() / static_cast<size_t>(comps)},
                                  {"type", type}});
        return static_cast<int>(j["accessors"].size() - 1);
    }
    // Same scheme as Floats with 2-byte elements: 12 values as VEC4 give a count of 3.
    int U16(const std::vector<std::uint16_t>& u, const char* type, int comps) {
        int v = View(u.data(), u.size() * 2);
        j["accessors"].push_back({{"bufferView", v},
                                  {"componentType", 5123},
                                  {"count", u.size() / static_cast<size_t>(comps)},
                                  {"type", type}});
        return static_cast<int>(j["accessors"].size() - 1);
    }
    // Works on copies, so the document can be edited further and written again. The "buffers"
    // entry is replaced here, which means that a test's own edit of it would not survive this
    // call.
    std::vector<std::uint8_t> Glb() const {
        json jj = j;
        std::vector<std::uint8_t> b = bin;
        while (b.size() % 4) b.push_back(0);
        jj["buffers"] = json::array({{{"byteLength", b.size()}}});
        // Dumped after the buffer length is set, since that length is part of the text. Trailing
        // spaces are legal JSON, so they can fill the chunk up to a multiple of 4.
        std::string text = jj.dump();
        while (text.size() % 4) text.push_back(' ');
        std::vector<std::uint8_t> out;
        // Writes the low byte first whatever the host's byte order. 0x46546C67 thus becomes 67 6C
        // 54 46, the letters "glTF", and the two chunk types below read "JSON" and "BIN" plus a
        // zero.
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        u32(0x46546C67);
        u32(2);
        // 28 is the 12-byte file header plus two chunk headers of 8 bytes.
        u32(static_cast<std::uint32_t>(28 + text.size() + b.size()));
        u32(static_cast<std::uint32_t>(text.size()));
        u32(0x4E4F534A);
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<std::uint32_t>(b.size()));
        u32(0x004E4942);
        out.insert(out.end(), b.begin(), b.end());
        return out;
    }
};

struct Bone {
    const char* name;
    // A node index, not a position in the list: the bone at position i is node i + 1, so 1 means
    // hips.
    int parent;
    float x, y, z;  // local translation
};

// Node indices: 0 Root (armature), 1.. the bones below, then the mesh node.
inline const std::vector<Bone>& Bones() {
    // A parent has to come before its children, because MakeModel attaches a bone to a node that
    // it has already added. Tests use the resulting numbers (5 head, 14 leftHand, 19 to 21 hair),
    // so an insertion in the middle breaks them.
    static const std::vector<Bone> b = {
        {"hips", 0, 0, 0.9f, 0},
        {"spine", 1, 0, 0.1f, 0},
        {"chest", 2, 0, 0.15f, 0},
        {"neck", 3, 0, 0.2f, 0},
        {"head", 4, 0, 0.1f, 0},
        {"leftUpperLeg", 1, 0.1f, -0.05f, 0},
        {"leftLowerLeg", 6, 0, -0.4f, 0},
        {"leftFoot", 7, 0, -0.4f, 0},
        {"rightUpperLeg", 1, -0.1f, -0.05f, 0},
        {"rightLowerLeg", 9, 0, -0.4f, 0},
        {"rightFoot", 10, 0, -0.4f, 0},
        {"leftUpperArm", 3, 0.2f, 0.15f, 0},
        {"leftLowerArm", 12, 0.25f, 0, 0},
        {"leftHand", 13, 0.25f, 0, 0},
        {"rightUpperArm", 3, -0.2f, 0.15f, 0},
        {"rightLowerArm", 15, -0.25f, 0, 0},
        {"rightHand", 16, -0.25f, 0, 0},
        {"leftToes", 8, 0, -0.05f, 0.1f},
        {"hair1", 5, 0, 0.1f, -0.1f},
        {"hair2", 19, 0, -0.1f, 0},
        {"hair3", 20, 0, -0.1f, 0},
    };
    return b;
}

// A valid VRM 1.0 model (or 0.x with vrm0 = true) as a document to edit.
inline Doc MakeModel(bool vrm0 = false) {
    Doc d;
    d.j["asset"] = {{"version", "2.0"}};
    d.j["bufferViews"] = json::array();
    d.j["accessors"] = json::array();
    json nodes = json::array({{{"name", "Root"}, {"children", json::array()}}});
    for (size_t i = 0; i < Bones().size(); ++i) {
        const auto& b = Bones()[i];
        nodes.push_back({{"name", b.name}, {"translation", {b.x, b.y, b.z}}});
        // Indexing a node without "children" creates a null there, and push_back turns that into
        // an array, so leaf bones end up without the key.
        nodes[static_cast<size_t>(b.parent)]["children"].push_back(i + 1);
    }
    // A skinned triangle on the head with two morph targets.
    int pos = d.Floats({0, 1.4f, 0, 0.1f, 1.4f, 0, 0, 1.5f, 0}, "VEC3", 3);
    // glTF requires bounds on position accessors, and they have to match the three vertices above.
    d.j["accessors"][static_cast<size_t>(pos)]["min"] = {0, 1.4, 0};
    d.j["accessors"][static_cast<size_t>(pos)]["max"] = {0.1, 1.5, 0};
    // These index the skin's joint list, not the nodes. That list holds just node 5, so the three
    // vertices follow the head with weight 1.
    int joints = d.U16({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "VEC4", 4);
    int weights = d.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4", 4);
    int t0 = d.Floats({0, -0.01f, 0, 0, -0.01f, 0, 0, 0, 0}, "VEC3", 3);
    int t1 = d.Floats({0.01f, 0, 0, 0, 0, 0, 0, 0, 0}, "VEC3", 3);
    // glTF stores matrices column by column, so elements 12 to 14 are the translation. The head
    // stands at 0.9 + 0.1 + 0.15 + 0.2 + 0.1 = 1.45, which -1.45 cancels.
    int ibm = d.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1.45f, 0, 1}, "MAT4", 16);
    d.j["meshes"] = json::array(
        {{{"name", "Face"},
          {"primitives",
           json::array({{{"attributes", {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                         {"targets", json::array({{{"POSITION", t0}}, {{"POSITION", t1}}})}}})},
          {"extras", {{"targetNames", {"blink", "happy"}}}}}});
    d.j["skins"] = json::array({{{"joints", {5}}, {"inverseBindMatrices", ibm}}});
    nodes.push_back({{"name", "FaceMesh"}, {"mesh", 0}, {"skin", 0}});
    // 21 bones after the root make this node 22. It is a second scene root, outside the armature.
    int meshNode = static_cast<int>(nodes.size() - 1);
    d.j["nodes"] = nodes;
    d.j["scenes"] = json::array({{{"nodes", {0, meshNode}}}});
    d.j["scene"] = 0;
    if (!vrm0) {
        json bones = json::object();
        // Names that begin with "hair" are left out: they are spring joints and not humanoid
        // bones.
        for (size_t i = 0; i < Bones().size(); ++i)
            if (std::string(Bones()[i].name).rfind("hair", 0) != 0)
                bones[Bones()[i].name] = {{"node", i + 1}};
        d.j["extensionsUsed"] = {"VRMC_vrm", "VRMC_springBone"};
        d.j["extensions"]["VRMC_vrm"] = {
            {"specVersion", "1.0"},
            {"meta",
             {{"name", "Test"}, {"authors", {"Tester"}}, {"licenseUrl", "https://example.com/licence"}}},
            {"humanoid", {{"humanBones", bones}}},
            {"expressions",
             {{"preset",
               {{"blink",
                 {{"morphTargetBinds", json::array({{{"node", meshNode}, {"index", 0}, {"weight", 1.0}}})}}},
                {"happy",
                 {{"morphTargetBinds", json::array({{{"node", meshNode}, {"index", 1}, {"weight", 0.5}}})},
                  {"overrideBlink", "block"}}}}}}}};
        // The last joint carries no settings, as it just ends the chain. Zero stiffness leaves
        // gravity as the pull on the hair, which the tests of hanging rely on.
        d.j["extensions"]["VRMC_springBone"] = {
            {"specVersion", "1.0"},
            {"colliders",
             json::array(
                 {{{"node", 5}, {"shape", {{"sphere", {{"offset", {0, 0, 0}}, {"radius", 0.05}}}}}}})},
            {"colliderGroups", json::array({{{"name", "head"}, {"colliders", {0}}}})},
            {"springs",
             json::array({{{"name", "hair"},
                           {"joints", json::array({{{"node", 19}, {"gravityPower", 1.0}, {"stiffness", 0.0}},
                                                   {{"node", 20}, {"gravityPower", 1.0}, {"stiffness", 0.0}},
                                                   {{"node", 21}}})},
                           {"colliderGroups", {0}}}})}};
    } else {
        json bones = json::array();
        for (size_t i = 0; i < Bones().size(); ++i)
            if (std::string(Bones()[i].name).rfind("hair", 0) != 0)
                bones.push_back({{"bone", Bones()[i].name}, {"node", i + 1}});
        d.j["extensionsUsed"] = {"VRM"};
        // Differs from 1.0 in shape as well as names: a bind names a mesh instead of a node, its
        // weight is a percentage (50 for 0.5), and a spring lists just its first bone, 19. The
        // spelling "stiffiness" is the format's own key and has to stay.
        d.j["extensions"]["VRM"] = {
            {"specVersion", "0.0"},
            {"meta", {{"title", "Old"}, {"author", "Someone"}, {"licenseName", "CC0"}}},
            {"humanoid", {{"humanBones", bones}}},
            {"blendShapeMaster",
             {{"blendShapeGroups",
               json::array({{{"name", "Joy"},
                             {"presetName", "joy"},
                             {"binds", json::array({{{"mesh", 0}, {"index", 1}, {"weight", 50}}})}}})}}},
            {"secondaryAnimation",
             {{"boneGroups", json::array({{{"stiffiness", 0.5},
                                           {"gravityPower", 1.0},
                                           {"dragForce", 0.4},
                                           {"bones", {19}},
                                           {"colliderGroups", json::array()}}})},
              {"colliderGroups", json::array()}}}};
    }
    return d;
}

}  // namespace vrmtest
