#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/account/ICredentialManager.h"

namespace mirova::VellAccount {

// A credential store that encrypts each value with a password and keeps it in the app's
// preferences: salt (32 bytes) | IV (32 bytes) | Rijndael-256 CBC ciphertext with PKCS#7 padding,
// as standard Base64; the key is PBKDF2-HMAC-SHA1 (1000 rounds) of the password and the salt.
// Nothing selects it by default; it serves where no platform store exists.
class EncryptedPrefs : public ICredentialManager {
public:
    static constexpr int BufferKeySize = 32;  // salt and key length in bytes
    static constexpr int BlockSize = 256;     // bits
    static constexpr int KeySize = 256;       // bits
    static constexpr unsigned Iterations = 1000;

    // Write-only: the password the values are encrypted with.
    void Password(std::string password) { password_ = std::move(password); }

    // Without a password: the warning "Please set a password." and nothing stored.
    void Put(std::string_view key, std::string_view value) override;
    // Without a password: the same warning and "". Damaged text or a wrong password throws.
    std::optional<std::string> Get(std::string_view key) override;
    void Delete(std::string_view key) override;

    static std::string Encrypt(std::string_view plain, std::string_view password);
    // Throws for text that is not one of Encrypt's (bad Base64, length or padding).
    static std::string Decrypt(std::string_view encrypted, std::string_view password);

private:
    std::optional<std::string> password_;
};

}  // namespace mirova::VellAccount
