/*
 * Keeps one process-wide store behind a mutex, created on first use; a reference handed out lasts
 * until the next Open or Close.
 */
#include "engine/storage/Preferences.h"

#include <memory>
#include <mutex>

#include "engine/storage/DataFolders.h"

namespace engine {
namespace {
struct Shared {
    std::mutex mutex;
    std::unique_ptr<PreferenceStore> store;
};
Shared& S() {
    // Never deleted, so the store stays usable while static objects are destroyed at exit.
    static Shared* s = new Shared();
    return *s;
}
}  // namespace

PreferenceStore& Preferences::Store() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.store) s.store = std::make_unique<PreferenceStore>(DataFolders::PersistentDataPath() / kFileName);
    return *s.store;
}

PreferenceStore& Preferences::Open(const std::filesystem::path& file) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // The old store is closed before the new one opens, even for the same file.
    s.store.reset();
    s.store = std::make_unique<PreferenceStore>(file);
    return *s.store;
}

void Preferences::Close() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.store.reset();
}

}  // namespace engine
