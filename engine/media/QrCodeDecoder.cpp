/*
 * Turns a picture into QR texts: the pixels are checked against the stated size, reduced to one
 * grey byte each and scanned by a zbar scanner that lives as long as the object. Decode is
 * DecodeAll cut down to its first result. The scanner and the grey buffer are reused by each call,
 * so calls on one object must not overlap.
 */
#include "engine/media/QrCodeDecoder.h"

#include <stdexcept>

#include <zbar.h>

namespace engine::media {

struct QrCodeDecoder::State {
    zbar::zbar_image_scanner_t* scanner = nullptr;
    State() {
        scanner = zbar::zbar_image_scanner_create();
        if (!scanner) throw std::runtime_error("zbar cannot start");
        // QR codes only: other symbologies would make false finds in camera noise.
        zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
        // Must follow the ZBAR_NONE line: that one applies to every symbology and would switch QR
        // codes off again.
        zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    }
    ~State() { zbar::zbar_image_scanner_destroy(scanner); }
};

QrCodeDecoder::QrCodeDecoder() : state_(std::make_unique<State>()) {}
QrCodeDecoder::~QrCodeDecoder() = default;

std::optional<std::string> QrCodeDecoder::Decode(std::span<const std::uint8_t> pixels, int width, int height,
                                                 int channels) {
    auto all = DecodeAll(pixels, width, height, channels);
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

std::vector<std::string> QrCodeDecoder::DecodeAll(std::span<const std::uint8_t> pixels, int width, int height,
                                                  int channels) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        (channels != 1 && channels != 3 && channels != 4))
        throw std::invalid_argument("a QR picture needs a size of 1 to 8192 and 1, 3 or 4 channels");
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The rows must be tightly packed: 640 x 480 RGBA needs exactly 307200 * 4 = 1228800 bytes,
    // and padded rows are refused.
    if (pixels.size() != count * static_cast<std::size_t>(channels))
        throw std::invalid_argument("the pixels do not match the picture's size");
    // zbar reads luminance ("Y800"); integer BT.601 weights.
    grey_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = pixels.data() + i * static_cast<std::size_t>(channels);
        // The weights add up to 256, so the shift by 8 divides by their sum, and 128 rounds. White
        // stays white: (256 * 255 + 128) >> 8 = 255. Alpha is ignored.
        grey_[i] = channels == 1
                       ? p[0]
                       : static_cast<std::uint8_t>((77u * p[0] + 150u * p[1] + 29u * p[2] + 128u) >> 8);
    }
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    if (!image) throw std::runtime_error("zbar cannot start");
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // With no cleanup handler zbar does not free the buffer; grey_ must stay unchanged until the
    // image is destroyed.
    zbar::zbar_image_set_data(image, grey_.data(), grey_.size(), nullptr);
    std::vector<std::string> found;
    if (zbar::zbar_scan_image(state_->scanner, image) > 0) {
        for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image); symbol;
             symbol = zbar::zbar_symbol_next(symbol)) {
            if (zbar::zbar_symbol_get_type(symbol) != zbar::ZBAR_QRCODE) continue;
            const char* data = zbar::zbar_symbol_get_data(symbol);
            const unsigned length = zbar::zbar_symbol_get_data_length(symbol);
            // Copies by length, so a zero byte inside the code does not cut the text and the
            // string outlives the image.
            if (data && length > 0) found.emplace_back(data, length);
        }
    }
    zbar::zbar_image_destroy(image);
    return found;
}

}  // namespace engine::media
