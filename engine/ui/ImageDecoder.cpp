/*
 * Decodes PNG or JPEG bytes in memory into tightly packed 8-bit pixels: RGB, or RGBA for a PNG
 * with alpha. Decode chooses the decoder by the leading bytes, and both decoders check the
 * dimensions before allocating pixels. Input that cannot be decoded ends in an ImageDecodeError.
 * The JPEG path has two layers because libjpeg's error callback must not return: RunJpeg catches
 * the jump and returns false, then DecodeJpeg releases the decoder and throws.
 */
#include "engine/ui/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace engine {
namespace {

// The sides are tested before the product, so w * h is only computed for sides within kMaxSide.
void CheckSize(std::int64_t w, std::int64_t h) {
    if (w <= 0 || h <= 0) throw ImageDecodeError("image has no pixels");
    if (w > ImageDecoder::kMaxSide || h > ImageDecoder::kMaxSide || w * h > ImageDecoder::kMaxPixels)
        throw ImageDecodeError("image too large: " + std::to_string(w) + " x " + std::to_string(h));
}

ImageDecoder::Image DecodePng(std::span<const std::uint8_t> bytes) {
    png_image image;
    // libpng expects a zeroed structure with its version set before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw ImageDecodeError(std::string("bad PNG: ") + image.message);
    // Releases libpng's read state on each way out from here, including a throw from CheckSize.
    // After a finished read nothing is left to free and the call does nothing.
    struct Guard {
        png_image* i;
        ~Guard() { png_image_free(i); }
    } guard{&image};
    CheckSize(image.width, image.height);
    bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Setting the format asks libpng to convert, so palette, grey and 16-bit files also arrive as
    // 8-bit RGB or RGBA. It must come before PNG_IMAGE_SIZE, which computes the buffer size from
    // it.
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    ImageDecoder::Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.channels = alpha ? 4 : 3;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr))
        throw ImageDecodeError(std::string("bad PNG: ") + image.message);
    return out;
}

struct JpegError {
    // Must stay the first member: the callbacks cast libjpeg's pointer to this manager back to
    // JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

void JpegFail(j_common_ptr cinfo) {
    // The text is formatted before the jump, while the error's details are at hand; RunJpeg then
    // copies it into failure.
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

void JpegMessage(j_common_ptr cinfo, int level) {
    // Warnings (level -1) are not printed; a file that ends early is refused
    // rather than shown half grey.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegError*>(cinfo->err)->truncated = true;
}

// Everything that setjmp may skip lives outside this function's frame.
struct JpegState {
    jpeg_decompress_struct cinfo;
    JpegError err;
    ImageDecoder::Image out;
    std::vector<std::uint8_t> row;
    std::string failure;
};

bool RunJpeg(JpegState& s, std::span<const std::uint8_t> bytes) {
    // Fills in the default handlers, so the two replacements have to follow it. All of this
    // precedes jpeg_create_decompress, which can itself report an error.
    s.cinfo.err = jpeg_std_error(&s.err.mgr);
    s.err.mgr.error_exit = JpegFail;
    s.err.mgr.emit_message = JpegMessage;
    s.err.truncated = false;
    // The first pass gets 0 and goes on; an error in a libjpeg call below comes back here with 1.
    if (setjmp(s.err.jump)) {
        s.failure = s.err.message;
        return false;
    }
    jpeg_create_decompress(&s.cinfo);
    jpeg_mem_src(&s.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&s.cinfo, TRUE);
    std::int64_t w = s.cinfo.image_width, h = s.cinfo.image_height;
    // The same limits as CheckSize, but reported by return value so that DecodeJpeg still reaches
    // jpeg_destroy_decompress.
    if (w <= 0 || h <= 0 || w > ImageDecoder::kMaxSide || h > ImageDecoder::kMaxSide ||
        w * h > ImageDecoder::kMaxPixels) {
        s.failure = "image too large or empty: " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but has no conversion from CMYK to RGB, so four-channel rows
    // are converted in the loop below. The choice has to be made before jpeg_start_decompress.
    s.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&s.cinfo);
    int comps = s.cinfo.output_components;
    s.out.width = static_cast<int>(s.cinfo.output_width);
    s.out.height = static_cast<int>(s.cinfo.output_height);
    s.out.channels = 3;
    s.out.pixels.resize(static_cast<size_t>(s.out.width) * static_cast<size_t>(s.out.height) * 3);
    auto& row = s.row;
    row.resize(static_cast<size_t>(s.out.width) * static_cast<size_t>(comps));
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        // Taken before the read, which advances output_scanline; afterwards the row would land one
        // line too low.
        size_t y = s.cinfo.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&s.cinfo, rows, 1);
        std::uint8_t* dst = s.out.pixels.data() + y * static_cast<size_t>(s.out.width) * 3;
        if (comps == 3) {
            std::memcpy(dst, row.data(), row.size());
        } else if (comps == 4) {
            // Adobe writes CMYK inverted; the ink amounts then multiply out directly.
            bool inverted = s.cinfo.saw_Adobe_marker;
            for (int x = 0; x < s.out.width; ++x) {
                const std::uint8_t* p = row.data() + x * 4;
                int c = p[0], m = p[1], yy = p[2], k = p[3];
                // From here 255 means no ink, so colour and black multiply: c = 200 and k = 128
                // give a red of 25600 / 255 = 100, and k = 0 gives black whatever the colour.
                if (!inverted) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
                dst[x * 3 + 0] = static_cast<std::uint8_t>(c * k / 255);
                dst[x * 3 + 1] = static_cast<std::uint8_t>(m * k / 255);
                dst[x * 3 + 2] = static_cast<std::uint8_t>(yy * k / 255);
            }
        } else if (comps == 1) {
            for (int x = 0; x < s.out.width; ++x)
                dst[x * 3] = dst[x * 3 + 1] = dst[x * 3 + 2] = row[static_cast<size_t>(x)];
        } else {
            s.failure = "unsupported JPEG colour layout";
            return false;
        }
    }
    jpeg_finish_decompress(&s.cinfo);
    // Tested last because an early end is only a warning to libjpeg, which carries on with filler
    // data; it can turn up in any read above.
    if (s.err.truncated) {
        s.failure = "JPEG data ends early";
        return false;
    }
    return true;
}

ImageDecoder::Image DecodeJpeg(std::span<const std::uint8_t> bytes) {
    auto s = std::make_unique<JpegState>();
    // With the structure zeroed, jpeg_destroy_decompress is harmless even if the decoder was never
    // fully created.
    std::memset(&s->cinfo, 0, sizeof s->cinfo);
    bool ok = RunJpeg(*s, bytes);
    jpeg_destroy_decompress(&s->cinfo);
    if (!ok) throw ImageDecodeError("bad JPEG: " + s->failure);
    return std::move(s->out);
}

}  // namespace

bool ImageDecoder::IsPng(std::span<const std::uint8_t> b) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

bool ImageDecoder::IsJpeg(std::span<const std::uint8_t> b) {
    // The size test comes first, so short or empty input is refused without reading past its end.
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

ImageDecoder::Image ImageDecoder::Decode(std::span<const std::uint8_t> bytes) {
    if (IsPng(bytes)) return DecodePng(bytes);
    if (IsJpeg(bytes)) return DecodeJpeg(bytes);
    throw ImageDecodeError("not a PNG or JPEG image");
}

}  // namespace engine
