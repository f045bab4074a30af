/*
 * Turns relative content paths into files under a list of roots, and files into typed assets. A
 * path is first checked as text, then joined to a root and checked again with links resolved.
 * LoadObject looks in the current World's cache, then copies the loader registered for the type,
 * finds a file with that loader's extensions and stores the result in the cache. Loaders must
 * therefore be registered before the first load of their type.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader loader;
};
std::vector<fs::path> DefaultRoots() {
    std::vector<fs::path> roots{MIROVA_CONTENT_DIR};
#ifdef MIROVA_GENERATED_CONTENT_DIR
    roots.emplace_back(MIROVA_GENERATED_CONTENT_DIR);
#endif
    return roots;
}
struct State {
    std::mutex mutex;
    std::vector<fs::path> roots = DefaultRoots();
    std::map<std::type_index, LoaderEntry> loaders;
};
State& S() {
    // Never deleted, so the roots and loaders stay usable during static teardown.
    static State* s = new State();
    return *s;
}

std::string ReadFile(const fs::path& file) {
    // Binary mode keeps the bytes exact, with no newline translation; ReadBytes depends on this.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
    std::lock_guard lock(S().mutex);
    S().roots = {root};
}

void Resources::AddRoot(const fs::path& root) {
    std::lock_guard lock(S().mutex);
    S().roots.push_back(root);
}

void Resources::ResetRoots() {
    std::lock_guard lock(S().mutex);
    S().roots = DefaultRoots();
}

const fs::path& Resources::Root() { return S().roots.front(); }

std::vector<fs::path> Resources::Roots() {
    std::lock_guard lock(S().mutex);
    return S().roots;
}

namespace {
void CheckRelative(std::string_view relative) {
    if (relative.empty()) throw ResourcePathError("empty resource path");
    if (relative.find('\0') != std::string_view::npos) throw ResourcePathError("resource path contains a NUL byte");
    // A backslash separates folders on Windows but is an ordinary name character on POSIX, so it
    // is refused to give a path one meaning everywhere.
    if (relative.find('\\') != std::string_view::npos)
        throw ResourcePathError("resource path uses a backslash: " + std::string(relative));
    fs::path rel(relative);
    // The test for a leading slash is needed as well: on Windows "/x" has no drive and does not
    // count as absolute.
    if (rel.is_absolute() || relative.front() == '/')
        throw ResourcePathError("resource path is absolute: " + std::string(relative));
    // Compares whole components, so "a..b" passes, while "a/../b" is refused even though it would
    // end up inside the root.
    for (auto& part : rel)
        if (part == "..") throw ResourcePathError("resource path leaves the content root: " + std::string(relative));
}

// The path under `root`, refused when a link inside the tree leads outside it.
fs::path Confined(const fs::path& root, std::string_view relative) {
    fs::path full = root / fs::path(relative);
    std::error_code ec;
    // weakly_canonical resolves links in the part of the path that exists and accepts a missing
    // tail, so files that are not there yet can be checked too.
    fs::path canonRoot = fs::weakly_canonical(root, ec);
    if (ec) return full;
    fs::path canonFull = fs::weakly_canonical(full, ec);
    if (ec) return full;
    const auto& r = canonRoot.native();
    const auto& f = canonFull.native();
    // The prefix must end at a separator. With root "/app/content", the path "/app/content2/x"
    // matches the first 12 characters, but the next one is '2' and not '/', so it is refused.
    if (f.compare(0, r.size(), r) != 0 || (f.size() > r.size() && f[r.size()] != '/'))
        throw ResourcePathError("resource path leads outside the content root: " + std::string(relative));
    return full;
}
}  // namespace

fs::path Resources::ResolvePath(std::string_view relative) {
    CheckRelative(relative);
    // Works on a copy, so the mutex is not held during the file system calls.
    auto roots = Roots();
    std::error_code ec;
    for (auto& root : roots) {
        fs::path p = Confined(root, relative);
        // symlink_status does not follow the last link, so a dangling link counts as present and
        // ends the search.
        if (fs::exists(fs::symlink_status(p, ec))) return p;
    }
    // No root has the file. The list always holds at least one root, so front() is valid; ReadFile
    // then reports the missing file by throwing.
    return Confined(roots.front(), relative);
}

std::optional<fs::path> Resources::Find(std::string_view relative, std::span<const std::string> extensions) {
    CheckRelative(relative);
    std::error_code ec;
    // Root by root, so the shipped content wins over generated content of the same name.
    for (auto& root : Roots()) {
        fs::path base = Confined(root, relative);
        // Folders do not count, so a folder "Config" does not hide "Config.json" when ".json" is
        // among the extensions.
        if (fs::is_regular_file(base, ec)) return base;
        for (auto& ext : extensions) {
            fs::path candidate = Confined(root, std::string(relative) + ext);
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view relative) { return Find(relative).has_value(); }

std::vector<std::uint8_t> Resources::ReadBytes(std::string_view relative) {
    std::string s = ReadFile(ResolvePath(relative));
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

std::string Resources::ReadText(std::string_view relative) { return ReadFile(ResolvePath(relative)); }

void Resources::RegisterLoaderFor(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    std::lock_guard lock(S().mutex);
    // Registering a type again replaces its earlier loader; assets already cached stay as they
    // are.
    S().loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

Object* Resources::LoadObject(std::string_view path, std::type_index type) {
    auto& cache = World::Current().ResourceCache();
    // The key holds the path as the caller wrote it, so "Config/App" and "Config/App.json" give
    // two separate objects even when both name the same file.
    auto key = std::make_pair(type, std::string(path));
    if (auto it = cache.find(key); it != cache.end()) {
        if (it->second && it->second->Alive()) return it->second.get();
        cache.erase(it);
    }
    LoaderEntry entry;
    {
        std::lock_guard lock(S().mutex);
        auto it = S().loaders.find(type);
        if (it == S().loaders.end()) {
            Log::Error("Resources: no loader for {} (loading \"{}\")", type.name(), path);
            return nullptr;
        }
        // Copied out so that the loader runs without the lock; it can then call Resources itself,
        // which would otherwise lock the same non-recursive mutex twice.
        entry = it->second;
    }
    // Outside the try below, so a ResourcePathError reaches the caller, while a loader's exception
    // is logged and becomes nullptr. Failures are not cached, so the next call tries again.
    auto file = Find(path, entry.extensions);
    if (!file) {
        Log::Warning("Resources: \"{}\" not found", path);
        return nullptr;
    }
    std::unique_ptr<Object> obj;
    try {
        obj = entry.loader(*file, path);
    } catch (const std::exception& e) {
        Log::Error("Resources: cannot load \"{}\": {}", path, e.what());
        return nullptr;
    }
    if (!obj) return nullptr;
    // Takes the last component without its final extension: "Config/App.json" is named "App".
    obj->SetName(fs::path(std::string(path)).filename().replace_extension().string());
    Object* raw = obj.get();
    cache[key] = std::move(obj);
    return raw;
}

void Resources::UnloadAll() {
    if (auto* w = World::CurrentOrNull()) {
        // Destroying the cached objects clears every Ref to them.
        auto old = std::move(w->ResourceCache());
        // A moved-from map has unspecified contents, so it is emptied explicitly. The old objects
        // die at the closing brace, when the cache is already empty for any listener that looks.
        w->ResourceCache().clear();
    }
}

void RegisterCoreResourceLoaders() {
    Resources::RegisterLoader<TextAsset>({".json", ".txt", ".md", ".html", ".csv"},
                                         [](const fs::path& file, std::string_view) {
                                             return std::make_unique<TextAsset>(ReadFile(file));
                                         });
    // Shares ".json" with TextAsset; the type in the cache key keeps the two apart. Parse errors
    // and the throw below end up in LoadObject's catch.
    Resources::RegisterLoader<Template>({".json"}, [](const fs::path& file, std::string_view path) {
        auto j = nlohmann::json::parse(ReadFile(file));
        if (!j.is_object()) throw std::runtime_error("a template file holds one object entry");
        return std::make_unique<Template>(std::string(path), std::move(j));
    });
}

}  // namespace engine
