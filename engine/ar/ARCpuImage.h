#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Texture;
}

namespace engine::ar {

// A picture of the device camera as the CPU sees it, RGBA with 8 bits a
// channel, rows from the top down. Copies share the pixels (they never
// change), so an acquired image is cheap and stays valid after the camera
// has moved on.
class ARCpuImage {
public:
    enum class Transformation {
        None,
        MirrorX,  // mirrored across the x axis: rows reversed (upside down)
        MirrorY,  // mirrored across the y axis: columns reversed (left to right)
    };
    // A part of the image (x from the left, y from the top, in pixels).
    struct RectInt {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    struct ConversionParams {
        RectInt inputRect;
        glm::ivec2 outputDimensions{0};  // at most the input rectangle's size
        Transformation transformation = Transformation::None;
    };

    ARCpuImage() = default;
    // Throws std::invalid_argument unless pixels hold width × height × 4 bytes.
    ARCpuImage(int width, int height, std::vector<std::uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Valid() const { return width_ > 0 && height_ > 0; }
    std::span<const std::uint8_t> Pixels() const {
        return pixels_ ? std::span<const std::uint8_t>(*pixels_) : std::span<const std::uint8_t>();
    }

    // Bytes a conversion with these parameters writes (0 when they are invalid).
    static std::size_t GetConvertedDataSize(const ConversionParams& params);
    // Converts to RGBA32 into `out` (GetConvertedDataSize bytes), sampling the
    // input rectangle down to the output size (nearest pixel). False and the
    // reason in *error when the rectangle leaves the image, the output is
    // empty or larger than the input, or `out` is too small; `out` is then
    // left as it was.
    bool Convert(const ConversionParams& params, std::span<std::uint8_t> out,
                 std::string* error = nullptr) const;
    // Converts straight into the texture's pixels, which must be RGBA8 of the
    // output size (a caller makes a new texture only when the size changes).
    bool ConvertToTexture(const ConversionParams& params, Texture& texture,
                          std::string* error = nullptr) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> pixels_;
};

}  // namespace engine::ar
