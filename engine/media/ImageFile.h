#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/tasks/Task.h"

namespace engine {
class Texture;
}

namespace engine::media {

enum class ImageFormat { Png, Jpeg };

// Photos as files: a texture encoded as PNG (through engine::PngCodec) or
// JPEG (JpegCodec), written so that a failed write never leaves a partial
// file under the final name. Written files are readable by the user only.
class ImageFile {
public:
    // ".png" is PNG, ".jpg" and ".jpeg" (any case) are JPEG; anything else
    // throws MediaError.
    static ImageFormat FormatForPath(const std::filesystem::path& path);

    static std::vector<std::uint8_t> Encode(const Texture& texture, ImageFormat format, int jpegQuality = 90);
    static std::vector<std::uint8_t> Encode(int width, int height, int channels,
                                            std::span<const std::uint8_t> pixels, ImageFormat format,
                                            int jpegQuality = 90);

    // Writes bytes through a temporary file in the same folder and a rename
    // (mode 0600; missing folders are made 0700). Throws MediaError.
    static void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // Encodes the texture in the format the path's extension names and writes it.
    static void Write(const Texture& texture, const std::filesystem::path& path);
    // The same off the main thread: the pixels are copied now, encoded and
    // written on a worker; the task completes on the main loop with the path,
    // or fails with MediaError.
    static Task<std::filesystem::path> WriteAsync(const Texture& texture, std::filesystem::path path);
};

}  // namespace engine::media
