/*
 * Enciphers or deciphers bytes by XOR with a keystream computed from their stream position, so
 * only the position carries over between calls. With a base stream, Seek and the overridden Read
 * use that stream's own position; without one, _position counts instead. Both Read forms and Write
 * go through Cipher, which throws once Dispose has released the AES object.
 */
#include "app/assets/encrypter/SeekableAesStream.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/assets/encrypter/EncrypterException.h"
#include "engine/crypto/Pbkdf2.h"

namespace Tumbra::Encrypter {

namespace {

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Keystream blocks are made this many at a time, in one call to the cipher.
constexpr std::size_t kBatchBlocks = 256;

}  // namespace

std::vector<std::uint8_t> SeekableAesStream::DeriveKey(std::string_view password, std::span<const std::uint8_t> salt) {
    if (salt.size() < 8) throw EncrypterArgumentException("[Encrypter] salt must be at least 8 bytes");
    // Whitespace around the password is dropped first, so a password with a trailing newline gives
    // the same key as one without.
    return engine::crypto::Pbkdf2HmacSha1(engine::crypto::AsBytes(Trim(password)), salt, kIterations, 32);
}

SeekableAesStream::SeekableAesStream(std::unique_ptr<engine::SeekableStream> baseStream, std::string_view password,
                                     std::span<const std::uint8_t> salt, int keySize, CipherMode, PaddingMode)
    : base_(std::move(baseStream)) {
    if (keySize != 256) throw EncrypterArgumentException("[Encrypter] only a 256-bit key is supported");
    auto key = DeriveKey(password, salt);
    aes_ = std::make_unique<engine::crypto::Aes256Ecb>(key);
    std::fill(key.begin(), key.end(), 0);
}

SeekableAesStream::~SeekableAesStream() { Dispose(); }

void SeekableAesStream::Dispose() {
    aes_.reset();
    // With the flag off, the base stream stays open until this object, its owner, is destroyed.
    if (AutoDisposeBaseStream) base_.reset();
}

void SeekableAesStream::Cipher(std::uint8_t* buffer, std::size_t offset, std::size_t count, std::int64_t streamPos) const {
    if (!aes_) throw engine::StreamError("the cipher stream is closed");
    if (streamPos < 0) throw engine::StreamError("negative stream position");
    std::uint8_t* data = buffer + offset;
    std::array<std::uint8_t, kBatchBlocks * 16> counters{};
    std::array<std::uint8_t, kBatchBlocks * 16> keystream{};
    std::size_t done = 0;
    // Position 35 lies in counter block 35 / 16 + 1 = 3, at byte 3 of that block.
    std::int64_t block = streamPos / 16 + 1;
    std::size_t within = static_cast<std::size_t>(streamPos % 16);
    while (done < count) {
        const std::size_t bytesLeft = count - done + within;
        // Rounded up to whole blocks: 20 bytes from position 35 need (23 + 15) / 16 = 2.
        const std::size_t blocks = std::min(kBatchBlocks, (bytesLeft + 15) / 16);
        for (std::size_t b = 0; b < blocks; ++b) {
            const auto n = static_cast<std::uint64_t>(block + static_cast<std::int64_t>(b));
            for (int i = 0; i < 8; ++i) counters[b * 16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
            // bytes 8..15 stay zero
        }
        aes_->EncryptBlocks(counters.data(), keystream.data(), blocks);
        // The first batch loses the bytes before the start: of 5000 bytes from position 35 it
        // covers 4096 - 3 = 4093, and the next batch begins at block 259 with within at 0.
        const std::size_t n = std::min(count - done, blocks * 16 - within);
        for (std::size_t k = 0; k < n; ++k) data[done + k] ^= keystream[within + k];
        done += n;
        block += static_cast<std::int64_t>(blocks);
        within = 0;
    }
}

std::size_t SeekableAesStream::Read(std::uint8_t* buffer, std::size_t count) {
    if (!base_) throw engine::StreamError("no base stream to read from");
    // Taken before the read, which moves the base stream on; the bytes must be deciphered at the
    // position they came from. After a short read only the bytes received are deciphered.
    const auto position = static_cast<std::int64_t>(base_->Position());
    const std::size_t got = base_->Read(buffer, count);
    Cipher(buffer, 0, got, position);
    return got;
}

std::size_t SeekableAesStream::Read(std::uint8_t* buffer, std::size_t offset, std::size_t count, std::int64_t length) {
    Cipher(buffer, offset, count, _position);
    const std::int64_t before = _position;
    // All count bytes are transformed, but the position stops at length: from 10, with count 8 and
    // length 15, it moves to 15 and 5 is returned. A length behind the position moves nothing and
    // returns 0.
    _position = std::min<std::int64_t>(_position + static_cast<std::int64_t>(count), std::max<std::int64_t>(length, before));
    return static_cast<std::size_t>(_position - before);
}

void SeekableAesStream::Write(std::uint8_t* buffer, std::size_t offset, std::size_t count) {
    if (base_) throw engine::StreamError("the base stream is read-only");
    // _position is neither used nor moved, so the buffer has to start with the stream's first
    // byte.
    Cipher(buffer, offset, count, 0);
}

void SeekableAesStream::Seek(std::uint64_t position) {
    if (base_) {
        base_->Seek(position);
    } else {
        // A position beyond the signed range turns negative here, and Cipher then refuses it.
        _position = static_cast<std::int64_t>(position);
    }
}

std::uint64_t SeekableAesStream::Position() const {
    return base_ ? base_->Position() : static_cast<std::uint64_t>(_position);
}

std::uint64_t SeekableAesStream::Length() const {
    if (!base_) throw engine::StreamError("no base stream");
    return base_->Length();
}

}  // namespace Tumbra::Encrypter
