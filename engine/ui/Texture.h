#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EnumField.h"

namespace engine {

enum class TextureFormat { RGBA8, RGB8 };

// Pixels in memory, as an engine asset; no GPU is needed to make or change
// one. Rows run from the top row down. Every change bumps Version(); the
// renderer uploads a texture whose version differs from what it uploaded
// last (GpuUploadNeeded) and then calls MarkUploaded.
class Texture : public Object {
public:
    enum class FilterMode { Bilinear, Point };
    enum class WrapMode { Clamp, Repeat };

    // Transparent black (RGBA8) or black (RGB8). Sizes are clamped to at least 1.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 3; }
    std::span<const std::uint8_t> Pixels() const { return pixels_; }
    // For writing pixels in place; counts as a change.
    std::span<std::uint8_t> MutablePixels();
    // Replaces all pixels; the size must match width × height × bytes per pixel.
    void SetPixels(std::vector<std::uint8_t> pixels);
    // RGBA of one pixel (x from the left, y from the top); alpha 255 for RGB8.
    std::array<std::uint8_t, 4> GetPixel(int x, int y) const;
    void SetPixel(int x, int y, std::array<std::uint8_t, 4> rgba);

    // Replaces size, format and pixels with a decoded PNG or JPEG. On failure
    // the texture is left as it was and `error` (when given) says why.
    bool LoadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // A new texture from PNG or JPEG bytes, or nullptr (and `error`).
    static std::unique_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // Like Decode, owned by the World (released with Destroy or at the end of the app).
    static Texture* CreateFromImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    FilterMode GetFilterMode() const { return filter_; }
    void SetFilterMode(FilterMode m) { filter_ = m; }
    WrapMode GetWrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode m) { wrap_ = m; }

    std::uint64_t Version() const { return version_; }
    bool GpuUploadNeeded() const { return uploadedVersion_ != version_; }
    void MarkUploaded() { uploadedVersion_ = version_; }

private:
    int width_, height_;
    TextureFormat format_;
    std::vector<std::uint8_t> pixels_;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Clamp;
    std::uint64_t version_ = 1;
    std::uint64_t uploadedVersion_ = 0;
};

}  // namespace engine

MIROVA_NAMED_ENUM_FIELD(engine::TextureFormat, "RGBA8", "RGB8");
