#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine::media {

// JPEG files through libjpeg-turbo: 8-bit RGB or RGBA pixels in (alpha is
// dropped, as JPEG has none), rows from the top down; 4:2:0 chroma, baseline.
class JpegCodec {
public:
    static constexpr int kDefaultQuality = 90;

    struct Image {
        int width = 0;
        int height = 0;
        int channels = 3;
        std::vector<std::uint8_t> pixels;
    };

    // quality 1..100 (clamped). Throws std::invalid_argument when the sizes
    // do not fit the pixels, MediaError when the library refuses.
    static std::vector<std::uint8_t> Encode(int width, int height, int channels,
                                            std::span<const std::uint8_t> pixels,
                                            int quality = kDefaultQuality);
    // To RGB (channels 3) or RGBA with opaque alpha (channels 4). Throws
    // MediaError for bytes that are not a JPEG it can read, or one larger than
    // maxPixels.
    static Image Decode(std::span<const std::uint8_t> bytes, int channels = 3,
                        std::int64_t maxPixels = std::int64_t(64) * 1024 * 1024);
};

}  // namespace engine::media
