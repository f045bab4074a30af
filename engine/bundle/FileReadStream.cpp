/*
 * Reads a regular file through stdio while keeping its own position. Seek only records where to
 * go, and the next Read moves the FILE there if needed, so a failing seek shows up in Read.
 */
#include "engine/bundle/FileReadStream.h"

#include <sys/stat.h>

namespace engine {

FileReadStream::FileReadStream(const std::filesystem::path& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) throw StreamError("cannot open file: " + path.string());
    struct stat st {};
    // Opening a directory for reading can succeed, so the kind of file is checked here. The
    // destructor does not run when a constructor throws, hence the explicit fclose.
    if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
        throw StreamError("not a readable regular file: " + path.string());
    }
    length_ = static_cast<std::uint64_t>(st.st_size);
}

FileReadStream::~FileReadStream() { Close(); }

void FileReadStream::Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

void FileReadStream::Seek(std::uint64_t position) {
    // Seeking to the current position keeps stdio's buffer, so consecutive reads stay cheap.
    if (position != position_) positioned_ = false;
    position_ = position;
}

std::size_t FileReadStream::Read(std::uint8_t* buffer, std::size_t count) {
    if (file_ == nullptr) throw StreamError("file is closed: " + path_.string());
    if (count == 0) return 0;
    if (!positioned_) {
        if (fseeko(file_, static_cast<off_t>(position_), SEEK_SET) != 0) {
            throw StreamError("cannot seek in file: " + path_.string());
        }
        positioned_ = true;
    }
    const std::size_t got = std::fread(buffer, 1, count, file_);
    // A short count without an error is the end of the file and is returned as it is.
    if (got < count && std::ferror(file_)) throw StreamError("cannot read file: " + path_.string());
    position_ += got;
    return got;
}

}  // namespace engine
