#pragma once

#include <cstddef>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

// PBKDF2 with HMAC-SHA1 (RFC 2898). The password and salt are taken as bytes,
// unchanged. Throws CryptoError for zero iterations or length.
Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, unsigned iterations, std::size_t length);

}  // namespace engine::crypto
