#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::media {

// The user's own folders after the XDG user directories: the entries of
// "$XDG_CONFIG_HOME/user-dirs.dirs" (~/.config/user-dirs.dirs), a value being
// "$HOME/..." or an absolute path, else ~/Pictures and ~/Videos.
class UserDirectories {
public:
    static std::filesystem::path Pictures();
    static std::filesystem::path Videos();
    static std::filesystem::path Home();

    // The folder that `key` (e.g. "XDG_PICTURES_DIR") names in a user-dirs.dirs
    // text, or nullopt when it is absent or not in a form the format allows.
    static std::optional<std::filesystem::path> Lookup(std::string_view fileText, std::string_view key,
                                                       const std::filesystem::path& home);
};

}  // namespace engine::media
