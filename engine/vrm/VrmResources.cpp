/*
 * Registers the loaders that turn .vrm files into model assets and .vrma or .json files into
 * animation clips. Each loader catches standard exceptions, logs them with the resource path and
 * returns null, so a bad file does not throw out of the loader.
 */
#include "engine/anim/AnimResources.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/vrm/VrmAnimationImporter.h"
#include "engine/vrm/VrmImporter.h"

#include <fstream>
#include <sstream>

namespace engine {

void RegisterVrmResourceLoaders() {
    RegisterAnimResourceLoaders();
    Resources::RegisterLoader<VrmModelAsset>(
        {".vrm"}, [](const std::filesystem::path& file, std::string_view path) -> std::unique_ptr<Object> {
            try {
                auto asset = std::make_unique<VrmModelAsset>(VrmParser::ParseFile(file));
                // Named after the resource path it was requested by, not the file on disk.
                asset->SetName(std::string(path));
                return asset;
            } catch (const std::exception& e) {
                Log::Error("cannot load VRM model \"{}\": {}", path, e.what());
                return nullptr;
            }
        });
    Resources::RegisterLoader<AnimationClip>(
        {".vrma", ".json"},
        [](const std::filesystem::path& file, std::string_view path) -> std::unique_ptr<Object> {
            try {
                // The comparison is exact, so every other extension goes to the VRM Animation
                // reader. A file that cannot be opened yields empty text, which the JSON parser
                // rejects by throwing.
                if (file.extension() == ".json") {
                    std::ifstream in(file, std::ios::binary);
                    std::stringstream ss;
                    ss << in.rdbuf();
                    return AnimationClip::FromJson(nlohmann::json::parse(ss.str()));
                }
                return VrmAnimationImporter::ParseFile(file);
            } catch (const std::exception& e) {
                Log::Error("cannot load animation clip \"{}\": {}", path, e.what());
                return nullptr;
            }
        });
}

}  // namespace engine
