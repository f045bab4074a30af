#pragma once

#include <stdexcept>
#include <string>

namespace Tumbra::Encrypter {

// A failure of the store, raised to its caller. The message is already in the
// chosen language and begins with "[Encrypter] ".
class EncrypterException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file (bundle, manifest, resource) that is not there.
class EncrypterFileNotFoundException : public EncrypterException {
public:
    using EncrypterException::EncrypterException;
};

// An argument the cipher cannot take (a salt under 8 bytes, an unsupported key size).
class EncrypterArgumentException : public EncrypterException {
public:
    using EncrypterException::EncrypterException;
};

}  // namespace Tumbra::Encrypter
