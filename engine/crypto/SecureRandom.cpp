/*
 * Fills buffers through OpenSSL's RAND_bytes; RandomBytes allocates a buffer and passes it to
 * FillRandom.
 */
#include "engine/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "engine/crypto/CryptoError.h"

namespace engine::crypto {

void FillRandom(std::span<std::uint8_t> out) {
    while (!out.empty()) {
        // RAND_bytes counts in int, so longer spans are filled in pieces.
        const std::size_t n = std::min<std::size_t>(out.size(), INT_MAX);
        if (RAND_bytes(out.data(), static_cast<int>(n)) != 1) throw CryptoError("secure random generator failed");
        out = out.subspan(n);
    }
}

Bytes RandomBytes(std::size_t count) {
    Bytes out(count);
    FillRandom(out);
    return out;
}

}  // namespace engine::crypto
