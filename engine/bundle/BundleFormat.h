#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The container layout shared by the writer and the reader; the byte layout
// is described in docs/formats/bundle.md.
namespace engine::bundle_format {

inline constexpr std::array<std::uint8_t, 8> kMagic = {'M', 'R', 'V', 'B', 'N', 'D', 'L', 0x1A};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 36;

// Bounds every reader applies before it allocates or seeks.
inline constexpr std::uint32_t kMaxEntries = 1u << 20;
inline constexpr std::uint32_t kMaxTocSize = 64u << 20;
inline constexpr std::size_t kMaxPathBytes = 1024;
inline constexpr std::size_t kMaxTypeBytes = 64;
inline constexpr std::size_t kMaxSubAssetNameBytes = 256;
inline constexpr std::size_t kMaxSubAssets = 4096;
inline constexpr std::uint64_t kMaxBlobSize = std::uint64_t{1} << 31;
// Fixed part of one table record: path length, type length, offset, size, crc, sub-asset count.
inline constexpr std::size_t kMinRecordSize = 2 + 2 + 8 + 8 + 4 + 2;

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Lower-cases ASCII letters; names are compared this way.
std::string FoldCase(std::string_view text);

}  // namespace engine::bundle_format
