#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Why a bundle or one of its entries cannot be read.
enum class BundleErrorKind {
    NotABundle,          // wrong magic or header checksum (also: decrypted with the wrong key)
    UnsupportedVersion,  // a later format version
    Corrupt,             // the table or an entry fails its checksum or bounds
    Truncated,           // shorter than the header says
    UnknownType,         // no decoder registered for an entry's type
    NotFound,            // no asset of that name
    Io,                  // the stream could not be read, or the bundle was unloaded
};

class BundleError : public std::runtime_error {
public:
    BundleError(BundleErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    BundleErrorKind Kind() const { return kind_; }

private:
    BundleErrorKind kind_;
};

}  // namespace engine
