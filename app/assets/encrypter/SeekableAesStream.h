#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/bundle/SeekableStream.h"
#include "engine/crypto/Aes256Ecb.h"

namespace Tumbra::Encrypter {

enum class CipherMode { ECB };
enum class PaddingMode { None };

// The store's cipher: AES-256 in ECB over a counter, XORed with the data, so
// every byte can be decrypted on its own from its absolute position (the
// stream is seekable) and encryption and decryption are the same operation.
// The counter block of position p is (p / 16 + 1) as a little-endian signed
// 64-bit integer followed by eight zero bytes.
//
// Over a base stream it is a decrypting SeekableStream that a bundle can be
// opened from; without one it transforms bytes the caller holds. Not for two
// threads at once.
class SeekableAesStream : public engine::SeekableStream {
public:
    static constexpr int kIterations = 1000;

    // The key is PBKDF2-HMAC-SHA1 (1000 iterations) of the trimmed UTF-8
    // password with the salt. Throws EncrypterArgumentException for a salt
    // under 8 bytes or a key size other than 256.
    SeekableAesStream(std::unique_ptr<engine::SeekableStream> baseStream, std::string_view password,
                      std::span<const std::uint8_t> salt, int keySize = 128, CipherMode mode = CipherMode::ECB,
                      PaddingMode padding = PaddingMode::None);
    ~SeekableAesStream() override;

    // true from construction: closing this stream closes the base stream.
    bool AutoDisposeBaseStream = true;

    // XORs count bytes of buffer from offset with the keystream of stream
    // positions streamPos, streamPos + 1, ...
    void Cipher(std::uint8_t* buffer, std::size_t offset, std::size_t count, std::int64_t streamPos) const;

    // With a base stream: reads and decrypts at Position().
    std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
    std::size_t Read(std::uint8_t* buffer, std::size_t offset, std::size_t count) { return Read(buffer + offset, count); }
    // Without a base stream, on bytes the caller holds: deciphers count bytes
    // at Position(), then advances by count but not beyond length; returns the distance advanced.
    std::size_t Read(std::uint8_t* buffer, std::size_t offset, std::size_t count, std::int64_t length);
    // Without a base stream: transforms the bytes in place as if they began at
    // stream position 0 (whole-buffer decryption). The base streams here are
    // read-only, so with one this throws.
    void Write(std::uint8_t* buffer, std::size_t offset, std::size_t count);

    void Seek(std::uint64_t position) override;
    std::uint64_t Position() const override;
    std::uint64_t Length() const override;
    bool CanRead() const { return base_ != nullptr; }
    bool CanSeek() const { return base_ != nullptr; }
    bool CanWrite() const { return false; }

    // Releases the cipher and, with AutoDisposeBaseStream, the base stream.
    void Dispose();
    bool Disposed() const { return !aes_; }

    // The 32 key bytes (for tests that compare with a key derived elsewhere).
    static std::vector<std::uint8_t> DeriveKey(std::string_view password, std::span<const std::uint8_t> salt);

private:
    std::unique_ptr<engine::SeekableStream> base_;
    std::unique_ptr<engine::crypto::Aes256Ecb> aes_;
    std::int64_t _position = 0;
};

}  // namespace Tumbra::Encrypter
