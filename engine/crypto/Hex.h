#pragma once

#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

enum class HexCase { Upper, Lower };

// Two digits per byte, no separators.
std::string ToHex(ByteView bytes, HexCase letterCase = HexCase::Lower);

// Accepts either case; throws CryptoError on an odd length or a non-digit.
Bytes FromHex(std::string_view text);

}  // namespace engine::crypto
