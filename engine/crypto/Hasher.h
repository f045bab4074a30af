#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/crypto/Bytes.h"
#include "engine/crypto/Hex.h"

namespace engine::crypto {

enum class HashAlgorithm { Sha1, Sha256 };

// Incremental message digest: feed it with Update, read it once with Finish.
// After Finish the hasher starts over, ready for a new message.
class Hasher {
public:
    explicit Hasher(HashAlgorithm algorithm);
    ~Hasher();
    Hasher(Hasher&&) noexcept;
    Hasher& operator=(Hasher&&) noexcept;
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    void Update(ByteView bytes);
    Bytes Finish();

    HashAlgorithm Algorithm() const { return algorithm_; }
    // 20 for SHA-1, 32 for SHA-256.
    static std::size_t DigestSize(HashAlgorithm algorithm);

private:
    struct Context;
    HashAlgorithm algorithm_;
    std::unique_ptr<Context> context_;
};

Bytes Sha1(ByteView bytes);
Bytes Sha256(ByteView bytes);
std::string Sha1Hex(ByteView bytes, HexCase letterCase = HexCase::Upper);
std::string Sha256Hex(ByteView bytes, HexCase letterCase = HexCase::Lower);

// Reads the file once, in fixed-size pieces, so large files never sit in memory.
// Throws CryptoError when the file cannot be opened or read.
Bytes HashFile(HashAlgorithm algorithm, const std::filesystem::path& path);
Bytes Sha1File(const std::filesystem::path& path);
Bytes Sha256File(const std::filesystem::path& path);
std::string Sha1FileHex(const std::filesystem::path& path, HexCase letterCase = HexCase::Upper);
std::string Sha256FileHex(const std::filesystem::path& path, HexCase letterCase = HexCase::Lower);

}  // namespace engine::crypto
