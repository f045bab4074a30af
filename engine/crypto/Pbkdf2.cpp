/*
 * Derives a key by checking each argument against OpenSSL's limits and then making a single
 * PKCS5_PBKDF2_HMAC call that writes straight into the result buffer.
 */
#include "engine/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

#include "engine/crypto/CryptoError.h"

namespace engine::crypto {

Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, unsigned iterations, std::size_t length) {
    // OpenSSL takes the count as an int, so a larger value would not survive the cast below.
    if (iterations == 0 || iterations > static_cast<unsigned>(INT_MAX)) throw CryptoError("PBKDF2 iteration count out of range");
    // Caps the output at 1048576 bytes, which also keeps the cast of length to int exact.
    if (length == 0 || length > (1u << 20)) throw CryptoError("PBKDF2 key length out of range");
    if (password.size() > INT_MAX || salt.size() > INT_MAX) throw CryptoError("PBKDF2 input too long");
    Bytes out(length);
    // OpenSSL wants a non-null pointer even for empty input.
    static const std::uint8_t kEmpty = 0;
    const auto* pass = password.empty() ? &kEmpty : password.data();
    const auto* saltData = salt.empty() ? &kEmpty : salt.data();
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(pass), static_cast<int>(password.size()), saltData,
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha1(),
                          static_cast<int>(length), out.data()) != 1) {
        throw CryptoError("PBKDF2 failed");
    }
    return out;
}

}  // namespace engine::crypto
