/*
 * Converts the password map to and from JSON, returning a parsed map only after checking the size
 * of the text and the length of the alphabet.
 */
#include "app/assets/encrypter/PasswordMap.h"

#include "app/assets/encrypter/EncrypterException.h"

namespace Tumbra::Encrypter {

nlohmann::json PasswordMap::ToJson() const {
    return {{"passCharacter", passCharacter}, {"map", map}, {"additionalMap", additionalMap}};
}

PasswordMap PasswordMap::FromJson(std::string_view text) {
    if (text.size() > kMaxFileBytes) throw EncrypterException("[Encrypter] password map file too large");
    PasswordMap out;
    try {
        const auto j = nlohmann::json::parse(text);
        // The alphabet is required; either map may be absent and is then empty, but a value of the
        // wrong type is an error.
        out.passCharacter = j.at("passCharacter").get<std::string>();
        out.map = j.value("map", std::map<std::string, std::string>{});
        out.additionalMap = j.value("additionalMap", std::map<std::string, std::string>{});
    } catch (const std::exception& e) {
        // Parse and type errors are rethrown so that callers handle one exception type.
        throw EncrypterException(std::string("[Encrypter] password map cannot be read: ") + e.what());
    }
    if (out.passCharacter.empty() || out.passCharacter.size() > 1024) {
        throw EncrypterException("[Encrypter] password map alphabet is malformed");
    }
    return out;
}

}  // namespace Tumbra::Encrypter
