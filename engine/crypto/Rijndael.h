#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

// The Rijndael block cipher with the block sizes AES leaves out. OpenSSL only
// has the 128-bit block (AES); content made by older tools uses a 256-bit
// block, so this is our own implementation of the full cipher. Block and key
// may each be 16, 24 or 32 bytes; the default is a 256-bit block. With a
// 16-byte block this is exactly AES. Encrypts and decrypts single blocks
// (ECB); chaining modes are the caller's.
class Rijndael {
public:
    static constexpr std::size_t kMaxBlockSize = 32;

    // Throws CryptoError for a key or block size other than 16, 24 or 32 bytes.
    explicit Rijndael(ByteView key, std::size_t blockSize = 32);

    std::size_t BlockSize() const { return nb_ * 4; }
    std::size_t Rounds() const { return rounds_; }

    // in and out hold BlockSize() bytes; they may be the same buffer.
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    // Whole-buffer forms; throw CryptoError unless the size is a multiple of BlockSize().
    Bytes Encrypt(ByteView plain) const;
    Bytes Decrypt(ByteView cipher) const;

private:
    using State = std::array<std::uint8_t, kMaxBlockSize>;
    void AddRoundKey(State& s, std::size_t round) const;

    std::size_t nb_;      // block size in 32-bit columns
    std::size_t rounds_;  // 10, 12 or 14
    // (rounds + 1) * nb words at most 15 * 8.
    std::array<std::uint32_t, 120> roundKeys_{};
};

}  // namespace engine::crypto
