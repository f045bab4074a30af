/*
 * Encodes and decodes JPEG in memory with libjpeg, turning its errors into MediaError. Each
 * direction installs an ErrorManager, marks a return point with setjmp and then makes the library
 * calls in their required order; OnError stores the message and jumps back to that point. Bad
 * arguments are refused with std::invalid_argument before any libjpeg object exists.
 */
#include "engine/media/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

#include "engine/media/MediaError.h"

namespace engine::media {
namespace {

// libjpeg reports errors through a callback that must not return; we jump
// back to the caller, which turns the message into an exception once every
// libjpeg object is released.
struct ErrorManager {
    // Must stay the first member: libjpeg hands OnError a pointer to this base, which is cast back
    // to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool tooLarge;
};

void OnError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, err->message);
    // A longjmp runs no destructors, so no C++ object that needs one may be created between the
    // setjmp and a library call that can fail.
    std::longjmp(err->jump, 1);
}
// Drops warnings and trace output. Damaged data that libjpeg rates as a mere warning therefore
// does not make a decode fail.
void OnMessage(j_common_ptr, int) {}

void CheckSize(int width, int height, int channels, std::size_t size) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4))
        throw std::invalid_argument("a JPEG needs a positive size and 3 or 4 channels");
    if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        throw std::invalid_argument("the image is too large for JPEG");
    // Multiplied as size_t because int would overflow: 60000 x 60000 with 4 channels is
    // 14,400,000,000 bytes.
    if (size != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                    static_cast<std::size_t>(channels))
        throw std::invalid_argument("pixel data does not match the image size");
}

struct EncodeInput {
    int width, height, channels, quality;
    const std::uint8_t* pixels;
};

// Separate from the checks so nothing the error path reads changes after setjmp.
std::vector<std::uint8_t> Compress(const EncodeInput& in) {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // setjmp returns 0 on the first pass and 1 when OnError jumps back, so this block is the error
    // path for the library calls below it.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw MediaError(std::string("JPEG encoding failed: ") + err.message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(in.width);
    cinfo.image_height = static_cast<JDIMENSION>(in.height);
    cinfo.input_components = in.channels;
    // jpeg_set_defaults reads the input colour space, so it has to be set first. JPEG stores no
    // alpha, so the fourth channel is dropped.
    cinfo.in_color_space = in.channels == 4 ? JCS_EXT_RGBA : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Comes after jpeg_set_defaults, which would reset the quality to its own default.
    jpeg_set_quality(&cinfo, in.quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(in.width) * static_cast<std::size_t>(in.channels);
    while (cinfo.next_scanline < cinfo.image_height) {
        // With width 100 and 3 channels the stride is 300, so row 2 starts at byte 600. libjpeg
        // wants a non-const pointer but does not write to the input rows.
        JSAMPROW row = const_cast<JSAMPROW>(in.pixels + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Finishing flushes the last bytes and sets the final buffer and size, so both are read after
    // this call.
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

}  // namespace

std::vector<std::uint8_t> JpegCodec::Encode(int width, int height, int channels,
                                            std::span<const std::uint8_t> pixels, int quality) {
    CheckSize(width, height, channels, pixels.size());
    // A quality outside the range is moved to the nearest end: 0 becomes 1 and 150 becomes 100.
    return Compress(EncodeInput{width, height, channels, std::clamp(quality, 1, 100), pixels.data()});
}

JpegCodec::Image JpegCodec::Decode(std::span<const std::uint8_t> bytes, int channels,
                                   std::int64_t maxPixels) {
    if (channels != 3 && channels != 4)
        throw std::invalid_argument("JPEG pixels are decoded to 3 or 4 channels");
    // The start-of-image marker and the first byte of the next marker; other data is refused
    // before libjpeg sees it.
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
        throw MediaError("not a JPEG file");

    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    Image image;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (err.tooLarge) throw MediaError("the JPEG image is larger than allowed");
        throw MediaError(std::string("JPEG decoding failed: ") + err.message);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // The header alone gives the size, so a huge image is refused before memory for its pixels is
    // reserved. The product is 64-bit, and an image of exactly maxPixels is accepted: 4000 x 3000
    // passes a limit of 12,000,000.
    if (static_cast<std::int64_t>(cinfo.image_width) * cinfo.image_height > maxPixels) {
        err.tooLarge = true;
        std::longjmp(err.jump, 1);
    }
    // Set between reading the header, which picks a default, and starting the decoder, which fixes
    // the choice. With 4 channels libjpeg-turbo fills alpha with 255.
    cinfo.out_color_space = channels == 4 ? JCS_EXT_RGBA : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    image.channels = channels;
    const std::size_t stride = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(channels);
    image.pixels.resize(stride * static_cast<std::size_t>(image.height));
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and selects the next
    // row's place in the buffer.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

}  // namespace engine::media
