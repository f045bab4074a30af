/*
 * Computes SHA-1 and SHA-256 digests with OpenSSL, for data in memory and for files. Hasher holds
 * the running state: Update adds bytes, and Finish returns the digest and restarts the state. The
 * free functions each run one Hasher from start to finish, and the Hex forms pass its result to
 * ToHex.
 */
#include "engine/crypto/Hasher.h"

#include <openssl/evp.h>

#include <fstream>

#include "engine/crypto/CryptoError.h"

namespace engine::crypto {

// Owns the digest context and frees it with the Hasher, also when the constructor throws after
// creating it.
struct Hasher::Context {
    EVP_MD_CTX* ctx = nullptr;
    ~Context() { EVP_MD_CTX_free(ctx); }
};

namespace {

const EVP_MD* Md(HashAlgorithm algorithm) {
    return algorithm == HashAlgorithm::Sha1 ? EVP_sha1() : EVP_sha256();
}

}  // namespace

Hasher::Hasher(HashAlgorithm algorithm) : algorithm_(algorithm), context_(std::make_unique<Context>()) {
    context_->ctx = EVP_MD_CTX_new();
    if (context_->ctx == nullptr || EVP_DigestInit_ex(context_->ctx, Md(algorithm), nullptr) != 1) {
        throw CryptoError("cannot start a digest");
    }
}

Hasher::~Hasher() = default;
Hasher::Hasher(Hasher&&) noexcept = default;
Hasher& Hasher::operator=(Hasher&&) noexcept = default;

void Hasher::Update(ByteView bytes) {
    // A moved-from Hasher has no context, so using it throws instead of dereferencing null.
    if (!context_) throw CryptoError("hasher was moved from");
    // An empty view may carry a null pointer; skipping it leaves the digest unchanged.
    if (bytes.empty()) return;
    if (EVP_DigestUpdate(context_->ctx, bytes.data(), bytes.size()) != 1) throw CryptoError("digest update failed");
}

Bytes Hasher::Finish() {
    if (!context_) throw CryptoError("hasher was moved from");
    // Sized for the largest digest OpenSSL can write, then cut to the real size, 20 or 32 bytes.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context_->ctx, out.data(), &size) != 1 ||
        EVP_DigestInit_ex(context_->ctx, Md(algorithm_), nullptr) != 1) {
        throw CryptoError("digest finish failed");
    }
    out.resize(size);
    return out;
}

std::size_t Hasher::DigestSize(HashAlgorithm algorithm) { return algorithm == HashAlgorithm::Sha1 ? 20 : 32; }

namespace {

Bytes Digest(HashAlgorithm algorithm, ByteView bytes) {
    Hasher hasher(algorithm);
    hasher.Update(bytes);
    return hasher.Finish();
}

}  // namespace

Bytes Sha1(ByteView bytes) { return Digest(HashAlgorithm::Sha1, bytes); }
Bytes Sha256(ByteView bytes) { return Digest(HashAlgorithm::Sha256, bytes); }
std::string Sha1Hex(ByteView bytes, HexCase letterCase) { return ToHex(Sha1(bytes), letterCase); }
std::string Sha256Hex(ByteView bytes, HexCase letterCase) { return ToHex(Sha256(bytes), letterCase); }

Bytes HashFile(HashAlgorithm algorithm, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CryptoError("cannot open file for hashing: " + path.string());
    Hasher hasher(algorithm);
    std::vector<char> buffer(64 * 1024);
    // A short last read sets the stream's fail state but still delivers bytes, so gcount decides
    // what is hashed. A file of 100000 bytes comes as 65536 and then 34464; an empty file gives
    // the digest of no bytes.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = in.gcount();
        if (got > 0) {
            hasher.Update({reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::size_t>(got)});
        }
    }
    // Reaching the end sets eof and fail but not bad, so only a real read error throws here.
    if (in.bad()) throw CryptoError("cannot read file for hashing: " + path.string());
    return hasher.Finish();
}

Bytes Sha1File(const std::filesystem::path& path) { return HashFile(HashAlgorithm::Sha1, path); }
Bytes Sha256File(const std::filesystem::path& path) { return HashFile(HashAlgorithm::Sha256, path); }
std::string Sha1FileHex(const std::filesystem::path& path, HexCase letterCase) {
    return ToHex(Sha1File(path), letterCase);
}
std::string Sha256FileHex(const std::filesystem::path& path, HexCase letterCase) {
    return ToHex(Sha256File(path), letterCase);
}

}  // namespace engine::crypto
