#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/packer/Packer.h"

namespace mirova::packer {

// The asset server of the build's sample content: every package the app asks for (models,
// poses, motions, performances, backgrounds, thumbnails) as encrypted manifests and bundles,
// the plain thumbnail and event pictures and the event catalogue, laid out as a static web
// server serves them. The app's built-in master data is packed in the same run, so the key
// data and password map the app ships open every package of the tree.
//
// The layout (content/packages/server.json, see docs/samplegen.md) says which package each
// asset kind goes to and where its sample files are; the master data says which assets exist.
class SampleAssetServer {
public:
    // The name of the sample folder among the packer's source folders.
    static constexpr const char* kSamplesRoot = "samples";

    struct Result {
        PackResult pack;
        std::vector<std::string> warnings;  // thumbnails named by the master data with no picture
    };

    // The package description for `layout`: the built-in bundles it names (sources under
    // `contentRoot`) and one package per asset kind, one bundle per asset of the master data
    // (sources under `samplesRoot`). Labels are sorted, so the description depends only on
    // what the inputs hold. Throws PackError for a layout or master data it cannot read, and
    // for an asset whose sample file is missing.
    static PackageDescription Describe(const nlohmann::json& layout, const std::filesystem::path& contentRoot,
                                       const std::filesystem::path& samplesRoot,
                                       std::vector<std::string>& warnings);

    // Packs the description into `out` (cache/, resources/, server/) and adds to server/ the
    // plain thumbnails (<images>/<name>.png), the event pictures and their catalogue
    // (<images>/<catalog>.json).
    static Result Build(const nlohmann::json& layout, const std::filesystem::path& contentRoot,
                        const std::filesystem::path& samplesRoot, const std::filesystem::path& out);
};

}  // namespace mirova::packer
