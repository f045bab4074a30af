/*
 * Cuts a rectangle out of a camera image, shrinks it by nearest-pixel sampling and can flip it
 * while copying RGBA bytes. Both conversions run the same checks on image, rectangle and output
 * size first, and answer a refusal with false and a reason, while the constructor throws.
 * ConvertToTexture matches the texture against the request, then hands its pixels to Convert,
 * which does the copying.
 */
#include "engine/ar/ARCpuImage.h"

#include <cstring>
#include <stdexcept>

#include "engine/ui/Texture.h"

namespace engine::ar {
namespace {
bool Check(const ARCpuImage& image, const ARCpuImage::ConversionParams& p, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    const auto& r = p.inputRect;
    if (!image.Valid()) return fail("the camera image is empty");
    if (r.width <= 0 || r.height <= 0) return fail("the input rectangle is empty");
    // Subtracting the width from the image's, instead of adding it to x, cannot overflow for a
    // huge x. A rectangle wider than the image makes the right side negative, so even x = 0 is
    // refused.
    if (r.x < 0 || r.y < 0 || r.x > image.Width() - r.width || r.y > image.Height() - r.height)
        return fail("the input rectangle leaves the image");
    if (p.outputDimensions.x <= 0 || p.outputDimensions.y <= 0) return fail("the output size is empty");
    if (p.outputDimensions.x > r.width || p.outputDimensions.y > r.height)
        return fail("the output is larger than the input rectangle");
    return true;
}
}  // namespace

ARCpuImage::ARCpuImage(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height) {
    // Signs are tested first, since a negative size cast to size_t would become a huge number.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u)
        throw std::invalid_argument("camera image: the pixels do not fit the size");
    pixels_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
}

std::size_t ARCpuImage::GetConvertedDataSize(const ConversionParams& params) {
    if (params.outputDimensions.x <= 0 || params.outputDimensions.y <= 0) return 0;
    return static_cast<std::size_t>(params.outputDimensions.x) *
           static_cast<std::size_t>(params.outputDimensions.y) * 4u;
}

bool ARCpuImage::Convert(const ConversionParams& params, std::span<std::uint8_t> out,
                         std::string* error) const {
    if (!Check(*this, params, error)) return false;
    const int ow = params.outputDimensions.x;
    const int oh = params.outputDimensions.y;
    // A larger buffer is accepted: the rows are packed at its start and the rest keeps its bytes.
    if (out.size() < GetConvertedDataSize(params)) {
        if (error) *error = "the output buffer is too small";
        return false;
    }
    const auto& r = params.inputRect;
    for (int oy = 0; oy < oh; ++oy) {
        // Only the destination is flipped: with 4 output rows, MirrorX writes row 0 to row 3.
        const int destRow = params.transformation == Transformation::MirrorX ? oh - 1 - oy : oy;
        // The product is taken in long long so it cannot overflow, and rounding down keeps the row
        // inside the rectangle: 5 rows shrunk to 2 read rows 0 and 2.
        const int sy = r.y + static_cast<int>(static_cast<long long>(oy) * r.height / oh);
        for (int ox = 0; ox < ow; ++ox) {
            const int destCol = params.transformation == Transformation::MirrorY ? ow - 1 - ox : ox;
            const int sx = r.x + static_cast<int>(static_cast<long long>(ox) * r.width / ow);
            const std::size_t src = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(width_) +
                                     static_cast<std::size_t>(sx)) *
                                    4u;
            const std::size_t dst = (static_cast<std::size_t>(destRow) * static_cast<std::size_t>(ow) +
                                     static_cast<std::size_t>(destCol)) *
                                    4u;
            std::memcpy(out.data() + dst, pixels_->data() + src, 4);
        }
    }
    return true;
}

bool ARCpuImage::ConvertToTexture(const ConversionParams& params, Texture& texture,
                                  std::string* error) const {
    // Checked before the texture is compared, so bad parameters are not reported as a texture
    // mismatch.
    if (!Check(*this, params, error)) return false;
    if (texture.Width() != params.outputDimensions.x || texture.Height() != params.outputDimensions.y ||
        texture.Format() != TextureFormat::RGBA8) {
        if (error) *error = "the texture is not RGBA8 of the output size";
        return false;
    }
    return Convert(params, texture.MutablePixels(), error);
}

}  // namespace engine::ar
