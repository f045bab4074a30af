#pragma once

#include <stdexcept>
#include <string>

namespace mirova {

// An event file (list or settings) that cannot be read: not JSON, the wrong shape, too large.
class QrEventDataError : public std::runtime_error {
public:
    explicit QrEventDataError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace mirova
