#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/HumanBodyBones.h"

namespace engine {

// A VRM model read and checked, before any engine object exists. All
// geometry is in the engine's frame (y up, z forward, x to the model's
// right): VRM 1.0 files are mirrored on x, VRM 0.x files (which face -z) on
// z. Indices into the vectors below have all been checked.

struct VrmNode {
    std::string name;  // unique within the model, no '/'
    int parent = -1;
    std::vector<int> children;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    int mesh = -1;
    int skin = -1;
};

struct VrmMorphTarget {
    std::vector<glm::vec3> positions;  // deltas, one per vertex (empty: none)
    std::vector<glm::vec3> normals;
};

struct VrmPrimitive {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;
    std::vector<glm::vec2> uv0;
    std::vector<glm::vec4> colors;
    std::vector<glm::u16vec4> joints;    // indices into the skin's joints
    std::vector<glm::vec4> weights;      // four weights per vertex, summing to 1
    std::vector<std::uint32_t> indices;  // triangles, front faces clockwise (the renderer's rule)
    int material = -1;
    std::vector<VrmMorphTarget> targets;
};

struct VrmMesh {
    std::string name;
    std::vector<VrmPrimitive> primitives;
    std::vector<std::string> targetNames;  // blend-shape names, one per morph target
    std::vector<float> defaultWeights;
};

struct VrmSkin {
    std::vector<int> joints;  // node indices
    std::vector<glm::mat4> inverseBindMatrices;
    int skeleton = -1;
};

struct VrmTextureRef {
    int texture = -1;  // index into textures; -1: none
    int texCoord = 0;
    glm::vec2 offset{0.0f}, scale{1.0f};
    float rotation = 0;
};

struct VrmImage {
    std::string name;
    std::string mimeType;
    std::vector<std::uint8_t> bytes;  // encoded (PNG/JPEG), not yet checked by a decoder
};

struct VrmTexture {
    int image = -1;
    int magFilter = 0, minFilter = 0, wrapS = 10497, wrapT = 10497;
};

enum class VrmAlphaMode { Opaque, Mask, Blend };
enum class VrmOutlineWidthMode { None, WorldCoordinates, ScreenCoordinates };

// The toon-shading parameters (VRMC_materials_mtoon, or the 0.x MToon
// properties mapped onto the same fields).
struct VrmMToon {
    bool transparentWithZWrite = false;
    int renderQueueOffsetNumber = 0;
    glm::vec3 shadeColorFactor{0.0f};
    VrmTextureRef shadeMultiplyTexture;
    float shadingShiftFactor = 0;
    float shadingToonyFactor = 0.9f;
    float giEqualizationFactor = 0.9f;
    glm::vec3 matcapFactor{1.0f};
    VrmTextureRef matcapTexture;
    glm::vec3 parametricRimColorFactor{0.0f};
    float rimLightingMixFactor = 1;
    float parametricRimFresnelPowerFactor = 5;
    float parametricRimLiftFactor = 0;
    VrmOutlineWidthMode outlineWidthMode = VrmOutlineWidthMode::None;
    float outlineWidthFactor = 0;
    glm::vec3 outlineColorFactor{0.0f};
    float outlineLightingMixFactor = 1;
    float uvAnimationScrollXSpeedFactor = 0, uvAnimationScrollYSpeedFactor = 0,
          uvAnimationRotationSpeedFactor = 0;
};

struct VrmMaterial {
    std::string name;
    glm::vec4 baseColorFactor{1.0f};
    VrmTextureRef baseColorTexture;
    VrmTextureRef normalTexture;
    VrmTextureRef emissiveTexture;
    glm::vec3 emissiveFactor{0.0f};
    VrmAlphaMode alphaMode = VrmAlphaMode::Opaque;
    float alphaCutoff = 0.5f;
    bool doubleSided = false;
    bool unlit = false;
    std::optional<VrmMToon> mtoon;
};

struct VrmMeta {
    std::string name, version;
    std::vector<std::string> authors;
    std::string copyrightInformation, contactInformation;
    std::vector<std::string> references;
    std::string thirdPartyLicenses;
    int thumbnailImage = -1;
    std::string licenseUrl;
    std::string avatarPermission;  // onlyAuthor, onlySeparatelyLicensedPerson, everyone
    bool allowExcessivelyViolentUsage = false, allowExcessivelySexualUsage = false;
    std::string commercialUsage;  // personalNonProfit, personalProfit, corporation
    bool allowPoliticalOrReligiousUsage = false, allowAntisocialOrHateUsage = false;
    std::string creditNotation;  // required, unnecessary
    bool allowRedistribution = false;
    std::string modification;  // prohibited, allowModification, allowModificationRedistribution
    std::string otherLicenseUrl;
    std::string licenseName;  // 0.x files name their licence
};

struct VrmMorphTargetBind {
    int node = -1;     // a node with a mesh
    int index = 0;     // morph target of that mesh
    float weight = 1;  // 0..1
};

struct VrmMaterialColorBind {
    int material = -1;
    std::string type;  // color, emissionColor, shadeColor, matcapColor, rimColor, outlineColor
    glm::vec4 targetValue{0.0f};
};

struct VrmTextureTransformBind {
    int material = -1;
    glm::vec2 scale{1.0f}, offset{0.0f};
};

enum class VrmExpressionOverride { None, Block, Blend };

struct VrmExpression {
    std::string name;  // the preset's name ("happy", "blink", ...) or the custom name
    bool preset = false;
    std::vector<VrmMorphTargetBind> morphTargetBinds;
    std::vector<VrmMaterialColorBind> materialColorBinds;
    std::vector<VrmTextureTransformBind> textureTransformBinds;
    bool isBinary = false;
    VrmExpressionOverride overrideBlink = VrmExpressionOverride::None;
    VrmExpressionOverride overrideLookAt = VrmExpressionOverride::None;
    VrmExpressionOverride overrideMouth = VrmExpressionOverride::None;
};

struct VrmLookAtRangeMap {
    float inputMaxValue = 90;
    float outputScale = 10;
};

struct VrmLookAt {
    glm::vec3 offsetFromHeadBone{0.0f};
    bool useBones = true;  // "bone" type; false: "expression"
    VrmLookAtRangeMap horizontalInner, horizontalOuter, verticalDown, verticalUp;
};

enum class VrmFirstPersonType { Auto, Both, ThirdPersonOnly, FirstPersonOnly };

struct VrmMeshAnnotation {
    int node = -1;
    VrmFirstPersonType type = VrmFirstPersonType::Auto;
};

struct VrmCollider {
    int node = -1;
    bool capsule = false;
    glm::vec3 offset{0.0f};
    float radius = 0;
    glm::vec3 tail{0.0f};
};

struct VrmColliderGroup {
    std::string name;
    std::vector<int> colliders;
};

struct VrmSpringJoint {
    int node = -1;
    float hitRadius = 0;
    float stiffness = 1;
    float gravityPower = 0;
    glm::vec3 gravityDir{0, -1, 0};
    float dragForce = 0.5f;
};

// A chain: each joint turns so that the next one follows; the last joint is
// only the chain's end unless `virtualTail` is set (0.x files), in which case
// it swings too, towards a point 7 cm further along its bone.
struct VrmSpring {
    std::string name;
    std::vector<VrmSpringJoint> joints;
    std::vector<int> colliderGroups;
    int center = -1;
    bool virtualTail = false;
};

enum class VrmConstraintType { Roll, Aim, Rotation };

struct VrmNodeConstraint {
    int node = -1;  // the constrained node
    VrmConstraintType type = VrmConstraintType::Rotation;
    int source = -1;
    float weight = 1;
    int rollAxis = 0;            // 0 x, 1 y, 2 z
    glm::vec3 aimAxis{0, 0, 1};  // unit vector in the node's local frame
};

struct VrmModelData {
    std::string specVersion;  // "1.0" or "0.x"
    VrmMeta meta;
    std::vector<VrmNode> nodes;
    std::vector<int> rootNodes;
    std::vector<VrmMesh> meshes;
    std::vector<VrmSkin> skins;
    std::vector<VrmMaterial> materials;
    std::vector<VrmTexture> textures;
    std::vector<VrmImage> images;
    std::array<int, kHumanBoneCount> humanBones;  // node per bone; -1: none
    std::vector<VrmExpression> expressions;
    VrmLookAt lookAt;
    std::vector<VrmMeshAnnotation> firstPerson;
    std::vector<VrmCollider> colliders;
    std::vector<VrmColliderGroup> colliderGroups;
    std::vector<VrmSpring> springs;
    std::vector<VrmNodeConstraint> constraints;

    VrmModelData() { humanBones.fill(-1); }
    int HumanBoneNode(HumanBodyBones b) const { return humanBones[static_cast<size_t>(b)]; }
    const VrmExpression* FindExpression(const std::string& name) const {
        for (auto& e : expressions)
            if (e.name == name) return &e;
        return nullptr;
    }
    int FindNode(const std::string& name) const {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].name == name) return static_cast<int>(i);
        return -1;
    }
    size_t TriangleCount() const {
        size_t n = 0;
        for (auto& m : meshes)
            for (auto& p : m.primitives) n += p.indices.size() / 3;
        return n;
    }
};

}  // namespace engine
