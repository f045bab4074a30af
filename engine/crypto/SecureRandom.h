#pragma once

#include <cstddef>
#include <span>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

// Bytes from the operating system's cryptographic generator (through OpenSSL).
// Throws CryptoError if the generator fails; never falls back to a weak one.
void FillRandom(std::span<std::uint8_t> out);
Bytes RandomBytes(std::size_t count);

}  // namespace engine::crypto
