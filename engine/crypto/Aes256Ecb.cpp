/*
 * Encrypts whole 16-byte blocks with AES-256 through one OpenSSL context, keyed once in the
 * constructor. Both EncryptBlock forms end in EncryptBlocks, which alone feeds the context. These
 * methods are const, yet each call works on that shared context.
 */
#include "engine/crypto/Aes256Ecb.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

#include "engine/crypto/CryptoError.h"

namespace engine::crypto {

// Owns the OpenSSL context. Freeing null is harmless, so a constructor that throws early still
// cleans up.
struct Aes256Ecb::Context {
    EVP_CIPHER_CTX* ctx = nullptr;
    ~Context() { EVP_CIPHER_CTX_free(ctx); }
};

Aes256Ecb::Aes256Ecb(ByteView key) : context_(std::make_unique<Context>()) {
    // Must come before the key is handed over: OpenSSL gets only a pointer and reads 32 bytes from
    // it.
    if (key.size() != kKeySize) throw CryptoError("AES-256 needs a 32-byte key");
    context_->ctx = EVP_CIPHER_CTX_new();
    if (context_->ctx == nullptr ||
        EVP_EncryptInit_ex(context_->ctx, EVP_aes_256_ecb(), nullptr, key.data(), nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context_->ctx, 0) != 1) {
        throw CryptoError("cannot set up AES-256");
    }
}

// Defaulted here because unique_ptr needs the complete Context to delete it.
Aes256Ecb::~Aes256Ecb() = default;
Aes256Ecb::Aes256Ecb(Aes256Ecb&&) noexcept = default;
Aes256Ecb& Aes256Ecb::operator=(Aes256Ecb&&) noexcept = default;

Aes256Ecb::Block Aes256Ecb::EncryptBlock(const Block& in) const {
    Block out{};
    EncryptBlock(in.data(), out.data());
    return out;
}

void Aes256Ecb::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const { EncryptBlocks(in, out, 1); }

void Aes256Ecb::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const {
    if (!context_) throw CryptoError("AES object was moved from");
    // ECB without padding keeps no state between updates, so large runs can be split freely.
    constexpr std::size_t kMaxBlocksPerCall = (INT_MAX / kBlockSize) & ~std::size_t{0xFFF};
    while (blocks > 0) {
        const std::size_t n = std::min(blocks, kMaxBlocksPerCall);
        int written = 0;
        if (EVP_EncryptUpdate(context_->ctx, out, &written, in, static_cast<int>(n * kBlockSize)) != 1 ||
            written != static_cast<int>(n * kBlockSize)) {
            throw CryptoError("AES-256 encryption failed");
        }
        in += n * kBlockSize;
        out += n * kBlockSize;
        blocks -= n;
    }
}

}  // namespace engine::crypto
