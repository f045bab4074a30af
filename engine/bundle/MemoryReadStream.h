/*
 * Serves reads from an immutable byte vector, with a position of its own per stream.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/bundle/SeekableStream.h"

namespace engine {

// A stream over bytes held in memory (its own copy, shared read-only).
class MemoryReadStream : public SeekableStream {
public:
    explicit MemoryReadStream(std::vector<std::uint8_t> bytes)
        : bytes_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}
    // Shares the caller's bytes without copying, so several streams can read one vector
    // independently. The pointer must not be null, because Length and Read dereference it.
    explicit MemoryReadStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes) : bytes_(std::move(bytes)) {}

    std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
    void Seek(std::uint64_t position) override { position_ = position; }
    std::uint64_t Position() const override { return position_; }
    std::uint64_t Length() const override { return bytes_->size(); }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::uint64_t position_ = 0;
};

}  // namespace engine
