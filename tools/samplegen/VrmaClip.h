#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tools/samplegen/Skeleton.h"

namespace samplegen {

// A pose at one instant: bone rotations (VRM 1.0 bone names, relative to the
// T pose, in VRM 1.0's frame) and the hips' offset from their rest place.
struct ClipPose {
    std::map<std::string, glm::quat> rotations;
    glm::vec3 hipsOffset{0.0f};
};

struct ClipSpec {
    std::string name;
    float length = 1;
    bool loop = false;
    int framesPerSecond = 30;
    std::function<void(float t, ClipPose& pose)> pose;
    std::map<std::string, std::function<float(float t)>> expressions;  // weight 0..1 over time
};

// Rotation by `degrees` about the axis, in VRM 1.0's frame (x: the body's
// left, y: up, z: forward).
glm::quat Rot(glm::vec3 axis, float degrees);

// A VRM Animation file (GLB bytes) sampled from its description on a skeleton of
// the given shape.
std::vector<std::uint8_t> BuildVrma(const ClipSpec& desc, const BodyShape& shape);

}  // namespace samplegen
