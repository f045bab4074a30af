#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace engine {

// A failure to read, seek or open a stream.
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A read-only stream with random access: what an asset bundle is opened from.
// A decrypting stream over an encrypted file implements it as well, so the
// bundle reads and decrypts only what it needs. Not for two threads at once.
class SeekableStream {
public:
    virtual ~SeekableStream() = default;

    // Reads up to `count` bytes at the current position and advances by the
    // number read; 0 at the end. Throws StreamError on a read failure.
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t count) = 0;
    // Moves to an absolute position (may be at or past the end: reads then give 0).
    virtual void Seek(std::uint64_t position) = 0;
    virtual std::uint64_t Position() const = 0;
    virtual std::uint64_t Length() const = 0;

    // Reads exactly `count` bytes at `position`, or throws StreamError.
    void ReadExactlyAt(std::uint64_t position, std::uint8_t* buffer, std::size_t count) {
        Seek(position);
        std::size_t done = 0;
        while (done < count) {
            const std::size_t got = Read(buffer + done, count - done);
            if (got == 0) throw StreamError("unexpected end of stream");
            done += got;
        }
    }
};

}  // namespace engine
