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
struct State {
    std::mutex mutex;
    fs::path root = MIROVA_CONTENT_DIR;
    std::map<std::type_index, LoaderEntry> loaders;
};
State& S() {
    static State* s = new State();
    return *s;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
    std::lock_guard lock(S().mutex);
    S().root = root;
}

const fs::path& Resources::Root() { return S().root; }

fs::path Resources::ResolvePath(std::string_view relative) {
    if (relative.empty()) throw ResourcePathError("empty resource path");
    if (relative.find('\0') != std::string_view::npos) throw ResourcePathError("resource path contains a NUL byte");
    if (relative.find('\\') != std::string_view::npos)
        throw ResourcePathError("resource path uses a backslash: " + std::string(relative));
    fs::path rel(relative);
    if (rel.is_absolute() || relative.front() == '/')
        throw ResourcePathError("resource path is absolute: " + std::string(relative));
    for (auto& part : rel)
        if (part == "..") throw ResourcePathError("resource path leaves the content root: " + std::string(relative));
    fs::path root = Root();
    fs::path full = root / rel;
    // A link inside the tree may still point outside it.
    std::error_code ec;
    fs::path canonRoot = fs::weakly_canonical(root, ec);
    fs::path canonFull = fs::weakly_canonical(full, ec);
    if (ec) return full;
    auto r = canonRoot.native(), f = canonFull.native();
    if (f.compare(0, r.size(), r) != 0 || (f.size() > r.size() && f[r.size()] != '/'))
        throw ResourcePathError("resource path leads outside the content root: " + std::string(relative));
    return full;
}

std::optional<fs::path> Resources::Find(std::string_view relative, std::span<const std::string> extensions) {
    fs::path base = ResolvePath(relative);
    std::error_code ec;
    if (fs::is_regular_file(base, ec)) return base;
    for (auto& ext : extensions) {
        fs::path candidate = ResolvePath(std::string(relative) + ext);
        if (fs::is_regular_file(candidate, ec)) return candidate;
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
    S().loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

Object* Resources::LoadObject(std::string_view path, std::type_index type) {
    auto& cache = World::Current().ResourceCache();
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
        entry = it->second;
    }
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
    obj->SetName(fs::path(std::string(path)).filename().replace_extension().string());
    Object* raw = obj.get();
    cache[key] = std::move(obj);
    return raw;
}

void Resources::UnloadAll() {
    if (auto* w = World::CurrentOrNull()) {
        // Destroying the cached objects clears every Ref to them.
        auto old = std::move(w->ResourceCache());
        w->ResourceCache().clear();
    }
}

void RegisterCoreResourceLoaders() {
    Resources::RegisterLoader<TextAsset>({".json", ".txt", ".md", ".html", ".csv"},
                                         [](const fs::path& file, std::string_view) {
                                             return std::make_unique<TextAsset>(ReadFile(file));
                                         });
    Resources::RegisterLoader<Template>({".json"}, [](const fs::path& file, std::string_view path) {
        auto j = nlohmann::json::parse(ReadFile(file));
        if (!j.is_object()) throw std::runtime_error("a template file holds one object entry");
        return std::make_unique<Template>(std::string(path), std::move(j));
    });
}

}  // namespace engine
