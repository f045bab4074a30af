#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Builds a bundle container. The output depends only on what was added, not
// on the order of adding: entries are sorted by path (case-folded) and
// sub-assets keep the order they were given in.
class BundleWriter {
public:
    struct SubAsset {
        std::string name;
        std::string type;
        std::vector<std::uint8_t> data;
    };

    // Throws std::invalid_argument for an empty or over-long path or type, a
    // path already added (case-folded), or a duplicate sub-asset name.
    void AddEntry(std::string path, std::string type, std::vector<std::uint8_t> data,
                  std::vector<SubAsset> subAssets = {});
    void AddText(std::string path, std::string_view text);

    std::size_t EntryCount() const { return entries_.size(); }
    std::vector<std::uint8_t> Write() const;
    // Writes to a temporary file beside `path` and renames it into place.
    void WriteToFile(const std::filesystem::path& path) const;

private:
    struct Entry {
        std::string path;
        std::string type;
        std::vector<std::uint8_t> data;
        std::vector<SubAsset> subAssets;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
