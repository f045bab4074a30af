#pragma once

#include <stdexcept>

namespace engine {

// A glTF/VRM file that cannot be imported: malformed, inconsistent, beyond
// the importer's limits or unsupported. The message says what and where.
class VrmImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
