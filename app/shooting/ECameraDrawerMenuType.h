#pragma once

#include <cstdint>

namespace mirova {

// The drawer's tabs, each listing one kind of the character's owned assets.
enum class ECameraDrawerMenuType : std::int32_t {
    Facial = 0,
    Pose = 1,
    Motion = 2,
    Special = 3,
    BackGround = 4,
};

}  // namespace mirova
