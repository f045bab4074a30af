#pragma once

#include <cstdio>
#include <filesystem>

#include "engine/bundle/SeekableStream.h"

namespace engine {

// A read-only file. Others may read and write the file meanwhile; the length
// is taken when the file is opened.
class FileReadStream : public SeekableStream {
public:
    // Throws StreamError when the file cannot be opened.
    explicit FileReadStream(const std::filesystem::path& path);
    ~FileReadStream() override;
    FileReadStream(const FileReadStream&) = delete;
    FileReadStream& operator=(const FileReadStream&) = delete;

    std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
    void Seek(std::uint64_t position) override;
    std::uint64_t Position() const override { return position_; }
    std::uint64_t Length() const override { return length_; }
    // Closes the file early (reads then fail); the destructor closes it otherwise.
    void Close();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::uint64_t length_ = 0;
    std::uint64_t position_ = 0;
    bool positioned_ = true;  // the FILE's own position equals position_
};

}  // namespace engine
