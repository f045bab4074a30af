/*
 * Encodes pixels as PNG or JPEG and writes the bytes to disk through PrivateFile. The file
 * extension selects the format, and the codecs do the encoding. Write does everything on the
 * calling thread, while WriteAsync first takes a copy of the texture's pixels and then runs the
 * same Encode and WriteBytes steps on a worker.
 */
#include "engine/media/ImageFile.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "engine/media/JpegCodec.h"
#include "engine/media/MediaError.h"
#include "engine/render/PngCodec.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/PrivateFile.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/Texture.h"

namespace engine::media {
namespace {

// "Photo.JPG" gives ".jpg". A name without an extension gives an empty string, and so does a file
// called just ".png", because std::filesystem treats a leading dot as part of the stem.
std::string LowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// What the worker needs of a texture, held apart from the Texture object itself.
struct PixelCopy {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace

ImageFormat ImageFile::FormatForPath(const std::filesystem::path& path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".png") return ImageFormat::Png;
    if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpeg;
    throw MediaError("no image format for the file name " + path.filename().string());
}

std::vector<std::uint8_t> ImageFile::Encode(int width, int height, int channels,
                                            std::span<const std::uint8_t> pixels, ImageFormat format,
                                            int jpegQuality) {
    // The quality applies to JPEG; PNG is lossless and ignores it.
    if (format == ImageFormat::Png) return PngCodec::Encode(width, height, channels, pixels);
    return JpegCodec::Encode(width, height, channels, pixels, jpegQuality);
}

std::vector<std::uint8_t> ImageFile::Encode(const Texture& texture, ImageFormat format, int jpegQuality) {
    return Encode(texture.Width(), texture.Height(), texture.BytesPerPixel(), texture.Pixels(), format,
                  jpegQuality);
}

void ImageFile::WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const auto folder = path.parent_path();
    // A bare name such as "a.png" has an empty parent path, so there is no folder to make.
    if (!folder.empty() && !DataFolders::EnsurePrivateDirectory(folder))
        throw MediaError("cannot make the folder " + folder.string());
    std::string error;
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!PrivateFile::WriteAtomically(path, view, &error))
        throw MediaError("cannot write " + path.string() + ": " + error);
}

void ImageFile::Write(const Texture& texture, const std::filesystem::path& path) {
    // The format is settled and the encoding done before WriteBytes starts, so an unknown
    // extension or an encoding failure leaves neither folder nor file.
    WriteBytes(path, Encode(texture, FormatForPath(path)));
}

Task<std::filesystem::path> ImageFile::WriteAsync(const Texture& texture, std::filesystem::path path) {
    // Found before the pixels are copied, so a bad name costs no copy.
    const ImageFormat format = FormatForPath(path);
    // Shared so that copying the job copies a pointer and not the pixels.
    auto copy = std::make_shared<PixelCopy>();
    copy->width = texture.Width();
    copy->height = texture.Height();
    copy->channels = texture.BytesPerPixel();
    copy->pixels.assign(texture.Pixels().begin(), texture.Pixels().end());
    auto job = [copy, format, path] {
        WriteBytes(path, Encode(copy->width, copy->height, copy->channels, copy->pixels, format));
        return path;
    };
    auto written = co_await RunOnWorker(job);
    co_return written;
}

}  // namespace engine::media
