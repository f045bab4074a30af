/*
 * Provides the checksum and the name folding that the container's writer relies on.
 */
#include "engine/bundle/BundleFormat.h"

#include <zlib.h>

#include <algorithm>

namespace engine::bundle_format {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // zlib takes the length as a uInt, so long input goes in pieces of at most 1 GiB: a 2 GiB
        // blob takes two rounds.
        const auto n = static_cast<uInt>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        crc = crc32(crc, bytes.data() + done, n);
        done += n;
    }
    return static_cast<std::uint32_t>(crc);
}

std::string FoldCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Bytes outside A-Z stay as they are, whatever the locale, so accented letters keep their
        // case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace engine::bundle_format
