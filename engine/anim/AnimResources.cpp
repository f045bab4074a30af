/*
 * Turns JSON files into clips, controllers and timelines for the resource system. Each loader
 * reads the whole file and passes the parsed JSON to its type's FromJson, all inside Guarded, so
 * that a standard exception becomes a log entry and a null result. Controllers and timelines get
 * their clips through LoadClip, which goes back to the resource system by path.
 */
#include "engine/anim/AnimResources.h"

#include <fstream>
#include <sstream>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {
// Throws if the file cannot be opened or is not valid JSON, so call it inside Guarded.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}
AnimationClip* LoadClip(const std::string& path) {
    return Resources::Load<AnimationClip>(path);
}

// Runs f and returns its object, or null after logging the path and the reason. Anything thrown
// that does not derive from std::exception passes through.
template <class F>
std::unique_ptr<Object> Guarded(std::string_view path, F&& f) {
    try {
        return f();
    } catch (const std::exception& e) {
        Log::Error("cannot load \"{}\": {}", path, e.what());
        return nullptr;
    }
}
}  // namespace

void RegisterAnimResourceLoaders() {
    Resources::RegisterLoader<AnimationClip>(
        {".json"}, [](const std::filesystem::path& file, std::string_view path) {
            return Guarded(
                path, [&]() -> std::unique_ptr<Object> { return AnimationClip::FromJson(ReadJson(file)); });
        });
    Resources::RegisterLoader<AnimatorController>(
        {".json"}, [](const std::filesystem::path& file, std::string_view path) {
            return Guarded(path, [&]() -> std::unique_ptr<Object> {
                return AnimatorController::FromJson(ReadJson(file), LoadClip);
            });
        });
    Resources::RegisterLoader<TimelineAsset>({".json"},
                                             [](const std::filesystem::path& file, std::string_view path) {
                                                 return Guarded(path, [&]() -> std::unique_ptr<Object> {
                                                     return TimelineAsset::FromJson(ReadJson(file), LoadClip);
                                                 });
                                             });
}

}  // namespace engine
