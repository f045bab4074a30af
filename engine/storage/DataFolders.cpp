/*
 * Works out where the app keeps its data, cache and temporary files, and creates those folders on
 * demand. For these three a path given to a setter comes first, then an environment variable, then
 * a default under the home or temp directory. The setters and these getters share one state behind
 * a mutex, and the helper that receives that state expects the lock to be held already.
 * Environment variables are not cached, so a change to one can show up in the next lookup.
 */
#include "engine/storage/DataFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "mirova";

struct Overrides {
    std::mutex mutex;
    std::optional<fs::path> data, cache, temp;
    // The private temporary folder made when the shared one could not be trusted.
    std::optional<fs::path> madeTemp;
};

// Allocated once and not freed, so the mutex and the paths still work if another static object
// asks for a folder during shutdown.
Overrides& State() {
    static Overrides* s = new Overrides();
    return *s;
}

std::optional<fs::path> FromEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return fs::path(v);
}

fs::path HomeDir() {
    if (auto home = FromEnv("HOME")) return *home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, with result left null, so both are
    // checked before pw_dir is read.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir) {
        return fs::path(result->pw_dir);
    }
    return fs::path("/");
}

// XDG variables must hold absolute paths; anything else is ignored, as the base-directory rules say.
fs::path XdgBase(const char* variable, const char* fallbackUnderHome) {
    if (auto v = FromEnv(variable); v && v->is_absolute()) return *v;
    return HomeDir() / fallbackUnderHome;
}

fs::path Chosen(const std::optional<fs::path>& override, const char* envName, const fs::path& fallback) {
    if (override) return *override;
    if (auto v = FromEnv(envName)) return *v;
    return fallback;
}

// A folder in a shared temp directory is only ours if it is a real directory we own that nobody
// else can enter; otherwise someone may have prepared it for us.
bool IsOurPrivateDirectory(const fs::path& dir) {
    // lstat does not follow a symlink, so a link to a private folder fails S_ISDIR. Mode 0700
    // gives 0 under the 077 mask, while 0750 leaves 050 and is refused.
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

fs::path DefaultTemporaryPath(Overrides& s) {
    if (s.madeTemp) return *s.madeTemp;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    fs::path dir = base / (std::string(kAppFolder) + "-" + std::to_string(geteuid()));
    // mkdir comes before the check, so making the folder and learning that it is new are one step.
    if (mkdir(dir.c_str(), 0700) == 0 || IsOurPrivateDirectory(dir)) return dir;
    std::string templ = (base / (std::string(kAppFolder) + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so templ is the real path from here on. It is
    // kept in madeTemp, or the next call would make yet another folder.
    if (mkdtemp(templ.data())) {
        Log::Warning("temporary folder {} is not private; using {}", dir.string(), templ);
        s.madeTemp = fs::path(templ);
        return *s.madeTemp;
    }
    Log::Error("cannot create a private temporary folder under {}: {}", base.string(), std::strerror(errno));
    return dir;
}

// The path is returned even if the folder could not be made.
fs::path Ensure(fs::path dir) {
    DataFolders::EnsurePrivateDirectory(dir);
    return dir;
}

}  // namespace

bool DataFolders::EnsurePrivateDirectory(const fs::path& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    // Create each missing level ourselves so every new level gets 0700 whatever the umask.
    fs::path current;
    // For /a/b the parts are /, a and b, so current grows from / to /a to /a/b.
    for (const auto& part : dir) {
        current /= part;
        if (fs::is_directory(current, ec)) continue;
        if (mkdir(current.c_str(), 0700) == 0) {
            chmod(current.c_str(), 0700);  // a strict umask may have taken our own bits away
        } else if (errno != EEXIST) {
            Log::Error("cannot create folder {}: {}", current.string(), std::strerror(errno));
            return false;
        }
    }
    // EEXIST above can mean that another process made the level first, or that a plain file is in
    // the way; this last check tells them apart.
    return fs::is_directory(dir, ec);
}

fs::path DataFolders::PersistentDataPath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return Ensure(Chosen(s.data, "MIROVA_DATA_DIR", XdgBase("XDG_DATA_HOME", ".local/share") / kAppFolder));
}

fs::path DataFolders::CachePath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return Ensure(Chosen(s.cache, "MIROVA_CACHE_DIR", XdgBase("XDG_CACHE_HOME", ".cache") / kAppFolder));
}

fs::path DataFolders::TemporaryPath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The default is looked up only when nothing else is set, because that lookup creates a
    // folder.
    if (s.temp) return Ensure(*s.temp);
    if (auto v = FromEnv("MIROVA_TEMP_DIR")) return Ensure(*v);
    return DefaultTemporaryPath(s);
}

fs::path DataFolders::StreamingAssetsPath() {
    return Resources::Root();
}

namespace {
void Set(std::optional<fs::path> Overrides::*field, std::optional<fs::path> path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Left in place, an empty path would count as an override and win in Chosen.
    if (path && path->empty()) path.reset();
    s.*field = std::move(path);
}
}  // namespace

void DataFolders::SetPersistentDataPath(std::optional<fs::path> path) {
    Set(&Overrides::data, std::move(path));
}
void DataFolders::SetCachePath(std::optional<fs::path> path) {
    Set(&Overrides::cache, std::move(path));
}
void DataFolders::SetTemporaryPath(std::optional<fs::path> path) {
    Set(&Overrides::temp, std::move(path));
}

void DataFolders::ResetOverrides() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.data.reset();
    s.cache.reset();
    s.temp.reset();
    // Forgets the folder but leaves it on disk; the next default lookup tries the shared name
    // again.
    s.madeTemp.reset();
}

}  // namespace engine
