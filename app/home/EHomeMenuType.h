#pragma once

#include <cstdint>

namespace mirova {

// Which home menu is current. Video is never selected: the footer's video
// button opens the scene selector instead.
enum class EHomeMenuType : std::int32_t {
    Home = 0,
    Character = 1,
    Video = 2,
    Shop = 3,
    Menu = 4,
    ArScene = 5,
    CameraScene = 6,
};

}  // namespace mirova
