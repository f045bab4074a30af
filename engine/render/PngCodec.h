#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture;

// PNG files through libpng: 8 bits a channel, RGB or RGBA, rows from the top
// down. Encoding is deterministic (no time stamp or other varying chunk).
class PngCodec {
public:
    struct Image {
        int width = 0;
        int height = 0;
        int channels = 0;  // 3 or 4
        std::vector<std::uint8_t> pixels;
    };

    // Throws std::invalid_argument when the sizes do not fit the pixels.
    static std::vector<std::uint8_t> Encode(int width, int height, int channels,
                                            std::span<const std::uint8_t> pixels);
    static std::vector<std::uint8_t> EncodeToPNG(const Texture& texture);
    // Any PNG, converted to 8-bit RGB or RGBA (RGBA when the file has alpha or
    // transparency). nullopt and the reason in *error for a file libpng refuses.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
};

}  // namespace engine
