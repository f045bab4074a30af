/*
 * Builds a humanoid avatar entirely in code and returns it as the bytes of a VRM 1.0 model. The
 * skeleton comes first, extended with helper and hair joints, and its bone order then fixes the
 * node numbers, skin joints and vertex bindings used by all later steps. Simple solids are
 * collected per material in Geometry buffers, the face meshes get one morph target per name in
 * kShapes, and GlbWriter stores the arrays and the JSON. The VRM metadata, expressions and spring
 * bones come last because they refer to nodes, meshes and images by indices assigned earlier.
 */
#include "tools/samplegen/CharacterModel.h"

#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "tools/samplegen/GlbWriter.h"
#include "tools/samplegen/Images.h"

namespace samplegen {
namespace {
using ojson = nlohmann::ordered_json;
constexpr float kPi = 3.14159265358979f;

// Vertex data for one primitive, kept as parallel arrays: entry i of positions, normals, uvs,
// joints and weights describes the same vertex. Vertices must be added through Vertex() so the
// arrays stay the same length. The shape methods append, and offset their indices by the vertices
// already present, so many solids can share one buffer.
struct Geometry {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights;
    std::vector<std::uint32_t> indices;

    // Binds the vertex rigidly to a single joint with full weight, so there is no blending across
    // bones. `joint` is a bone index, not a node index. The normal may have any length, and one
    // close to zero becomes +y to avoid dividing by zero. Returns the index of the new vertex.
    std::uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv, int joint) {
        positions.push_back(p);
        float len = glm::length(n);
        normals.push_back(len > 1e-6f ? n / len : glm::vec3(0, 1, 0));
        uvs.push_back(uv);
        // Unused joint slots stay 0 with weight 0, as the format recommends.
        glm::u16vec4 j(static_cast<std::uint16_t>(joint), 0, 0, 0);
        joints.push_back(j);
        weights.emplace_back(1, 0, 0, 0);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }

    // An open tube from a to b, `sides` around.
    void Tube(glm::vec3 a, glm::vec3 b, float ra, float rb, int sides, int joint, float squashZ = 1.0f) {
        // The two ends must differ, because a zero-length axis cannot be normalized.
        glm::vec3 axis = glm::normalize(b - a);
        // The reference must not be parallel to the axis or the cross product vanishes. A vertical
        // tube has |axis.y| = 1 and therefore uses z, while an arm along x uses y.
        glm::vec3 ref = std::fabs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        glm::vec3 u = glm::normalize(glm::cross(axis, ref)), v = glm::cross(axis, u);
        std::uint32_t base = static_cast<std::uint32_t>(positions.size());
        for (int ring = 0; ring < 2; ++ring) {
            glm::vec3 c = ring ? b : a;
            float r = ring ? rb : ra;
            // Each ring repeats its first point at the end so the texture can run from u = 0 to u
            // = 1 without wrapping back. With 8 sides that is 9 vertices per ring, 18 per tube and
            // 48 indices.
            for (int s = 0; s <= sides; ++s) {
                float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
                glm::vec3 n = u * std::cos(t) + v * std::sin(t);
                glm::vec3 off = n * r;
                // Flattens the cross-section along world z, not along the tube's own frame, which
                // gives the torso and hands less depth than width.
                off.z *= squashZ;
                Vertex(c + off, n,
                       {static_cast<float>(s) / static_cast<float>(sides), static_cast<float>(ring)}, joint);
            }
        }
        auto row = static_cast<std::uint32_t>(sides + 1);
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(sides); ++s) {
            // i0 and i1 are neighbours on the ring at a, i2 and i3 sit opposite them on the ring
            // at b. Since u, v and the axis form a right-handed frame, this order makes the
            // triangles face outwards.
            std::uint32_t i0 = base + s, i1 = base + s + 1, i2 = base + row + s, i3 = base + row + s + 1;
            indices.insert(indices.end(), {i0, i1, i2, i1, i3, i2});
        }
    }

    // An ellipsoid; `keep` selects which vertices' latitude band to emit (cap or whole).
    void Ellipsoid(glm::vec3 c, glm::vec3 r, int lon, int lat, int joint, float latFrom = 0.0f,
                   float latTo = 1.0f) {
        std::uint32_t base = static_cast<std::uint32_t>(positions.size());
        for (int i = 0; i <= lat; ++i) {
            // Latitude runs as a fraction from 0 at the top to 1 at the bottom, so a range of 0 to
            // 0.5 gives just the upper half. The same value serves as the v texture coordinate.
            float v = latFrom + (latTo - latFrom) * static_cast<float>(i) / static_cast<float>(lat);
            float phi = v * kPi;  // 0 at the top
            for (int j = 0; j <= lon; ++j) {
                float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(lon);
                glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
                // The position scales the unit direction by the radii, but the normal divides by
                // them, because the surface of a stretched sphere leans the opposite way. Vertex()
                // restores unit length, and the radii must be non-zero.
                Vertex(c + n * r, n / r, {static_cast<float>(j) / static_cast<float>(lon), v}, joint);
            }
        }
        auto row = static_cast<std::uint32_t>(lon + 1);
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(lat); ++i)
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(lon); ++j) {
                // a and b are neighbours on the upper row, d and e lie below them. A full
                // ellipsoid collapses its first and last rows to a point, so one triangle of each
                // quad there has no area.
                std::uint32_t a = base + i * row + j, b = a + 1, d = a + row, e = d + 1;
                indices.insert(indices.end(), {a, d, b, b, d, e});
            }
    }

    // A flat ellipse facing +z.
    void Disc(glm::vec3 c, glm::vec2 r, int segments, int joint) {
        // The centre is stored first and followed by segments + 1 rim points, the last repeating
        // the first. A disc therefore adds segments + 2 vertices, a count the eye and brow ranges
        // further down depend on.
        std::uint32_t centre = Vertex(c, {0, 0, 1}, {0.5f, 0.5f}, joint);
        for (int s = 0; s <= segments; ++s) {
            float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vertex(c + glm::vec3(std::cos(t) * r.x, std::sin(t) * r.y, 0), {0, 0, 1},
                   {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)}, joint);
        }
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
            indices.insert(indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
};

// The position in this list is the morph target index. Targets are written in this order for both
// face meshes, targetNames copies it, and the expression binds look indices up in it. A new name
// also needs a branch in FaceDelta and usually one in faceTargets, otherwise its target does not
// move anything.
const std::vector<std::string> kShapes = {"neutral",   "happy",    "angry",     "sad",        "relaxed",
                                          "surprised", "blink",    "blinkLeft", "blinkRight", "lookUp",
                                          "lookDown",  "lookLeft", "lookRight", "aa",         "ih",
                                          "ou",        "ee",       "oh",        "cheek"};

// Smooth falloff around c: 1 at the centre, about 0.37 at distance r and about 0.02 at 2r. It
// never reaches exactly zero, so nearby regions overlap slightly.
float Bump(glm::vec2 p, glm::vec2 c, float r) {
    glm::vec2 d = (p - c) / r;
    return std::exp(-glm::dot(d, d));
}

// Deltas of one face shape for a vertex at `p` (relative to the head centre,
// in units of the head radius; x is the model's left in this frame).
glm::vec3 FaceDelta(const std::string& shape, glm::vec3 p, bool front) {
    // The features are located by x and y alone, so without this test the back of the head would
    // move along with the face.
    if (!front) return glm::vec3(0.0f);
    glm::vec2 q(p.x, p.y);
    // Each weight marks one region of the face, mirrored across x = 0, with the left eye on the
    // positive side. The mouth centre at y = -0.45 matches the height at which the separate mouth
    // disc is placed, so changing one calls for changing the other.
    float eyeL = Bump(q, {0.38f, 0.12f}, 0.2f), eyeR = Bump(q, {-0.38f, 0.12f}, 0.2f), eyes = eyeL + eyeR;
    float mouth = Bump(q, {0, -0.45f}, 0.25f);
    float corners = Bump(q, {0.22f, -0.45f}, 0.12f) + Bump(q, {-0.22f, -0.45f}, 0.12f);
    float brows = Bump(q, {0.38f, 0.4f}, 0.18f) + Bump(q, {-0.38f, 0.4f}, 0.18f);
    float cheeks = Bump(q, {0.45f, -0.15f}, 0.2f) + Bump(q, {-0.45f, -0.15f}, 0.2f);
    // The results are in head radii too, and the caller scales them to model units. At the centre
    // of an eye, blink gives about -0.1, which for a head half-height of 0.1 is a drop of 0.01.
    if (shape == "happy") return {0, 0.08f * corners - 0.03f * eyes, 0};
    if (shape == "angry")
        return {-0.03f * brows * (p.x > 0 ? 1.0f : -1.0f), -0.06f * brows - 0.04f * corners, 0};
    if (shape == "sad") return {0, 0.04f * brows - 0.06f * corners, 0};
    if (shape == "relaxed") return {0, -0.04f * eyes + 0.04f * corners, 0};
    if (shape == "surprised") return {0, 0.07f * brows + 0.03f * eyes - 0.08f * mouth, 0.01f * mouth};
    if (shape == "blink") return {0, -0.1f * eyes, 0};
    if (shape == "blinkLeft") return {0, -0.1f * eyeL, 0};
    if (shape == "blinkRight") return {0, -0.1f * eyeR, 0};
    if (shape == "lookUp") return {0, 0.02f * eyes, 0};
    if (shape == "lookDown") return {0, -0.02f * eyes, 0};
    if (shape == "lookLeft") return {0.02f * eyes, 0, 0};
    if (shape == "lookRight") return {-0.02f * eyes, 0, 0};
    if (shape == "aa") return {0, -0.12f * mouth, 0};
    // The sign of x mirrors the sideways motion. A positive factor, as here and in "ee", widens
    // the mouth, while the negative one in "ou" and "oh" pulls both sides towards the middle.
    if (shape == "ih") return {0.06f * mouth * (p.x > 0 ? 1.0f : -1.0f), -0.03f * mouth, 0};
    if (shape == "ou") return {-0.05f * mouth * (p.x > 0 ? 1.0f : -1.0f), -0.04f * mouth, 0.03f * mouth};
    if (shape == "ee") return {0.04f * mouth * (p.x > 0 ? 1.0f : -1.0f), -0.06f * mouth, 0};
    if (shape == "oh") return {-0.03f * mouth * (p.x > 0 ? 1.0f : -1.0f), -0.1f * mouth, 0.02f * mouth};
    if (shape == "cheek") return {0, 0.01f * cheeks, 0.03f * cheeks};
    // "neutral" ends here, as would an unknown name, and yields no movement.
    return glm::vec3(0.0f);
}

ojson V3(glm::vec3 v) {
    return ojson::array({v.x, v.y, v.z});
}
ojson V4(glm::vec4 v) {
    return ojson::array({v.x, v.y, v.z, v.w});
}

// Builds a glTF material with plain PBR values for viewers that lack MToon, plus the MToon
// extension. A negative texture index leaves the texture out, and an outline width of zero or less
// switches the outline mode to "none".
ojson MToon(glm::vec3 base, glm::vec3 shade, int texture, float outline, glm::vec3 outlineColor) {
    ojson m;
    m["pbrMetallicRoughness"] = {
        {"baseColorFactor", V4(glm::vec4(base, 1))}, {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}};
    if (texture >= 0) m["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", texture}};
    ojson t = {{"specVersion", "1.0"},
               {"shadeColorFactor", V3(shade)},
               {"shadingToonyFactor", 0.9},
               {"shadingShiftFactor", 0.0},
               {"giEqualizationFactor", 0.9},
               {"parametricRimColorFactor", V3(glm::vec3(0.2f))},
               {"parametricRimFresnelPowerFactor", 5.0},
               {"rimLightingMixFactor", 1.0},
               {"outlineWidthMode", outline > 0 ? "worldCoordinates" : "none"},
               {"outlineWidthFactor", outline},
               {"outlineColorFactor", V3(outlineColor)},
               {"outlineLightingMixFactor", 1.0}};
    m["extensions"] = {{"VRMC_materials_mtoon", t}};
    return m;
}
}  // namespace

const std::vector<std::string>& FaceShapeNames() {
    return kShapes;
}

std::vector<std::uint8_t> BuildCharacterVrm(const CostumeSpec& desc) {
    GlbWriter w;
    // A reference into the writer's document, so edits made through it and entries added with Push
    // end up in the same JSON.
    auto& j = w.Json();
    auto bones = MakeSkeleton(desc.shape);
    // Looks a bone up by its humanoid name and returns a copy of its position in model space. The
    // index is used unchecked, so the name must exist in the skeleton. Bones are captured by
    // reference, which keeps the lookup valid while helper joints are appended.
    auto pos = [&](const std::string& human) {
        return bones[static_cast<size_t>(FindBone(bones, human))].position;
    };
    auto idx = [&](const std::string& human) { return FindBone(bones, human); };
    const float H = desc.shape.height;
    // Head size used for the face, hair and head offsets. A height of 1.55 with a head scale of 1
    // gives about 0.2.
    const float hs = 0.13f * H * desc.shape.headScale;

    // Helper joints: twist helpers on the forearms, hair.
    for (int side = 0; side < 2; ++side) {
        std::string L = side == 0 ? "left" : "right";
        glm::vec3 a = pos(L + "LowerArm"), b = pos(L + "Hand");
        // Placed 60% of the way from elbow to wrist. Helper joints are appended after the skeleton
        // so existing bone indices do not shift, and the empty humanoid name keeps them out of the
        // humanBones map.
        bones.push_back({side == 0 ? "LeftForearmTwist" : "RightForearmTwist", "", idx(L + "LowerArm"),
                         a + (b - a) * 0.6f});
    }
    // The head bone is at the bottom of the skull, so the centre of the ellipsoid lies half a head
    // size above it.
    glm::vec3 headC = pos("head") + glm::vec3(0, 0.5f * hs, 0.005f);
    glm::vec3 headR(0.43f * hs, 0.5f * hs, 0.46f * hs);
    int hairRoot = static_cast<int>(bones.size());
    bones.push_back({"HairRoot", "", idx("head"), headC + glm::vec3(0, 0.3f * hs, -0.1f * hs)});
    struct Strand {
        std::vector<int> joints;
    };
    std::vector<Strand> strands;
    int strandCount = desc.longHair ? 6 : 4;
    float strandLength = desc.longHair ? 0.42f * H / 1.55f : 0.12f * H / 1.55f;
    for (int s = 0; s < strandCount; ++s) {
        // Spreads the strands evenly from -1.1 to 1.1 radians around the back of the head. Four
        // strands get about -1.1, -0.37, 0.37 and 1.1. There must be at least two, since the
        // divisor is strandCount - 1.
        float ang =
            (static_cast<float>(s) / static_cast<float>(strandCount - 1) - 0.5f) * 2.2f;  // across the back
        glm::vec3 start =
            headC + glm::vec3(std::sin(ang) * headR.x * 0.9f, 0.1f * hs, -std::cos(ang) * headR.z * 0.9f);
        Strand st;
        int parent = hairRoot;
        for (int k = 0; k < 4; ++k) {
            // Four joints divide the strand into three equal drops. Each step also moves 0.02
            // further back and slightly outwards, so the hair hangs clear of the neck.
            glm::vec3 p =
                start + glm::vec3(std::sin(ang) * 0.01f * k, -strandLength * static_cast<float>(k) / 3.0f,
                                  -0.02f * static_cast<float>(k));
            bones.push_back({"Hair" + std::to_string(s + 1) + "_" + std::to_string(k + 1), "", parent, p});
            // Each joint becomes the parent of the next, giving the unbroken root-to-tip chain
            // that the spring definition needs.
            parent = static_cast<int>(bones.size() - 1);
            st.joints.push_back(parent);
        }
        strands.push_back(st);
    }

    // Nodes. Node 0 is the armature root; joints follow in skeleton order.
    const int nodeBase = 1;
    // Only the hips hang directly below the root, so all other bones must descend from them to be
    // part of the scene. All joints have to be in `bones` by now, because node numbers are bone
    // index + nodeBase from here on.
    w.Push("nodes", {{"name", "Root"}, {"children", ojson::array({nodeBase + idx("hips")})}});
    std::vector<ojson> nodes;
    for (size_t i = 0; i < bones.size(); ++i) {
        // Nodes store translations relative to their parent. With no rest rotations, that is
        // simply the difference of the two model-space positions, and a bone without a parent
        // keeps its own position.
        glm::vec3 local =
            bones[i].position -
            (bones[i].parent >= 0 ? bones[static_cast<size_t>(bones[i].parent)].position : glm::vec3(0.0f));
        ojson n = {{"name", bones[i].name}, {"translation", V3(local)}};
        nodes.push_back(n);
    }
    // Child lists are filled in on the local copies, and the nodes are pushed only once they are
    // complete. The key is created on demand because glTF does not allow an empty children array.
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].parent >= 0) {
            auto& p = nodes[static_cast<size_t>(bones[i].parent)];
            if (!p.contains("children")) p["children"] = ojson::array();
            p["children"].push_back(nodeBase + static_cast<int>(i));
        }
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == "LeftForearmTwist" || bones[i].name == "RightForearmTwist") {
            std::string hand = bones[i].name[0] == 'L' ? "leftHand" : "rightHand";
            // The twist joint takes over half of the hand's roll about X, the direction in which
            // the arm extends. Turning the hand by 60 degrees turns the helper by 30, which
            // spreads the twist along the forearm.
            ojson roll = {{"source", nodeBase + idx(hand)}, {"rollAxis", "X"}, {"weight", 0.5}};
            ojson constraint = {{"specVersion", "1.0"}, {"constraint", {{"roll", roll}}}};
            nodes[i]["extensions"] = {{"VRMC_node_constraint", constraint}};
        }
    }
    for (auto& n : nodes) w.Push("nodes", n);

    // Textures: small patterns per material, plus the thumbnail.
    w.Push("samplers", {{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", 10497}, {"wrapT", 10497}});
    // Pattern 0 is flat, 1 draws horizontal bands that are 8% darker, and any other value darkens
    // gradually to 10% along x. The callers pass white because the texture is multiplied by the
    // material's base colour, which supplies the actual tint.
    auto texture = [&](const std::string& name, glm::vec3 color, int pattern) {
        auto png = MakePng(16, 16, [&](float x, float y) {
            float t = pattern == 0   ? 0.0f
                      : pattern == 1 ? (std::fmod(y * 4.0f, 1.0f) < 0.5f ? 0.08f : 0.0f)
                                     : 0.1f * x;
            return glm::vec4(color * (1.0f - t), 1.0f);
        });
        int image = w.AddImage(png, name);
        return w.Push("textures", {{"sampler", 0}, {"source", image}});
    };
    int texSkin = texture("skin", glm::vec3(1.0f), 0);
    int texCostume = texture("costume", glm::vec3(1.0f), 1);
    int texHair = texture("hair", glm::vec3(1.0f), 2);
    // The first matching test wins, so the face covers the hair. At (0.5, 0.3) the scaled distance
    // is 0.135 and the pixel is skin. At (0.5, 0.15) it is 0.27, outside the face, but the plain
    // distance of 0.3 is still inside the hair circle.
    auto thumb = MakePng(64, 64, [&](float x, float y) {
        glm::vec2 d(x - 0.5f, y - 0.45f);
        if (glm::length(d * glm::vec2(1.0f, 0.9f)) < 0.25f) return glm::vec4(desc.skinColor, 1);
        if (y < 0.35f && glm::length(d) < 0.33f) return glm::vec4(desc.hairColor, 1);
        if (y > 0.72f) return glm::vec4(desc.costumeColor, 1);
        return glm::vec4(glm::mix(glm::vec3(0.9f, 0.95f, 1.0f), desc.accentColor, 0.3f), 1);
    });
    int thumbImage = w.AddImage(thumb, "thumbnail");

    // Materials.
    glm::vec3 dark = glm::vec3(0.15f, 0.1f, 0.1f);
    int matSkin = w.Push("materials", MToon(desc.skinColor, desc.skinColor * glm::vec3(0.85f, 0.7f, 0.7f),
                                            texSkin, 0.0015f, dark));
    j["materials"][static_cast<size_t>(matSkin)]["name"] = "Skin";
    int matCostume =
        w.Push("materials", MToon(desc.costumeColor, desc.costumeColor * 0.6f, texCostume, 0.002f, dark));
    j["materials"][static_cast<size_t>(matCostume)]["name"] = "Costume";
    int matAccent = w.Push("materials", MToon(desc.accentColor, desc.accentColor * 0.7f, -1, 0.002f, dark));
    j["materials"][static_cast<size_t>(matAccent)]["name"] = "Accent";
    int matHair = w.Push("materials", MToon(desc.hairColor, desc.hairColor * 0.6f, texHair, 0.002f, dark));
    j["materials"][static_cast<size_t>(matHair)]["name"] = "Hair";
    // The hair cap and strands are open surfaces, so their inner sides can come into view and must
    // be drawn too.
    j["materials"][static_cast<size_t>(matHair)]["doubleSided"] = true;
    // Separate from the body skin so that the face can go without an outline and have a slightly
    // lighter shade colour.
    int matFace = w.Push("materials", MToon(desc.skinColor, desc.skinColor * glm::vec3(0.9f, 0.75f, 0.75f),
                                            texSkin, 0.0f, dark));
    j["materials"][static_cast<size_t>(matFace)]["name"] = "Face";
    int matEye = w.Push("materials", MToon(glm::vec3(0.12f, 0.1f, 0.2f), glm::vec3(0.08f), -1, 0.0f, dark));
    j["materials"][static_cast<size_t>(matEye)]["name"] = "FaceParts";

    // Body: one primitive per material.
    Geometry skin, costume, accent, hair;
    // Scale for body measurements, which are written for a height of 1.55. A model 3.1 tall gets k
    // = 2 and limbs twice as thick.
    float k = H / 1.55f;
    auto J = [&](const std::string& h) { return idx(h); };
    // Each tube is bound to the bone at its starting end and moves rigidly with it. Neighbouring
    // torso tubes share a joint position and a radius, for example 0.09 at the spine, so they meet
    // without a step at rest.
    costume.Tube(pos("hips") - glm::vec3(0, 0.03f * k, 0), pos("spine"), 0.1f * k, 0.09f * k, 10, J("hips"),
                 0.7f);
    costume.Tube(pos("spine"), pos("chest"), 0.09f * k, 0.095f * k, 10, J("spine"), 0.7f);
    costume.Tube(pos("chest"), pos("upperChest"), 0.095f * k, 0.1f * k, 10, J("chest"), 0.7f);
    costume.Tube(pos("upperChest"), pos("neck"), 0.1f * k, 0.06f * k, 10, J("upperChest"), 0.7f);
    skin.Tube(pos("neck"), pos("head") + glm::vec3(0, 0.02f * k, 0), 0.03f * k, 0.03f * k, 8, J("neck"));
    for (int side = 0; side < 2; ++side) {
        std::string L = side == 0 ? "left" : "right";
        costume.Tube(pos(L + "Shoulder"), pos(L + "UpperArm"), 0.045f * k, 0.04f * k, 8, J(L + "Shoulder"));
        costume.Tube(pos(L + "UpperArm"), pos(L + "LowerArm"), 0.038f * k, 0.032f * k, 8, J(L + "UpperArm"));
        skin.Tube(pos(L + "LowerArm"), pos(L + "Hand"), 0.03f * k, 0.024f * k, 8, J(L + "LowerArm"));
        glm::vec3 hand = pos(L + "Hand");
        // The left side of the model is on +x, so the palm extends towards +x there and towards -x
        // on the right.
        float x = side == 0 ? 1.0f : -1.0f;
        skin.Tube(hand, hand + glm::vec3(x * 0.07f * desc.shape.armScale, 0, 0), 0.025f * k, 0.022f * k, 6,
                  J(L + "Hand"), 0.5f);
        for (const char* f : {"Thumb", "Index", "Middle", "Ring", "Little"}) {
            // The thumb has no intermediate bone. Its chain runs metacarpal, proximal, distal,
            // where the other fingers run proximal, intermediate, distal, so both cases give three
            // segments.
            std::string a = L + f + (std::string(f) == "Thumb" ? "Metacarpal" : "Proximal");
            std::string b = L + f + (std::string(f) == "Thumb" ? "Proximal" : "Intermediate");
            std::string c = L + f + "Distal";
            skin.Tube(pos(a), pos(b), 0.007f * k, 0.0065f * k, 4, J(a));
            skin.Tube(pos(b), pos(c), 0.0065f * k, 0.006f * k, 4, J(b));
            // No bone marks the fingertip, so it is extrapolated by 80% of the previous segment,
            // in the same direction.
            glm::vec3 tip = pos(c) + (pos(c) - pos(b)) * 0.8f;
            skin.Tube(pos(c), tip, 0.006f * k, 0.005f * k, 4, J(c));
        }
        // The thigh is always costume. The lower leg after it goes into the skin buffer when there
        // is a skirt, leaving the legs bare below the hem, and into the costume buffer otherwise.
        costume.Tube(pos(L + "UpperLeg"), pos(L + "LowerLeg"), 0.065f * k, 0.05f * k, 8, J(L + "UpperLeg"));
        (desc.skirt ? skin : costume)
            .Tube(pos(L + "LowerLeg"), pos(L + "Foot"), 0.045f * k, 0.035f * k, 8, J(L + "LowerLeg"));
        accent.Tube(pos(L + "Foot") + glm::vec3(0, 0.01f, -0.03f * k),
                    pos(L + "Toes") + glm::vec3(0, 0.01f, 0.02f * k), 0.035f * k, 0.03f * k, 8, J(L + "Foot"),
                    0.6f);
    }
    if (desc.skirt) {
        glm::vec3 top = pos("hips") + glm::vec3(0, 0.02f * k, 0);
        // The skirt widens from 0.11 to 0.2 and is bound entirely to the hips, so it does not
        // follow the legs when they move.
        costume.Tube(top, top - glm::vec3(0, 0.2f * k, 0), 0.11f * k, 0.2f * k, 12, J("hips"), 0.8f);
    }
    accent.Tube(pos("upperChest") + glm::vec3(0, 0.02f * k, 0.06f * k),
                pos("upperChest") + glm::vec3(0, 0.02f * k, 0.1f * k), 0.025f * k, 0.01f * k, 6,
                J("upperChest"));
    // Only the upper half of an ellipsoid 8% larger than the head. The margin keeps the cap
    // outside the face surface, even at the front, where it is shifted back a little.
    hair.Ellipsoid(headC + glm::vec3(0, 0.03f * hs, -0.02f * hs), headR * 1.08f, 16, 6, J("head"), 0.0f,
                   0.5f);
    for (auto& st : strands)
        for (size_t s = 0; s + 1 < st.joints.size(); ++s) {
            // The starting radius shrinks by a quarter of the full width per segment: 0.025,
            // 0.01875, 0.0125, all times k. Four joints give three tubes, and the last joint only
            // marks the end of the strand.
            float r0 = 0.025f * k * (1.0f - 0.25f * static_cast<float>(s)), r1 = r0 * 0.75f;
            hair.Tube(bones[static_cast<size_t>(st.joints[s])].position,
                      bones[static_cast<size_t>(st.joints[s + 1])].position, r0, r1, 6, st.joints[s]);
        }

    // Face and face parts, with the expression shapes.
    Geometry face, parts;
    face.Ellipsoid(headC, headR, 16, 10, J("head"));
    glm::vec3 eyeL = pos("leftEye"), eyeR = pos("rightEye");
    float eyeZ = headC.z + headR.z * 0.93f;
    // The eyes are bound to the eye bones, so the bone-driven look-at set up below moves them. Eye
    // discs must be added before the brows, and the mouth last, because the morph code tells them
    // apart by vertex index.
    parts.Disc({eyeL.x, eyeL.y, eyeZ}, {0.012f * k, 0.016f * k}, 12, J("leftEye"));
    parts.Disc({eyeR.x, eyeR.y, eyeZ}, {0.012f * k, 0.016f * k}, 12, J("rightEye"));
    // End of the eye range. Two discs of 12 segments have 14 vertices each, so this is 28, and the
    // brows then occupy 28 to 47. Taking the counts from the buffer keeps the ranges right if the
    // segment numbers change.
    size_t eyeVerts = parts.positions.size();
    parts.Disc({eyeL.x, eyeL.y + 0.03f * k, eyeZ - 0.004f * k}, {0.014f * k, 0.003f * k}, 8, J("head"));
    parts.Disc({eyeR.x, eyeR.y + 0.03f * k, eyeZ - 0.004f * k}, {0.014f * k, 0.003f * k}, 8, J("head"));
    size_t browVerts = parts.positions.size();
    parts.Disc({0, headC.y - 0.45f * headR.y, headC.z + headR.z * 0.85f}, {0.012f * k, 0.004f * k}, 10,
               J("jaw"));

    // Returns one list of position offsets per shape, in kShapes order. Each list has an entry for
    // every vertex, zeros included, because a morph target must match the vertex count of its base
    // mesh. The parts branch relies on the index ranges above and is valid only for the `parts`
    // buffer.
    auto faceTargets = [&](const Geometry& g, bool isParts) {
        std::vector<std::vector<glm::vec3>> out;
        for (auto& shape : kShapes) {
            std::vector<glm::vec3> d(g.positions.size(), glm::vec3(0.0f));
            for (size_t i = 0; i < g.positions.size(); ++i) {
                glm::vec3 p = g.positions[i];
                if (!isParts) {
                    // Maps the ellipsoid to a unit sphere, the frame FaceDelta expects. Vertices
                    // with a relative z of 0.2 or less count as not in front and stay still, and
                    // multiplying by headR.y converts the result back to model units.
                    glm::vec3 rel = (p - headC) / headR;
                    d[i] = FaceDelta(shape, rel, rel.z > 0.2f) * headR.y;
                    continue;
                }
                bool eye = i < eyeVerts, brow = i >= eyeVerts && i < browVerts;
                // The sign of x tells which eye a vertex belongs to, which works as long as
                // neither disc crosses the middle of the face.
                glm::vec3 c =
                    eye ? (p.x > 0 ? glm::vec3(eyeL.x, eyeL.y, eyeZ) : glm::vec3(eyeR.x, eyeR.y, eyeZ)) : p;
                bool left = p.x > 0;
                float s = 0.01f * k;
                if (eye) {
                    float dy = p.y - c.y;
                    // Moves each vertex 90% of the way to the eye's horizontal centre line,
                    // leaving a thin slit. A rim point 0.016 above the centre ends up 0.0016 above
                    // it.
                    if (shape == "blink" || (shape == "blinkLeft" && left) ||
                        (shape == "blinkRight" && !left))
                        d[i] = {0, -0.9f * dy, 0};
                    else if (shape == "happy")
                        d[i] = {0, dy < 0 ? -0.7f * dy : -0.5f * dy, 0};
                    else if (shape == "relaxed")
                        d[i] = {0, -0.5f * dy, 0};
                    else if (shape == "surprised")
                        d[i] = (p - c) * 0.25f;
                    else if (shape == "lookUp")
                        d[i] = {0, 0.4f * s, 0};
                    else if (shape == "lookDown")
                        d[i] = {0, -0.4f * s, 0};
                    else if (shape == "lookLeft")
                        d[i] = {0.4f * s, 0, 0};
                    else if (shape == "lookRight")
                        d[i] = {-0.4f * s, 0, 0};
                } else if (brow) {
                    // Both brows move towards the middle and down. The sideways sign differs
                    // because the left brow is on +x.
                    if (shape == "angry")
                        d[i] = {left ? -0.2f * s : 0.2f * s, -0.5f * s, 0};
                    else if (shape == "sad")
                        d[i] = {0, 0.3f * s, 0};
                    else if (shape == "surprised")
                        d[i] = {0, 0.6f * s, 0};
                } else {
                    // Taking z from the vertex itself makes r.z zero, so r is the flat offset from
                    // the mouth centre. The factors below are added to the base shape: r.y * 2
                    // makes the mouth three times as tall, not twice.
                    glm::vec3 m = glm::vec3(0, headC.y - 0.45f * headR.y, p.z);
                    glm::vec3 r = p - m;
                    if (shape == "aa")
                        d[i] = {0, r.y * 2.0f - 0.3f * s, 0};
                    else if (shape == "ih")
                        d[i] = {r.x * 0.5f, 0, 0};
                    else if (shape == "ou")
                        d[i] = {-r.x * 0.4f, r.y, 0};
                    else if (shape == "ee")
                        d[i] = {r.x * 0.3f, r.y, 0};
                    else if (shape == "oh")
                        d[i] = {-r.x * 0.2f, r.y * 1.5f, 0};
                    else if (shape == "happy")
                        d[i] = {0, std::fabs(r.x) * 0.6f, 0};
                    else if (shape == "surprised")
                        d[i] = {-r.x * 0.3f, r.y * 2.0f, 0};
                    else if (shape == "sad" || shape == "angry")
                        d[i] = {0, -std::fabs(r.x) * 0.4f, 0};
                }
            }
            out.push_back(std::move(d));
        }
        return out;
    };

    // Skin over every joint of the skeleton (rest rotations are identity, so
    // each inverse bind matrix is a translation).
    std::vector<int> skinJoints;
    std::vector<glm::mat4> ibms;
    // Skin joint i is bone i, so the bone indices stored in Geometry work unchanged as skin joint
    // numbers. Only references to nodes need nodeBase added.
    for (size_t i = 0; i < bones.size(); ++i) {
        skinJoints.push_back(nodeBase + static_cast<int>(i));
        ibms.push_back(glm::translate(glm::mat4(1.0f), -bones[i].position));
    }
    int skin0 = w.Push("skins", {{"name", "Armature"},
                                 {"joints", skinJoints},
                                 {"inverseBindMatrices", w.AddMat4(ibms)},
                                 {"skeleton", 0}});

    // Writes the buffers of one Geometry and returns the glTF primitive that refers to them.
    // `targets` may be null for meshes without morphs. Otherwise the targets keep the order of the
    // list, which the expression indices depend on.
    auto primitive = [&](const Geometry& g, int material,
                         const std::vector<std::vector<glm::vec3>>* targets) {
        ojson attrs = {{"POSITION", w.AddVec3(g.positions, true)},
                       {"NORMAL", w.AddVec3(g.normals, false)},
                       {"TEXCOORD_0", w.AddVec2(g.uvs)},
                       {"JOINTS_0", w.AddJoints(g.joints)},
                       {"WEIGHTS_0", w.AddVec4(g.weights)}};
        ojson p = {
            {"attributes", attrs}, {"indices", w.AddIndices(g.indices)}, {"material", material}, {"mode", 4}};
        if (targets) {
            ojson t = ojson::array();
            for (auto& d : *targets) t.push_back({{"POSITION", w.AddVec3(d, true)}});
            p["targets"] = t;
        }
        return p;
    };
    int meshBody =
        w.Push("meshes",
               {{"name", "Body"},
                {"primitives",
                 ojson::array({primitive(skin, matSkin, nullptr), primitive(costume, matCostume, nullptr),
                               primitive(accent, matAccent, nullptr), primitive(hair, matHair, nullptr)})}});
    auto faceT = faceTargets(face, false);
    auto partsT = faceTargets(parts, true);
    ojson names = kShapes;
    // The default weights need one entry per target, and all zeros show the unmodified face at
    // rest. FaceParts has the same target list, so one index means the same shape in both meshes.
    int meshFace = w.Push("meshes", {{"name", "Face"},
                                     {"primitives", ojson::array({primitive(face, matFace, &faceT)})},
                                     {"weights", std::vector<float>(kShapes.size(), 0.0f)},
                                     {"extras", {{"targetNames", names}}}});
    int meshParts = w.Push("meshes", {{"name", "FaceParts"},
                                      {"primitives", ojson::array({primitive(parts, matEye, &partsT)})},
                                      {"weights", std::vector<float>(kShapes.size(), 0.0f)},
                                      {"extras", {{"targetNames", names}}}});
    // The mesh nodes are added after all joints, so they do not disturb the bone-to-node
    // numbering.
    int nodeBody = w.Push("nodes", {{"name", "Body"}, {"mesh", meshBody}, {"skin", skin0}});
    int nodeFace = w.Push("nodes", {{"name", "Face"}, {"mesh", meshFace}, {"skin", skin0}});
    int nodeParts = w.Push("nodes", {{"name", "FaceParts"}, {"mesh", meshParts}, {"skin", skin0}});
    w.Push("scenes", {{"name", "Scene"}, {"nodes", ojson::array({0, nodeBody, nodeFace, nodeParts})}});
    j["scene"] = 0;

    // VRMC_vrm.
    ojson humanBones = ojson::object();
    for (size_t i = 0; i < bones.size(); ++i)
        if (!bones[i].humanBone.empty())
            humanBones[bones[i].humanBone] = {{"node", nodeBase + static_cast<int>(i)}};
    // Drives the same target index on the face and the face parts, so the lids and the eye discs
    // move together. A name not in kShapes would silently bind to index 0, "neutral".
    auto bind = [&](const std::string& shape) {
        int index = 0;
        for (size_t i = 0; i < kShapes.size(); ++i)
            if (kShapes[i] == shape) index = static_cast<int>(i);
        return ojson::array({{{"node", nodeFace}, {"index", index}, {"weight", 1.0}},
                             {{"node", nodeParts}, {"index", index}, {"weight", 1.0}}});
    };
    ojson preset = ojson::object();
    for (auto& s : kShapes) {
        // "cheek" is not one of the VRM 1.0 preset names, so it is written as a custom expression
        // instead.
        if (s == "cheek") continue;
        ojson e = {{"morphTargetBinds", bind(s)}, {"isBinary", false}};
        // These shapes already change the eyes, so a full blink on top would deform them too far.
        // "blend" fades blinking out as the expression grows: with happy at 0.6, 40% of the blink
        // remains.
        if (s == "happy" || s == "surprised" || s == "relaxed") e["overrideBlink"] = "blend";
        if (s == "aa" || s == "ih" || s == "ou" || s == "ee" || s == "oh" || s.starts_with("blink"))
            e["overrideMouth"] = "none";
        preset[s] = e;
    }
    ojson custom = {{"cheek", {{"morphTargetBinds", bind("cheek")}, {"isBinary", false}}}};
    // The face meshes are marked for third-person view only, which keeps them from blocking a
    // camera placed inside the head. In the look-at section, a gaze angle of 90 degrees turns the
    // eye bones by 10, so 45 degrees gives 5.
    ojson vrm = {{"specVersion", "1.0"},
                 {"meta",
                  {{"name", desc.title},
                   {"version", "1.0"},
                   {"authors", ojson::array({"Mirova sample content"})},
                   {"copyrightInformation", "Generated sample model; free to use in tests"},
                   {"licenseUrl", "https://vrm.dev/licenses/1.0/"},
                   {"thumbnailImage", thumbImage},
                   {"avatarPermission", "everyone"},
                   {"allowExcessivelyViolentUsage", false},
                   {"allowExcessivelySexualUsage", false},
                   {"commercialUsage", "personalNonProfit"},
                   {"allowPoliticalOrReligiousUsage", false},
                   {"allowAntisocialOrHateUsage", false},
                   {"creditNotation", "unnecessary"},
                   {"allowRedistribution", true},
                   {"modification", "allowModificationRedistribution"}}},
                 {"humanoid", {{"humanBones", humanBones}}},
                 {"firstPerson",
                  {{"meshAnnotations", ojson::array({{{"node", nodeBody}, {"type", "auto"}},
                                                     {{"node", nodeFace}, {"type", "thirdPersonOnly"}},
                                                     {{"node", nodeParts}, {"type", "thirdPersonOnly"}}})}}},
                 {"lookAt",
                  {{"type", "bone"},
                   {"offsetFromHeadBone", V3(glm::vec3(0, 0.06f * k, 0.05f * k))},
                   {"rangeMapHorizontalInner", {{"inputMaxValue", 90.0}, {"outputScale", 10.0}}},
                   {"rangeMapHorizontalOuter", {{"inputMaxValue", 90.0}, {"outputScale", 10.0}}},
                   {"rangeMapVerticalDown", {{"inputMaxValue", 90.0}, {"outputScale", 10.0}}},
                   {"rangeMapVerticalUp", {{"inputMaxValue", 90.0}, {"outputScale", 10.0}}}}},
                 {"expressions", {{"preset", preset}, {"custom", custom}}}};

    // Spring bones: hair strands against the head and the upper body.
    ojson colliders = ojson::array();
    // Collider positions are local to their node, hence the subtraction of the head position. The
    // order matters: the head sphere becomes collider 0 and the chest capsule collider 1, and the
    // group below lists them by those numbers.
    colliders.push_back(
        {{"node", nodeBase + idx("head")},
         {"shape", {{"sphere", {{"offset", V3(headC - pos("head"))}, {"radius", headR.y * 0.95f}}}}}});
    colliders.push_back({{"node", nodeBase + idx("upperChest")},
                         {"shape",
                          {{"capsule",
                            {{"offset", V3(glm::vec3(0.06f * k, 0, -0.02f * k))},
                             {"radius", 0.09f * k},
                             {"tail", V3(glm::vec3(-0.06f * k, 0, -0.02f * k))}}}}}});
    ojson springs = ojson::array();
    // One spring per strand, with the joints listed from root to tip. All springs refer to
    // collider group 0, the only group, which holds both the head and the chest colliders.
    for (size_t s = 0; s < strands.size(); ++s) {
        ojson joints = ojson::array();
        for (int jn : strands[s].joints)
            joints.push_back({{"node", nodeBase + jn},
                              {"hitRadius", 0.02f * k},
                              {"stiffness", 1.0},
                              {"gravityPower", 0.3},
                              {"gravityDir", V3(glm::vec3(0, -1, 0))},
                              {"dragForce", 0.4}});
        springs.push_back({{"name", "Hair" + std::to_string(s + 1)},
                           {"joints", joints},
                           {"colliderGroups", ojson::array({0})}});
    }
    ojson springBone = {
        {"specVersion", "1.0"},
        {"colliders", colliders},
        {"colliderGroups", ojson::array({{{"name", "Body"}, {"colliders", ojson::array({0, 1})}}})},
        {"springs", springs}};
    // glTF requires every extension used anywhere in the file to be listed here, including those
    // that appear only inside nodes or materials.
    j["extensionsUsed"] =
        ojson::array({"VRMC_vrm", "VRMC_springBone", "VRMC_node_constraint", "VRMC_materials_mtoon"});
    j["extensions"] = {{"VRMC_vrm", vrm}, {"VRMC_springBone", springBone}};
    return w.Finish();
}

}  // namespace samplegen
