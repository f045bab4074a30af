#pragma once

#include <stdexcept>
#include <string>

namespace engine::crypto {

// Raised for input a primitive cannot work with (bad key length, malformed
// text, an unreadable file) and for failures inside OpenSSL.
class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine::crypto
