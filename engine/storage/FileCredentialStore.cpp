/*
 * Keeps a map of names to secrets in one encrypted file, which is read and decrypted in full on
 * each call. Get goes through Load and Decrypt and picks one entry; Set and Delete go through
 * LoadForWrite, change the map, and hand it to Store with the key that Load gave back, which
 * encrypts and replaces the whole file. Load reports trouble as a LoadError whose flags say
 * whether the files are damaged; the write path acts on them, while Get only passes the error on.
 * One mutex covers each of these operations from start to end, so a read, change and write
 * sequence on one object is not interleaved with another.
 */
#include "engine/storage/FileCredentialStore.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/PrivateFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'M', 'V', 'C', 'S'};
constexpr std::uint8_t kVersion = 1;
// Four magic bytes and the version, 5 bytes in all. They stay readable in the file but are covered
// by the authentication tag.
constexpr std::size_t kHeaderSize = sizeof kMagic + 1;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// 4194304 bytes. The same limit applies to reading and writing, so Store refuses to write a file
// that Load would reject as too large.
constexpr std::size_t kMaxFileSize = 4u << 20;

// Wipes secrets from memory when they go out of scope.
struct Wiped {
    // Only what is in this string at the time of Clear is overwritten; copies made from it are the
    // holder's concern. The declared move operations also remove the implicit copy ones, so a
    // Wiped cannot be copied by accident.
    std::string bytes;
    Wiped() = default;
    explicit Wiped(std::string b) : bytes(std::move(b)) {}
    Wiped(Wiped&& other) noexcept : bytes(std::move(other.bytes)) {}
    Wiped& operator=(Wiped&& other) noexcept {
        // The old bytes go first, because the move below may release or reuse their buffer without
        // overwriting it.
        Clear();
        bytes = std::move(other.bytes);
        return *this;
    }
    ~Wiped() { Clear(); }
    void Clear() {
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

struct CipherContext {
    // Allocation can fail and leave ctx null, so users test it before the first EVP call. Freeing
    // a null context does nothing.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

const unsigned char* U(const char* p) {
    return reinterpret_cast<const unsigned char*>(p);
}
unsigned char* U(char* p) {
    return reinterpret_cast<unsigned char*>(p);
}

// Least significant byte first, whatever the machine: 300 is written as 2C 01 00 00. The u32
// reader in Load is the counterpart.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

// Lets LoadForWrite tell damage, where it may start over, from a passing failure, where the files
// must stay.
struct FileCredentialStore::LoadError : CredentialStoreError {
    LoadError(const std::string& what, bool damaged, bool badKey)
        : CredentialStoreError(what), damaged(damaged), badKey(badKey) {}
    bool damaged;  // the files are unusable, as opposed to unreachable for now
    // The key file is missing or unusable, so it has to be replaced along with the store.
    bool badKey;
};

namespace {

// The result is header, nonce, ciphertext and tag, in that order, which is 33 bytes more than the
// plaintext. Decrypt finds the parts by the same sizes, so both must change together.
std::string Encrypt(std::string_view plain, const std::string& key) {
    std::string out(kMagic, sizeof kMagic);
    out.push_back(static_cast<char>(kVersion));
    // A new nonce for each encryption: GCM loses its protection if one repeats under the same key.
    std::string nonce(kNonceSize, '\0');
    if (RAND_bytes(U(nonce.data()), static_cast<int>(nonce.size())) != 1) {
        throw CredentialStoreError("credential store: no random numbers for a nonce");
    }
    out += nonce;
    CipherContext c;
    int len = 0;
    std::string cipher(plain.size(), '\0');
    // The update with a null output feeds in the header as authenticated but unencrypted data, and
    // GCM needs that before any plaintext. out already holds the nonce too, but only its first 5
    // bytes are passed.
    if (!c.ctx ||
        EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, U(key.data()), U(nonce.data())) != 1 ||
        EVP_EncryptUpdate(c.ctx, nullptr, &len, U(out.data()), static_cast<int>(kHeaderSize)) != 1 ||
        EVP_EncryptUpdate(c.ctx, U(cipher.data()), &len, U(plain.data()), static_cast<int>(plain.size())) !=
            1) {
        throw CredentialStoreError("credential store: encryption failed");
    }
    int finalLen = 0;
    std::string tag(kTagSize, '\0');
    // The tag exists only after the final step. GCM does not pad, so cipher keeps the size of
    // plain and finalLen is 0.
    if (EVP_EncryptFinal_ex(c.ctx, U(cipher.data()) + len, &finalLen) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag.data()) != 1) {
        throw CredentialStoreError("credential store: encryption failed");
    }
    out += cipher;
    out += tag;
    return out;
}

// Decrypts and authenticates; any failure throws with the reason.
Wiped Decrypt(const std::string& file, const std::string& key, const fs::path& path) {
    auto damaged = [&](std::string_view why) {
        return fmt::format("credential store {} is unreadable: {}", path.string(), why);
    };
    // The smallest possible file is 5 + 12 + 16 = 33 bytes. This check also keeps the cipherSize
    // subtraction below from wrapping; a 100-byte file gives 67.
    if (file.size() < kHeaderSize + kNonceSize + kTagSize) throw CredentialStoreError(damaged("too short"));
    if (std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
        throw CredentialStoreError(damaged("not a credential file"));
    if (static_cast<std::uint8_t>(file[sizeof kMagic]) != kVersion) {
        throw CredentialStoreError(
            damaged(fmt::format("unknown version {}", static_cast<int>(file[sizeof kMagic]))));
    }
    const char* nonce = file.data() + kHeaderSize;
    const char* cipher = nonce + kNonceSize;
    const std::size_t cipherSize = file.size() - kHeaderSize - kNonceSize - kTagSize;
    std::string tag = file.substr(file.size() - kTagSize);

    CipherContext c;
    Wiped plain(std::string(cipherSize, '\0'));
    int len = 0, finalLen = 0;
    // The update writes plaintext before anything has been verified. Only the final call compares
    // the tag, which must be set by then, so plain may be used only when the whole chain
    // succeeded.
    bool ok =
        c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, U(key.data()), U(nonce)) == 1 &&
        EVP_DecryptUpdate(c.ctx, nullptr, &len, U(file.data()), static_cast<int>(kHeaderSize)) == 1 &&
        EVP_DecryptUpdate(c.ctx, U(plain.bytes.data()), &len, U(cipher), static_cast<int>(cipherSize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(c.ctx, U(plain.bytes.data()) + len, &finalLen) == 1;
    if (!ok) throw CredentialStoreError(damaged("authentication failed (the file was changed or damaged)"));
    return plain;
}

}  // namespace

// The delegated constructor just stores the paths. No key or store file is made here; both wait
// for a write.
FileCredentialStore::FileCredentialStore(const fs::path& folder)
    : FileCredentialStore(folder / kStoreFileName, folder / kKeyFileName) {
    DataFolders::EnsurePrivateDirectory(folder);
}

FileCredentialStore::FileCredentialStore(fs::path storeFile, fs::path keyFile)
    : storeFile_(std::move(storeFile)), keyFile_(std::move(keyFile)) {}

namespace {

// Creates the key file and returns its key, or returns the key of another process that got there
// first.
std::string MakeKey(const fs::path& keyFile) {
    Wiped key(std::string(kKeySize, '\0'));
    if (RAND_bytes(U(key.bytes.data()), static_cast<int>(kKeySize)) != 1) {
        throw CredentialStoreError("credential store: no random numbers for a key");
    }
    // O_EXCL: two processes starting at once must not each write a key of their own.
    int fd = ::open(keyFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == EEXIST) {
            // The other process may not have finished writing. A key that is still short is
            // refused here, since data encrypted under it could not be read later.
            auto existing = PrivateFile::Read(keyFile, kKeySize + 1);
            if (existing && existing->size() == kKeySize) return *existing;
        }
        throw CredentialStoreError(fmt::format("cannot create the credential key file {}: {}",
                                               keyFile.string(), std::strerror(errno)));
    }
    // The key is synced before it is returned, so it is on disk before a store encrypted with it
    // gets written.
    bool ok = ::write(fd, key.bytes.data(), kKeySize) == static_cast<ssize_t>(kKeySize) && ::fsync(fd) == 0;
    // close stands first so that it runs even when the write has already failed.
    ok = ::close(fd) == 0 && ok;
    // A partial key file left behind would make the next O_EXCL open fail and then be rejected for
    // its size.
    if (!ok) {
        ::unlink(keyFile.c_str());
        throw CredentialStoreError(fmt::format("cannot write the credential key file {}", keyFile.string()));
    }
    return key.bytes;
}

}  // namespace

// Reads the key, then the store. With no store file the result is an empty map, plus a new key if
// createKey is set and none exists. keyOut may be null only when createKey is false.
FileCredentialStore::Entries FileCredentialStore::Load(bool createKey, std::string* keyOut) {
    auto read = [](const fs::path& path, std::size_t maxBytes, bool isKey) {
        try {
            return PrivateFile::Read(path, maxBytes);
        } catch (const std::runtime_error& e) {
            // Too large is damage; anything else (permissions, I/O) may pass, so the file is kept.
            std::error_code ec;
            // The exception does not say why the read failed, so the size is looked up again. If
            // it cannot be read either, the failure counts as passing.
            const auto size = fs::file_size(path, ec);
            const bool tooLarge = !ec && size > maxBytes;
            throw LoadError(fmt::format("credential {} file: {}", isKey ? "key" : "store", e.what()),
                            tooLarge, tooLarge && isKey);
        }
    };
    Wiped key;
    // One byte over the key size is allowed, so that a 33-byte file can still be read and reported
    // with its length below.
    std::optional<std::string> keyRead = read(keyFile_, kKeySize + 1, true);
    const bool haveKey = keyRead.has_value();
    if (keyRead) {
        // Swapped rather than copied, so the key that was read ends up in the string that gets
        // wiped.
        key.bytes.swap(*keyRead);
        if (key.bytes.size() != kKeySize) {
            throw LoadError(fmt::format("credential key file {} has {} bytes, not {}", keyFile_.string(),
                                        key.bytes.size(), kKeySize),
                            true, true);
        }
    }
    const std::optional<std::string> file = read(storeFile_, kMaxFileSize, false);
    if (!file) {
        if (haveKey) {
            if (keyOut) *keyOut = key.bytes;
        } else if (createKey) {
            *keyOut = MakeKey(keyFile_);
        }
        return {};
    }
    // Without its key the store cannot be decrypted, so this counts as damage rather than as an
    // empty store.
    if (!haveKey) {
        throw LoadError(
            fmt::format("credential store {} has no key file {}", storeFile_.string(), keyFile_.string()),
            true, true);
    }
    Wiped plain;
    try {
        plain = Decrypt(*file, key.bytes, storeFile_);
    } catch (const CredentialStoreError& e) {
        // Only the store is blamed, even though a wrong key would fail in the same way. The key
        // file is therefore kept and reused for the new store.
        throw LoadError(e.what(), true, false);
    }
    if (keyOut) *keyOut = key.bytes;

    // Authenticated, so a bad layout here means a writer bug; still bounded, never trusted.
    const std::string& p = plain.bytes;
    // pos stays at or below p.size(), so p.size() - pos is the number of bytes left and cannot
    // wrap. Lengths are compared with that rather than added to pos.
    std::size_t pos = 0;
    auto u32 = [&]() -> std::uint32_t {
        if (p.size() - pos < 4) throw LoadError("credential store: truncated entry table", true, false);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[pos + i])) << (8 * i);
        pos += 4;
        return v;
    };
    auto bytes = [&]() {
        const std::uint32_t n = u32();
        if (p.size() - pos < n) throw LoadError("credential store: entry runs past the end", true, false);
        std::string s = p.substr(pos, n);
        pos += n;
        return s;
    };
    Entries entries;
    const std::uint32_t count = u32();
    // An entry takes at least 8 bytes, its two length fields. With 20 bytes left a count of 2
    // passes and 3 is refused before the loop starts.
    if (count > (p.size() - pos) / 8) throw LoadError("credential store: bad entry count", true, false);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The name is read in a statement of its own because an assignment evaluates its right
        // side first; in a single expression the value would be taken before the name.
        std::string k = bytes();
        entries[std::move(k)] = bytes();
    }
    if (pos != p.size()) throw LoadError("credential store: trailing bytes after the entries", true, false);
    return entries;
}

// Like Load, but damage leads to an empty map instead of an error. After one flipped byte in the
// store only the store is moved and the key stays; with a key of the wrong size both are moved and
// a new key is made.
FileCredentialStore::Entries FileCredentialStore::LoadForWrite(std::string* key) {
    try {
        return Load(true, key);
    } catch (const LoadError& e) {
        if (!e.damaged) throw CredentialStoreError(e.what());
        // Keep the bad files for a person to look at, and let the app store secrets again.
        std::error_code ec;
        std::string movedTo;
        if (fs::exists(storeFile_, ec)) {
            auto moved = PrivateFile::MoveAside(storeFile_, "unreadable");
            if (!moved) throw CredentialStoreError(std::string(e.what()) + "; it could not be moved aside");
            movedTo = moved->string();
        }
        // badKey is also set when the key file is missing, hence the check that there is something
        // to move.
        if (e.badKey && fs::exists(keyFile_, ec)) {
            auto moved = PrivateFile::MoveAside(keyFile_, "unreadable");
            if (!moved)
                throw CredentialStoreError(std::string(e.what()) + "; the key file could not be moved aside");
            if (!movedTo.empty()) movedTo += ", ";
            movedTo += moved->string();
        }
        Log::Error("{}; moved it to {} and started an empty credential store", e.what(), movedTo);
        // The damaged files are out of the way now, so this finds no store and returns an empty
        // map with the old or a new key. If it fails again the error goes to the caller; there is
        // no further retry.
        return Load(true, key);
    }
}

// The plaintext is a count followed by length and bytes of each name and secret, the table that
// Load parses.
void FileCredentialStore::Store(const Entries& entries, const std::string& key) {
    Wiped plain;
    PutU32(plain.bytes, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [k, v] : entries) {
        PutU32(plain.bytes, static_cast<std::uint32_t>(k.size()));
        plain.bytes += k;
        PutU32(plain.bytes, static_cast<std::uint32_t>(v.size()));
        plain.bytes += v;
    }
    // Includes the 33 bytes Encrypt adds, so the plaintext may be at most 4194271 bytes. That also
    // keeps the sizes within the int that the EVP calls take.
    if (plain.bytes.size() + kHeaderSize + kNonceSize + kTagSize > kMaxFileSize) {
        throw CredentialStoreError("credential store: too much to store");
    }
    std::string error;
    if (!PrivateFile::WriteAtomically(storeFile_, Encrypt(plain.bytes, key), &error)) {
        throw CredentialStoreError("credential store: " + error);
    }
}

// Returns nullopt for an unknown name and for a store that does not exist yet. It creates and
// moves nothing.
std::optional<std::string> FileCredentialStore::Get(std::string_view key) {
    std::lock_guard lock(mutex_);
    Entries entries;
    try {
        entries = Load(false, nullptr);
    } catch (const LoadError& e) {
        throw CredentialStoreError(e.what());
    }
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

// Adds the entry or replaces the secret already under that name, then rewrites the whole file.
void FileCredentialStore::Set(std::string_view key, std::string_view secret) {
    std::lock_guard lock(mutex_);
    Wiped k;
    Entries entries = LoadForWrite(&k.bytes);
    entries[std::string(key)] = std::string(secret);
    Store(entries, k.bytes);
}

bool FileCredentialStore::Delete(std::string_view key) {
    std::lock_guard lock(mutex_);
    Wiped k;
    Entries entries = LoadForWrite(&k.bytes);
    auto it = entries.find(key);
    // Nothing is stored when the name is absent, though LoadForWrite may already have made a key
    // or moved damaged files.
    if (it == entries.end()) return false;
    entries.erase(it);
    Store(entries, k.bytes);
    return true;
}

}  // namespace engine
