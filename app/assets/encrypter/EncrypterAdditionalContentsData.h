#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tumbra::Encrypter {

// One line of a package manifest.
struct EncrypterAdditionalContentsData {
    std::string labelName;
    std::int64_t hash = 0;
    std::string password;
    std::int64_t fileSize = 0;
    std::string fileHash;   // may end in a carriage return, as read
    std::string assetPath;  // may end in a carriage return, as read

    // Parses a whole manifest: tab-separated lines up to the first empty line.
    // Any bad line refuses the whole text (std::invalid_argument naming the
    // line), so a manifest is registered entirely or not at all. Every length
    // and count is bounded.
    static std::vector<EncrypterAdditionalContentsData> ParseManifest(std::string_view text);
    // The line for a record (the packer's writer; lines end with a line feed).
    std::string ToLine() const;

    static constexpr std::size_t kMaxManifestBytes = 16u << 20;
    static constexpr std::size_t kMaxLines = 100000;
    static constexpr std::size_t kMaxFieldBytes = 1024;
    static constexpr std::int64_t kMaxFileSize = std::int64_t{1} << 40;
};

}  // namespace Tumbra::Encrypter
