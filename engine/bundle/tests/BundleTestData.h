/*
 * Supplies the bundle tests with the golden bytes, a writer holding the same content, and helpers
 * for patching raw bytes. An edit goes through PutLe or direct indexing, and Reseal must come
 * last, since any later change makes the checksums stale.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/BundleWriter.h"

namespace bundle_test {

// golden_bundle.hex, made by make_golden_bundle.py from the format page alone.
inline std::vector<std::uint8_t> GoldenBundle() {
    std::ifstream in(std::string(MIROVA_TEST_DATA_DIR) + "/golden_bundle.hex");
    std::string hex, line;
    while (std::getline(in, line)) hex += line;
    std::vector<std::uint8_t> out;
    // Each pair of hex digits makes one byte, so "1F" becomes 31. Lines were joined first, so a
    // pair may span a line break; an odd last digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The same content as make_golden_bundle.py, added in another order.
inline engine::BundleWriter GoldenWriter() {
    engine::BundleWriter w;
    w.AddText("\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88/\xE6\x8C\xA8\xE6\x8B\xB6.txt",
              "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF");
    w.AddEntry("Atlas.atlas", "text", {'a', 't', 'l', 'a', 's'},
               {{"Sprite_A", "text", {'a'}}, {"sprite_b", "bytes", {'b', 'b'}}});
    std::vector<std::uint8_t> blob(16);
    for (int i = 0; i < 16; ++i) blob[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    w.AddEntry("data/blob.bin", "bytes", blob);
    w.AddText("Texts/Hello.txt", "Hello, bundle!\n");
    return w;
}

// Writes the low byte first: 0x0102 with size 2 becomes 02 01. The range must already lie inside
// b, and size must not exceed 8.
inline void PutLe(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Recomputes both checksums after a deliberate edit, so the edit itself is what the reader meets.
inline void Reseal(std::vector<std::uint8_t>& b) {
    const std::uint32_t tocSize = b[16] | b[17] << 8 | b[18] << 16 | static_cast<std::uint32_t>(b[19]) << 24;
    // Widening to 64 bits keeps 36 + 0xFFFFFFFF from wrapping. When the size field points past the
    // buffer, the table checksum is left alone.
    if (36 + std::uint64_t{tocSize} <= b.size()) {
        PutLe(b, 20, engine::bundle_format::Crc32({b.data() + 36, tocSize}), 4);
    }
    // Must follow the table checksum, which sits at byte 20 within the 32 bytes summed here.
    PutLe(b, 32, engine::bundle_format::Crc32({b.data(), 32}), 4);
}

}  // namespace bundle_test
