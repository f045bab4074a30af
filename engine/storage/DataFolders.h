#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// The app's folders on disk, after the XDG base directories:
//   persistent data  $XDG_DATA_HOME/mirova   (~/.local/share/mirova)
//   cache            $XDG_CACHE_HOME/mirova  (~/.cache/mirova)
//   temporary        $TMPDIR/mirova-<uid>    (a fresh private folder if that one is not ours)
//   streaming assets the installed content root, as Resources::Root() (read-only, never created)
// The writable ones can be moved for tests, by a setter or by MIROVA_DATA_DIR,
// MIROVA_CACHE_DIR and MIROVA_TEMP_DIR; a setter wins over the environment. The content root is
// moved with Resources::SetRoot, so there is one place that decides it.
// The writable folders are created on first use with mode 0700 (missing parents too).
// Thread-safe.
class DataFolders {
public:
    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path CachePath();
    static std::filesystem::path TemporaryPath();
    static std::filesystem::path StreamingAssetsPath();

    // An empty optional (or empty path) goes back to the environment and the defaults.
    static void SetPersistentDataPath(std::optional<std::filesystem::path> path);
    static void SetCachePath(std::optional<std::filesystem::path> path);
    static void SetTemporaryPath(std::optional<std::filesystem::path> path);
    // Drops every override set by the setters, and the choice of a fresh temporary folder.
    static void ResetOverrides();

    // Creates the folder and its missing parents with mode 0700. Returns false (and
    // logs) when it cannot; an existing folder is left as it is.
    static bool EnsurePrivateDirectory(const std::filesystem::path& dir);
};

}  // namespace engine
