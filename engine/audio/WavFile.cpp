/*
 * Decodes WAVE bytes to floats and writes floats back as 16-bit PCM. Decode walks the chunks, lets
 * ReadFormat reject whatever Sample cannot convert, and converts only after the walk, so fmt and
 * data may come in either order. Numbers are assembled byte by byte as little-endian, which makes
 * the result independent of the machine's byte order and of alignment.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include <fmt/format.h>

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened to unsigned first, so shifting the top one by 24 cannot run into a sign
    // bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Converts one sample of one channel. It relies on ReadFormat having limited the bit depths: float
// is 32 or else 64, and the integer default case is 32.
float Sample(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            float v;
            std::uint32_t raw = U32(p);
            std::memcpy(&v, &raw, sizeof v);
            // Float files may hold NaN, infinities or values beyond full scale; the first two
            // become silence and the last are clamped, which keeps the promised range.
            return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
        std::uint64_t raw =
            static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
        double v;
        std::memcpy(&v, &raw, sizeof v);
        return std::isfinite(v) ? static_cast<float>(std::clamp(v, -1.0, 1.0)) : 0.0f;
    }
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<std::int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes fill the top of the word, and the shift back down extends the sign:
            // FF FF FF becomes -1, not 16777215.
            std::int32_t v = static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) | (p[2] << 24)) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            // Divided as a double, because a float cannot hold every 32-bit integer exactly.
            return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
    }
}

Format ReadFormat(const std::uint8_t* p, std::uint32_t size) {
    // The fields read below end at byte 16, and the sub-format tag further down lies within the 40
    // bytes checked for it.
    if (size < 16) throw WavError("the fmt chunk is shorter than 16 bytes");
    Format f;
    f.tag = U16(p);
    f.channels = U16(p + 2);
    const std::uint32_t rate = U32(p + 4);
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.tag == kFormatExtensible) {
        if (size < 40) throw WavError("the extensible fmt chunk is shorter than 40 bytes");
        // Replacing the tag here lets the checks below and Sample treat extensible files like
        // plain ones.
        f.tag = U16(p + 24);  // the first two bytes of the sub-format GUID
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        throw WavError(fmt::format("sample format {} is not PCM or IEEE float", f.tag));
    if (f.channels < 1 || f.channels > 2)
        throw WavError(fmt::format("{} channels (1 or 2 are read)", f.channels));
    if (rate < 1 || rate > static_cast<std::uint32_t>(WavFile::kMaxSampleRate))
        throw WavError(fmt::format("sample rate {} is out of range", rate));
    f.sampleRate = static_cast<int>(rate);
    const bool bitsOk = f.tag == kFormatPcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                            : (f.bits == 32 || f.bits == 64);
    if (!bitsOk) throw WavError(fmt::format("{} bits per sample are not read for this format", f.bits));
    // Decode divides the data by blockAlign but steps by bytes per sample, so the two must agree:
    // 16-bit stereo needs 4. It also rules out a zero divisor.
    if (f.blockAlign != f.channels * (f.bits / 8))
        throw WavError(fmt::format("block align {} does not match {} channels of {} bits", f.blockAlign,
                                   f.channels, f.bits));
    return f;
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

}  // namespace

WavData WavFile::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxBytes) throw WavError("the file is larger than 256 MiB");
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw WavError("not a RIFF/WAVE file");
    // The end is the smaller of the real size and the size the header claims, so bytes after the
    // RIFF chunk are ignored and an overstated header cannot lead past the buffer.
    const std::size_t riffEnd =
        std::min<std::size_t>(bytes.size(), 8 + static_cast<std::size_t>(U32(bytes.data() + 4)));
    std::optional<Format> format;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= riffEnd) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::size_t size = U32(chunk + 4);
        // The loop condition guarantees that riffEnd - pos - 8 does not wrap below zero. Comparing
        // this way round also avoids adding an untrusted size to pos.
        if (size > riffEnd - pos - 8)
            throw WavError(fmt::format("the chunk \"{}\" claims {} bytes, more than the file holds",
                                       std::string(reinterpret_cast<const char*>(chunk), 4), size));
        // Other chunks are skipped by size; if fmt or data occurs twice, the later one counts.
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = ReadFormat(chunk + 8, static_cast<std::uint32_t>(size));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
        }
        // A chunk of 5 bytes moves pos by 14: 8 of header, 5 of content and 1 of padding. If the
        // final pad byte is absent, the loop just ends.
        pos += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    if (!format) throw WavError("no fmt chunk");
    if (!data) throw WavError("no data chunk");
    // Rounds down, so a partial last frame is dropped: 10 bytes of 16-bit stereo give 2 frames. An
    // empty data chunk gives a clip with no samples.
    const std::size_t frames = dataSize / static_cast<std::size_t>(format->blockAlign);
    WavData out;
    out.sampleRate = format->sampleRate;
    out.channels = format->channels;
    out.samples.resize(frames * static_cast<std::size_t>(format->channels));
    const int bytesPerSample = format->bits / 8;
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = Sample(data + i * static_cast<std::size_t>(bytesPerSample), *format);
    return out;
}

std::vector<std::uint8_t> WavFile::EncodePcm16(const WavData& d) {
    const auto dataBytes = static_cast<std::uint32_t>(d.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, and with those first 8 the full header is 44.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVEfmt ");
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, static_cast<std::uint16_t>(d.channels));
    Put32(out, static_cast<std::uint32_t>(d.sampleRate));
    // Bytes per second, followed by bytes per frame: 48000 Hz stereo gives 192000 and 4.
    Put32(out, static_cast<std::uint32_t>(d.sampleRate * d.channels * 2));
    Put16(out, static_cast<std::uint16_t>(d.channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : d.samples) {
        // Scaling by 32767 keeps 1.0 inside the 16-bit range. Decode divides by 32768, so 1.0
        // comes back as about 0.99997, while 0.5 is stored as 16384 and returns exactly.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

}  // namespace engine
