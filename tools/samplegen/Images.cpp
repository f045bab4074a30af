/*
 * Turns caller-supplied functions into encoded images and sounds, and writes bytes to disk.
 * MakePng and MakeWav sample their function at regular steps, clamp the results, quantise them to
 * integers and return a complete file in memory. WriteFile stores such bytes under a path, and
 * WriteText goes through it.
 */
#include "tools/samplegen/Images.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace samplegen {

std::vector<std::uint8_t> MakePng(int width, int height,
                                  const std::function<glm::vec4(float, float)>& color) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Samples at pixel centres: with width 4, x runs 0.125, 0.375, 0.625, 0.875 and never
            // reaches 0 or 1. Clamping first keeps the rounded value within 0 to 255, so the cast
            // to a byte can't wrap.
            glm::vec4 c =
                glm::clamp(color((x + 0.5f) / width, (y + 0.5f) / height), glm::vec4(0.0f), glm::vec4(1.0f));
            for (int k = 0; k < 4; ++k)
                rgba[static_cast<size_t>((y * width + x) * 4 + k)] =
                    static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
        }
    std::vector<std::uint8_t> out;
    // The encoder hands its output to the callback, with &out coming back as ctx; a captureless
    // lambda is needed to convert to the C function pointer.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, width, height, 4, rgba.data(), width * 4);
    if (out.empty()) throw std::runtime_error("PNG encoding failed");
    return out;
}

std::vector<std::uint8_t> MakeWav(int sampleRate, double seconds,
                                  const std::function<double(double)>& sample) {
    // Truncates, so a fraction of a sample at the end is dropped.
    auto frames = static_cast<std::uint32_t>(seconds * sampleRate);
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Byte by byte: GCC 12 misreads a ranged insert of a literal here (-Wstringop-overflow).
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 36 rather than the full 44-byte
    // header. 100 frames give 200 data bytes and a size of 236.
    u32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate * 2));
    u16(2);
    u16(16);
    tag("data");
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        double v = std::clamp(sample(static_cast<double>(i) / sampleRate), -1.0, 1.0);
        // Full scale is 32000, a little under the 16-bit limit of 32767. The cast to unsigned
        // keeps the two's complement bits for u16.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32000.0))));
    }
    return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this check covers it together
    // with errors from write.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteText(const std::string& path, const std::string& text) {
    WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace samplegen
