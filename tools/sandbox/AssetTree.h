#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

// Files under one folder, served by relative path. A path that is empty, absolute, holds a
// backslash, a NUL, an empty, "." or ".." segment, or that leads (through a symbolic link too)
// outside the folder is refused, as is anything but a regular file.
class AssetTree {
public:
    static constexpr std::uintmax_t kMaxFileSize = 512ull * 1024 * 1024;

    explicit AssetTree(std::filesystem::path root);

    bool Enabled() const { return !root_.empty(); }
    // The file's full path, or nullopt when the relative path is refused or names no file.
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const;

    static bool IsSafeRelativePath(std::string_view relative);
    static std::string ContentType(const std::filesystem::path& file);

private:
    std::filesystem::path root_;  // canonical; empty when no tree is served
};

}  // namespace sandbox
