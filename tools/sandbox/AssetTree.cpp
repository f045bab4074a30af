/*
 * Maps relative request paths to regular files under one root folder and refuses whatever would
 * leave it. Resolve() works in two stages: a check of the text alone, then a check of the real
 * location once the file system has followed links. Both need the root in canonical form, which
 * the constructor sets up.
 */
#include "tools/sandbox/AssetTree.h"

#include <stdexcept>
#include <system_error>

namespace sandbox {

AssetTree::AssetTree(std::filesystem::path root) {
    // An empty root is allowed and leaves the tree disabled; Resolve() then answers nullopt for
    // any path.
    if (root.empty()) return;
    std::error_code ec;
    root_ = std::filesystem::canonical(root, ec);
    if (ec || !std::filesystem::is_directory(root_)) {
        throw std::runtime_error("asset folder " + root.string() + " is not a readable folder");
    }
}

bool AssetTree::IsSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.size() > 1024 || relative.front() == '/') return false;
    std::size_t start = 0;
    // The <= gives a trailing slash its own empty segment: for "a/" the second round starts at 2,
    // the size, and is refused.
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view segment = relative.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    for (char c : relative) {
        // The cast matters where char is signed: bytes of UTF-8 names from 0x80 up would otherwise
        // be negative and count as control characters.
        if (c == '\0' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

std::optional<std::filesystem::path> AssetTree::Resolve(std::string_view relative) const {
    if (!Enabled() || !IsSafeRelativePath(relative)) return std::nullopt;
    std::error_code ec;
    // canonical() also fails for a path that does not exist, so a missing file ends here as
    // nullopt.
    const auto full = std::filesystem::canonical(root_ / std::filesystem::path(std::string(relative)), ec);
    if (ec) return std::nullopt;
    // canonical() follows links, so a link pointing out of the tree ends up outside root_ here.
    const auto rel = full.lexically_relative(root_);
    // Compares whole path components: with root /srv/a, a file in /srv/ab gives "../ab/..."
    // although the strings share a prefix. A link back to the root itself gives "." and is refused
    // by the next check.
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    if (!std::filesystem::is_regular_file(full, ec) || ec) return std::nullopt;
    return full;
}

std::string AssetTree::ContentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

}  // namespace sandbox
