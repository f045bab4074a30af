#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/PreferenceStore.h"

namespace engine {

// The app's preferences: static access to one process-wide PreferenceStore.
// It opens "preferences.sqlite" in DataFolders::PersistentDataPath() on first use; tests point it
// at a file of their own with Open(path) and let go of it with Close().
class Preferences {
public:
    static constexpr const char* kFileName = "preferences.sqlite";

    static bool SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }
    static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
    static bool SetString(std::string_view key, std::string_view value) {
        return Store().SetString(key, value);
    }
    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
    static bool DeleteAll() { return Store().DeleteAll(); }
    static void Save() { Store().Save(); }

    // The shared store, opened at the default place if nothing is open.
    static PreferenceStore& Store();
    // Replaces the shared store with one on the given file (closing the previous one).
    static PreferenceStore& Open(const std::filesystem::path& file);
    // Closes the shared store; the next use opens the default file again.
    static void Close();
};

}  // namespace engine
