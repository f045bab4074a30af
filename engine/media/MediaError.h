#pragma once

#include <stdexcept>

namespace engine::media {

// A media operation that could not be done: a file that cannot be written or
// read, a codec that refuses its input, a gallery folder that is missing.
class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::media
