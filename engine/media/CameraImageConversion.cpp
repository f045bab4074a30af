/*
 * Converts 8-bit pictures with 1, 3 or 4 channels to four channels, shrinking them by averaging
 * square blocks and mirroring them left to right on request. The overload that returns an Image
 * calls the one that fills `out`, which can reuse the storage of an image passed in again.
 */
#include "engine/media/CameraImageConversion.h"

#include <stdexcept>

namespace engine::media {

CameraImageConversion::Image CameraImageConversion::ToRgba(std::span<const std::uint8_t> pixels, int width,
                                                           int height, int channels, Options options) {
    Image out;
    ToRgba(pixels, width, height, channels, options, out);
    return out;
}

void CameraImageConversion::ToRgba(std::span<const std::uint8_t> pixels, int width, int height, int channels,
                                   Options options, Image& out) {
    if (width <= 0 || height <= 0 || (channels != 1 && channels != 3 && channels != 4))
        throw std::invalid_argument("a camera picture needs a positive size and 1, 3 or 4 channels");
    // The size must match exactly, so rows have to be packed without padding. The factors are
    // widened first so that the product is not computed in int.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             static_cast<std::size_t>(channels))
        throw std::invalid_argument("the pixels do not match the picture's size");
    const int f = options.downscale;
    if (f < 1) throw std::invalid_argument("the reduction factor must be at least 1");
    // The division drops the remainder: a width of 7 at factor 2 gives 3, and the last source
    // column is not read.
    out.width = width / f;
    out.height = height / f;
    if (out.width == 0 || out.height == 0) throw std::invalid_argument("the reduced picture would be empty");
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);

    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    const unsigned area = static_cast<unsigned>(f * f);
    for (int y = 0; y < out.height; ++y) {
        std::uint8_t* row =
            out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) * 4;
        for (int x = 0; x < out.width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int by = 0; by < f; ++by) {
                // Start of source row `by` within the block whose top left pixel is (x * f, y *
                // f).
                const std::uint8_t* src =
                    pixels.data() + static_cast<std::size_t>(y * f + by) * stride +
                    static_cast<std::size_t>(x * f) * static_cast<std::size_t>(channels);
                for (int bx = 0; bx < f; ++bx, src += channels) {
                    // A single channel is repeated in the first three outputs. Input without a
                    // fourth channel adds 255 per pixel, so that average comes out as exactly 255.
                    if (channels == 1) {
                        sum[0] += src[0];
                        sum[1] += src[0];
                        sum[2] += src[0];
                        sum[3] += 255;
                    } else {
                        sum[0] += src[0];
                        sum[1] += src[1];
                        sum[2] += src[2];
                        sum[3] += channels == 4 ? src[3] : 255;
                    }
                }
            }
            // Mirroring changes only where the result is written: at output width 4, block 0 goes
            // to column 3.
            const int target = options.mirrorX ? out.width - 1 - x : x;
            std::uint8_t* dst = row + static_cast<std::size_t>(target) * 4;
            // Adding half the area rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4
            // = 3 instead of 2. At factor 1 the half is 0 and values pass through unchanged.
            for (int c = 0; c < 4; ++c) dst[c] = static_cast<std::uint8_t>((sum[c] + area / 2) / area);
        }
    }
}

}  // namespace engine::media
