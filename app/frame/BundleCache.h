#pragma once

namespace mirova {

// The engine's own cache of downloaded bundles: everything in the cache folder
// (engine::DataFolders::CachePath()). The app's own downloads and its preferences live in the
// persistent folder and are not touched.
class BundleCache {
public:
    // Removes every entry of the cache folder (links themselves, never what they point to).
    // False, with the reason in the log, when something could not be removed.
    static bool ClearAll();
};

}  // namespace mirova
