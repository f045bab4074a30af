#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace samplegen {

// Proportions of a sample body (metres).
struct BodyShape {
    float height = 1.55f;
    float shoulderWidth = 0.30f;
    float hipWidth = 0.17f;
    float armScale = 1.0f;
    float legScale = 1.0f;
    float headScale = 1.0f;
    bool male = false;
};

// A joint of the sample skeleton, placed in the T pose in VRM 1.0's frame
// (the body faces +z, its left hand points to +x). Rest rotations are
// identity, so a joint's local offset is its position minus its parent's.
struct BoneDef {
    std::string name;
    std::string humanBone;  // VRM 1.0 bone name, "" for helper joints
    int parent = -1;
    glm::vec3 position{0.0f};
};

std::vector<BoneDef> MakeSkeleton(const BodyShape& shape);
int FindBone(const std::vector<BoneDef>& bones, const std::string& humanBone);

}  // namespace samplegen
