/*
 * Keeps a tightly packed pixel buffer in step with its width, height and format, and bumps a
 * version number on changes so that an outdated GPU copy can be noticed. Encoded images go through
 * LoadImage, which Decode wraps in a new object and CreateFromImage then hands to the World. Wrong
 * sizes and coordinates throw, while images that cannot be decoded are reported by the return
 * value.
 */
#include "engine/ui/Texture.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/ui/ImageDecoder.h"

namespace engine {

Texture::Texture(int width, int height, TextureFormat format)
    : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height), format_(format) {
    // Uses the clamped members, so a request for 0 x 5 still gets 1 x 5 pixels. The casts come
    // before the multiplication, which in int could overflow.
    pixels_.assign(
        static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(BytesPerPixel()), 0);
}

// The version goes up when the span is handed out, not when it is written to, so take a new span
// for writes made after an upload.
std::span<std::uint8_t> Texture::MutablePixels() {
    ++version_;
    return pixels_;
}

void Texture::SetPixels(std::vector<std::uint8_t> pixels) {
    if (pixels.size() != pixels_.size())
        throw std::invalid_argument("Texture::SetPixels: wrong number of bytes");
    pixels_ = std::move(pixels);
    ++version_;
}

std::array<std::uint8_t, 4> Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Texture::GetPixel outside the texture");
    size_t bpp = static_cast<size_t>(BytesPerPixel());
    // With RGB8 and a width of 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
    const std::uint8_t* p =
        pixels_.data() +
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * bpp;
    return {p[0], p[1], p[2], bpp == 4 ? p[3] : std::uint8_t(255)};
}

void Texture::SetPixel(int x, int y, std::array<std::uint8_t, 4> rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Texture::SetPixel outside the texture");
    size_t bpp = static_cast<size_t>(BytesPerPixel());
    std::uint8_t* p = pixels_.data() +
                      (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * bpp;
    for (size_t i = 0; i < bpp; ++i) p[i] = rgba[i];
    ++version_;
}

bool Texture::LoadImage(std::span<const std::uint8_t> bytes, std::string* error) {
    try {
        // Decoding into a local first means that a throw here leaves the members untouched.
        auto img = ImageDecoder::Decode(bytes);
        width_ = img.width;
        height_ = img.height;
        format_ = img.channels == 4 ? TextureFormat::RGBA8 : TextureFormat::RGB8;
        pixels_ = std::move(img.pixels);
        ++version_;
        return true;
    } catch (const std::exception& e) {  // ImageDecodeError, or no memory for the pixels
        if (error) *error = e.what();
        return false;
    }
}

std::unique_ptr<Texture> Texture::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    auto t = std::make_unique<Texture>(1, 1);
    if (!t->LoadImage(bytes, error)) return nullptr;
    return t;
}

Texture* Texture::CreateFromImage(std::span<const std::uint8_t> bytes, std::string* error) {
    auto t = Decode(bytes, error);
    if (!t) return nullptr;
    return static_cast<Texture*>(World::Current().AdoptAsset(std::move(t)));
}

}  // namespace engine
