#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::media {

// Finds QR codes in a picture with zbar. The picture is 8-bit RGBA (or RGB,
// or grey), rows in either order: mirrored and upside-down codes are read as
// well. Make one and reuse it for a stream of camera frames; not thread-safe.
class QrCodeDecoder {
public:
    static constexpr int kMaxSide = 8192;

    QrCodeDecoder();
    ~QrCodeDecoder();
    QrCodeDecoder(const QrCodeDecoder&) = delete;
    QrCodeDecoder& operator=(const QrCodeDecoder&) = delete;

    // The text of the first QR code found, or nullopt. Throws
    // std::invalid_argument when the pixels do not fit the size.
    std::optional<std::string> Decode(std::span<const std::uint8_t> pixels, int width, int height,
                                      int channels = 4);
    // Every code found, in zbar's order.
    std::vector<std::string> DecodeAll(std::span<const std::uint8_t> pixels, int width, int height,
                                       int channels = 4);

private:
    struct State;
    std::unique_ptr<State> state_;
    std::vector<std::uint8_t> grey_;
};

}  // namespace engine::media
