/*
 * Copies from the shared bytes at the current position, clipped to what is left.
 */
#include "engine/bundle/MemoryReadStream.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::size_t MemoryReadStream::Read(std::uint8_t* buffer, std::size_t count) {
    // Seek accepts positions past the end, where the subtraction below would wrap around.
    if (position_ >= bytes_->size()) return 0;
    const std::size_t n = std::min<std::uint64_t>(count, bytes_->size() - position_);
    std::memcpy(buffer, bytes_->data() + position_, n);
    position_ += n;
    return n;
}

}  // namespace engine
