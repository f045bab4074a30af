#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace engine {

// Bytes that are not an image we can read, or one that is damaged or too large.
class ImageDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes PNG and JPEG files (told apart by their first bytes). Pixels come
// out as 8-bit RGBA when the image has transparency, else 8-bit RGB, rows
// from the top row down. Images larger than the limits are refused before
// any pixel memory is taken.
class ImageDecoder {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t(64) * 1024 * 1024;

    struct Image {
        int width = 0;
        int height = 0;
        int channels = 0;  // 3 or 4
        std::vector<std::uint8_t> pixels;
    };

    static bool IsPng(std::span<const std::uint8_t> bytes);
    static bool IsJpeg(std::span<const std::uint8_t> bytes);
    // Throws ImageDecodeError.
    static Image Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
