#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tools/samplegen/Skeleton.h"

namespace samplegen {

// One costume of a fictional sample character.
struct CostumeSpec {
    std::string assetName;  // file name without extension ("vrm_0002_01")
    std::string title;      // the model's meta name
    BodyShape shape;
    glm::vec3 skinColor{0.98f, 0.85f, 0.76f};
    glm::vec3 hairColor{0.3f, 0.2f, 0.15f};
    glm::vec3 costumeColor{0.2f, 0.3f, 0.6f};
    glm::vec3 accentColor{0.9f, 0.9f, 0.9f};
    bool longHair = true;
    bool skirt = true;
};

// The blend shapes both face meshes carry, in order (VRM 1.0 preset names,
// plus "cheek").
const std::vector<std::string>& FaceShapeNames();

// A VRM 1.0 model (GLB bytes): humanoid skeleton with eyes, jaw, toes and
// fingers; a skinned body, a face mesh and a face-parts mesh with the
// expression blend shapes; toon materials; spring-bone hair with colliders;
// twist helpers with roll constraints.
std::vector<std::uint8_t> BuildCharacterVrm(const CostumeSpec& desc);

}  // namespace samplegen
