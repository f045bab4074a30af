#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

// A resource path that would leave the content root ("..", an absolute path,
// a link that leads out) or that is otherwise malformed.
class ResourcePathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text file of the content (JSON settings, legal texts, help).
class TextAsset : public Object {
public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }
    // The text parsed as JSON (throws nlohmann::json::parse_error on bad JSON).
    nlohmann::json Json() const { return nlohmann::json::parse(text_); }

private:
    std::string text_;
};

// An object template: one object entry of the scene format, instantiated with
// Instantiate(template, parent).
class Template : public Object {
public:
    Template(std::string path, nlohmann::json root) : path_(std::move(path)), root_(std::move(root)) {}
    const std::string& Path() const { return path_; }
    const nlohmann::json& Root() const { return root_; }

private:
    std::string path_;
    nlohmann::json root_;
};

// The app's installed content, read by relative path under its root folders:
// the content that ships in the source tree, then what the build generates
// (packed bundles, sample models). A path names the file in the first root
// that has it. Every path is confined to its root. Loaded resources are
// cached per type and path and owned by the World until the app ends.
class Resources {
public:
    using Loader = std::function<std::unique_ptr<Object>(const std::filesystem::path& file, std::string_view path)>;

    // Makes `root` the only root.
    static void SetRoot(const std::filesystem::path& root);
    // Adds a root searched after the others.
    static void AddRoot(const std::filesystem::path& root);
    // Back to the default roots: the source tree's content/, then the build's generated content.
    static void ResetRoots();
    // The first root.
    static const std::filesystem::path& Root();
    static std::vector<std::filesystem::path> Roots();

    // The file a relative path names (in the first root that has it, else in
    // the first root); throws ResourcePathError when it would leave its root.
    // The file need not exist.
    static std::filesystem::path ResolvePath(std::string_view relative);
    // The first existing file among `relative` and `relative` + each extension.
    static std::optional<std::filesystem::path> Find(std::string_view relative,
                                                     std::span<const std::string> extensions = {});
    static bool Exists(std::string_view relative);
    static std::vector<std::uint8_t> ReadBytes(std::string_view relative);
    static std::string ReadText(std::string_view relative);

    // Registers how files become assets of a type; extensions are tried in
    // order when a path has none ("Config/ApplicationConfig" -> ".json").
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
        RegisterLoaderFor(std::type_index(typeid(T)), std::move(extensions), std::move(loader));
    }
    static void RegisterLoaderFor(std::type_index type, std::vector<std::string> extensions, Loader loader);

    // The asset, loaded once and cached; nullptr (with a warning) when no file
    // is there or it cannot be read. A path that leaves the root throws.
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(LoadObject(path, std::type_index(typeid(T))));
    }
    static Object* LoadObject(std::string_view path, std::type_index type);
    static void UnloadAll();
};

// Registers the loaders of engine/core (TextAsset, Template).
void RegisterCoreResourceLoaders();

}  // namespace engine
