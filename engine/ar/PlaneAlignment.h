#pragma once

#include <glm/glm.hpp>

namespace engine::ar {

// Which way a detected plane lies. The numbers are stable: callers compare
// with them.
enum class PlaneAlignment {
    None = 0,
    HorizontalUp = 100,    // a floor or table top: its normal points up
    HorizontalDown = 200,  // a ceiling: its normal points down
    Vertical = 300,        // a wall
    NotAxisAligned = 400,  // a slope
};

const char* ToString(PlaneAlignment alignment);
bool IsHorizontal(PlaneAlignment alignment);

// The alignment of a plane whose normal is `normal` (world space, y up):
// within 10 degrees of up or down it is horizontal, within 10 degrees of
// level it is vertical, else not axis aligned.
PlaneAlignment AlignmentFromNormal(const glm::vec3& normal);

}  // namespace engine::ar
