/*
 * Empties the engine's cache folder but keeps the folder itself, reporting failures through the
 * log and the result.
 */
#include "app/frame/BundleCache.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolders.h"

namespace mirova {

bool BundleCache::ClearAll() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder;
    try {
        folder = engine::DataFolders::CachePath();
    } catch (const std::exception& e) {
        engine::Log::Error("BundleCache: no cache folder: {}", e.what());
        return false;
    }
    // Paths are collected before anything is removed, because deleting entries during a directory
    // walk can change what the walk returns.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    if (ec) {
        engine::Log::Error("BundleCache: cannot list {}: {}", folder.string(), ec.message());
        return false;
    }
    bool ok = true;
    for (const auto& entry : entries) {
        fs::remove_all(entry, ec);
        if (ec) {
            engine::Log::Error("BundleCache: cannot remove {}: {}", entry.string(), ec.message());
            // One entry that cannot be removed does not stop the others; it only makes the final
            // result false.
            ok = false;
        }
    }
    return ok;
}

}  // namespace mirova
