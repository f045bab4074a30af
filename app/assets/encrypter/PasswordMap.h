#pragma once

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Tumbra::Encrypter {

// The stored passwords, written by the packer next to the key data. A stored
// string becomes a password by shifting each character back along the
// alphabet by the matching hexadecimal digit of the key data's GUID.
struct PasswordMap {
    std::string passCharacter;                        // the alphabet
    std::map<std::string, std::string> map;           // internal label -> stored string
    std::map<std::string, std::string> additionalMap;  // package name -> stored string of its manifest

    nlohmann::json ToJson() const;
    // Throws EncrypterException on a malformed or over-large file.
    static PasswordMap FromJson(std::string_view text);

    // The resource the app reads it from.
    static constexpr const char* kResourcePath = "Tumbra/Encrypter/PasswordMap";
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
};

}  // namespace Tumbra::Encrypter
