#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine::media {

// Turns a camera picture into what a reader wants: 8-bit RGBA at the
// picture's size or reduced by a whole factor (each output pixel the mean of
// its factor x factor block; a remainder at the right and bottom edges is
// dropped, as the sizes are rounded toward zero), optionally mirrored left to
// right. Rows keep their order.
class CameraImageConversion {
public:
    struct Options {
        int downscale = 1;     // 1 full size, 2 half size, ...
        bool mirrorX = false;  // columns reversed
    };
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    // `channels` 1 (grey), 3 (RGB) or 4 (RGBA). Throws std::invalid_argument
    // when the pixels do not fit the size or the result would be empty.
    static Image ToRgba(std::span<const std::uint8_t> pixels, int width, int height, int channels,
                        Options options);
    // The same into a caller's buffer, reused from frame to frame.
    static void ToRgba(std::span<const std::uint8_t> pixels, int width, int height, int channels,
                       Options options, Image& out);
};

}  // namespace engine::media
