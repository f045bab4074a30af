/*
 * Encrypts values under a password and keeps them as text in the preferences. Encrypt draws a salt
 * and an IV, derives the key and chains the blocks; Decrypt takes both from the front of the data,
 * derives the same key and undoes the steps in reverse. Put and Get need Password to be called
 * first, while Delete works without it.
 */
#include "app/account/EncryptedPrefs.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Rijndael.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/storage/Preferences.h"

namespace mirova::VellAccount {
namespace {

using engine::crypto::Bytes;
// 256 bits are 32 bytes, so block, IV, salt and key have the same length.
constexpr std::size_t kBlock = EncryptedPrefs::BlockSize / 8;
constexpr std::size_t kSalt = EncryptedPrefs::BufferKeySize;

Bytes DeriveKey(std::string_view password, engine::crypto::ByteView salt) {
    return engine::crypto::Pbkdf2HmacSha1(engine::crypto::AsBytes(password), salt, EncryptedPrefs::Iterations,
                                          EncryptedPrefs::KeySize / 8);
}

}  // namespace

std::string EncryptedPrefs::Encrypt(std::string_view plain, std::string_view password) {
    // A new salt and IV on every call make equal values encrypt to different texts, so stored
    // texts cannot be compared to see whether a value changed.
    const Bytes salt = engine::crypto::RandomBytes(kSalt);
    const Bytes iv = engine::crypto::RandomBytes(kBlock);
    const engine::crypto::Rijndael cipher(DeriveKey(password, salt), kBlock);

    Bytes data(plain.begin(), plain.end());
    // A 5-byte value gets 27 bytes of value 27; a 32-byte one gets a whole extra block, so the
    // last byte is a pad count whatever the length.
    const std::size_t pad = kBlock - data.size() % kBlock;  // PKCS#7: always 1..32 bytes
    data.insert(data.end(), pad, static_cast<std::uint8_t>(pad));

    Bytes out;
    out.reserve(kSalt + kBlock + data.size());
    out.insert(out.end(), salt.begin(), salt.end());
    out.insert(out.end(), iv.begin(), iv.end());
    // Holds the previous ciphertext block, at first the IV. Encrypting in place leaves it ready
    // for the next round.
    std::uint8_t chain[kBlock];
    std::copy(iv.begin(), iv.end(), chain);
    for (std::size_t at = 0; at < data.size(); at += kBlock) {
        for (std::size_t i = 0; i < kBlock; ++i) chain[i] ^= data[at + i];
        cipher.EncryptBlock(chain, chain);
        out.insert(out.end(), chain, chain + kBlock);
    }
    return engine::crypto::Base64Encode(out);
}

std::string EncryptedPrefs::Decrypt(std::string_view encrypted, std::string_view password) {
    const Bytes raw = engine::crypto::Base64Decode(encrypted);
    // Salt, IV and one block make 96 bytes the least, growing in steps of 32. With less, the reads
    // below would run past the data or plain.back() would meet an empty buffer.
    if (raw.size() < kSalt + 2 * kBlock || (raw.size() - kSalt) % kBlock != 0) {
        throw engine::crypto::CryptoError("encrypted preference: wrong length");
    }
    const engine::crypto::ByteView salt(raw.data(), kSalt);
    const engine::crypto::Rijndael cipher(DeriveKey(password, salt), kBlock);
    const std::uint8_t* previous = raw.data() + kSalt;  // the IV
    Bytes plain;
    plain.reserve(raw.size() - kSalt - kBlock);
    std::uint8_t block[kBlock];
    for (std::size_t at = kSalt + kBlock; at < raw.size(); at += kBlock) {
        cipher.DecryptBlock(raw.data() + at, block);
        for (std::size_t i = 0; i < kBlock; ++i) block[i] ^= previous[i];
        plain.insert(plain.end(), block, block + kBlock);
        // The next block is mixed with this ciphertext, not with the decrypted bytes; the pointer
        // stays valid because raw is never changed.
        previous = raw.data() + at;
    }
    const std::size_t pad = plain.back();
    // The range is tested before the scan, so the scan cannot start before the last block.
    if (pad == 0 || pad > kBlock ||
        !std::all_of(plain.end() - static_cast<std::ptrdiff_t>(pad), plain.end(),
                     [pad](std::uint8_t b) { return b == pad; })) {
        throw engine::crypto::CryptoError(
            "encrypted preference: bad padding (wrong password or damaged text)");
    }
    plain.resize(plain.size() - pad);
    return std::string(plain.begin(), plain.end());
}

void EncryptedPrefs::Put(std::string_view key, std::string_view value) {
    if (!password_) {
        engine::Log::Warning("Please set a password.");
        return;
    }
    engine::Preferences::SetString(key, Encrypt(value, *password_));
    engine::Preferences::Save();
}

std::optional<std::string> EncryptedPrefs::Get(std::string_view key) {
    if (!password_) {
        engine::Log::Warning("Please set a password.");
        return std::string();
    }
    if (!engine::Preferences::HasKey(key)) return std::nullopt;
    const std::string text = engine::Preferences::GetString(key);
    // An empty stored text is returned as it is, since Decrypt would throw on it.
    if (text.empty()) return std::string();
    return Decrypt(text, *password_);
}

void EncryptedPrefs::Delete(std::string_view key) {
    engine::Preferences::DeleteKey(key);
    engine::Preferences::Save();
}

}  // namespace mirova::VellAccount
