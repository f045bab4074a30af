#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

// AES with a 256-bit key in ECB mode without padding, made once from the key
// and then used for many blocks — the shape a counter keystream needs. One
// object is not for two threads at once; each worker makes its own.
class Aes256Ecb {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kBlockSize = 16;
    using Block = std::array<std::uint8_t, kBlockSize>;

    // Throws CryptoError unless the key is exactly 32 bytes.
    explicit Aes256Ecb(ByteView key);
    ~Aes256Ecb();
    Aes256Ecb(Aes256Ecb&&) noexcept;
    Aes256Ecb& operator=(Aes256Ecb&&) noexcept;
    Aes256Ecb(const Aes256Ecb&) = delete;
    Aes256Ecb& operator=(const Aes256Ecb&) = delete;

    Block EncryptBlock(const Block& in) const;
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    // Encrypts `blocks` consecutive blocks in one call (in and out may be the same buffer).
    void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const;

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace engine::crypto
