#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Files only the user may read (mode 0600), for what the app keeps about its user.
class PrivateFile {
public:
    // Creates the file empty with mode 0600 if it does not exist; an existing file is left alone.
    // Returns false (with errno's text in *error) when it cannot.
    static bool Create(const std::filesystem::path& file, std::string* error = nullptr);

    // Replaces the file's contents in one step: writes a 0600 temporary file in the same folder,
    // flushes it to disk and renames it over the target, so a crash leaves the old or the new
    // contents, never a mix.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes,
                                std::string* error = nullptr);

    // The whole file, or nullopt when it does not exist. Throws std::runtime_error when it exists
    // but cannot be read, or is larger than maxBytes.
    static std::optional<std::string> Read(const std::filesystem::path& file,
                                           std::size_t maxBytes = 64u << 20);

    // Renames the file to "<name>.<suffix>-YYYYMMDDTHHMMSSZ" (with "-N" added if that is taken),
    // keeping what it held for a person to look at. Returns the new path, or nullopt.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::string_view suffix);
};

}  // namespace engine
