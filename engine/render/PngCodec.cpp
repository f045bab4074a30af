/*
 * Turns pixel rows into PNG bytes and back through libpng, wholly in memory. Callbacks stand in
 * for file access: OnWrite appends to a vector, and OnRead copies from a Reader that tracks its
 * offset. A libpng failure goes through OnError, which stores the message and jumps to the setjmp
 * block of the running Encode or Decode. That block frees the libpng structs, after which Encode
 * throws and Decode returns nullopt. Objects with destructors are built before setjmp, so the jump
 * skips none of them.
 */
#include "engine/render/PngCodec.h"

#include <csetjmp>
#include <cstring>
#include <stdexcept>

#include <png.h>

#include "engine/ui/Texture.h"

namespace engine {
namespace {

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Nothing to flush in memory, but a null callback would make libpng flush the io pointer as if it
// were a FILE.
void OnFlush(png_structp) {}

struct Reader {
    std::span<const std::uint8_t> bytes;
    size_t offset = 0;
};
void OnRead(png_structp png, png_bytep data, png_size_t length) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->offset + length > r->bytes.size()) png_error(png, "the file ends early");
    std::memcpy(data, r->bytes.data() + r->offset, length);
    r->offset += length;
}
// libpng requires that an error handler does not return, hence the jump. The text is copied first,
// into a string owned by the caller's frame.
void OnError(png_structp png, png_const_charp message) {
    auto* msg = static_cast<std::string*>(png_get_error_ptr(png));
    if (msg) *msg = message;
    png_longjmp(png, 1);
}
// Empty so that warnings are dropped; without a handler libpng prints them to stderr.
void OnWarning(png_structp, png_const_charp) {}

}  // namespace

std::vector<std::uint8_t> PngCodec::Encode(int width, int height, int channels,
                                           std::span<const std::uint8_t> pixels) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4))
        throw std::invalid_argument("a PNG needs a positive size and 3 or 4 channels");
    // Bytes in one tightly packed row: 2 RGBA pixels take 8, so a height of 3 needs exactly 24
    // bytes.
    size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
    if (pixels.size() != row * static_cast<size_t>(height))
        throw std::invalid_argument("pixel data does not match the image size");
    std::vector<std::uint8_t> out;
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng cannot start");
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // libpng wants non-const row pointers but only reads through them while writing.
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(pixels.data() + row * static_cast<size_t>(y));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed: " + error);
    }
    png_set_write_fn(png, &out, OnWrite, OnFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> PngCodec::EncodeToPNG(const Texture& texture) {
    return Encode(texture.Width(), texture.Height(), texture.BytesPerPixel(), texture.Pixels());
}

std::optional<PngCodec::Image> PngCodec::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Image> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // This check consumes nothing: the reader starts at offset 0 and libpng reads the signature
    // again.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail("not a PNG file");
    std::string message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("libpng cannot start");
    }
    Reader reader{bytes, 0};
    Image img;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("bad PNG: " + message);
    }
    png_set_read_fn(png, &reader, OnRead);
    // Refuse absurd sizes before allocating for them.
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    // These conversions must be set before png_read_update_info, which makes the channel count
    // below describe the converted rows. A 16-bit grey file gives 3 channels; a palette with
    // transparency gives 4.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    img.width = static_cast<int>(png_get_image_width(png, info));
    img.height = static_cast<int>(png_get_image_height(png, info));
    img.channels = png_get_channels(png, info);
    // png_error does not return; it lands in the setjmp block above, as a libpng failure does.
    if (img.channels != 3 && img.channels != 4) png_error(png, "unexpected channel count");
    size_t row = static_cast<size_t>(img.width) * static_cast<size_t>(img.channels);
    img.pixels.resize(row * static_cast<size_t>(img.height));
    rows.resize(static_cast<size_t>(img.height));
    for (int y = 0; y < img.height; ++y)
        rows[static_cast<size_t>(y)] = img.pixels.data() + row * static_cast<size_t>(y);
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its image data is still refused.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return img;
}

}  // namespace engine
