#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/assets/ImageInfo.h"

namespace mirova {

// Text that is not a catalogue we can use.
class CatalogFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The event image catalogue as JSON: {"serial": "...", "local": bool,
// "images": ["relative/path.png", ...]}; other keys are ignored and a missing
// key keeps its default. `serial` is the catalogue's version (compared for
// equality only); `local` says the images come with the app rather than from
// the asset server.
class CatalogFile {
public:
    static constexpr std::size_t kMaxTextBytes = 1 << 20;
    static constexpr std::size_t kMaxImages = 4096;
    static constexpr std::size_t kMaxPathBytes = 512;

    // Throws CatalogFormatError for text that is not such an object (or is too long).
    static CatalogFile Parse(const std::string& text);
    // A relative path that stays inside the folder it is joined to: not empty,
    // no empty segment or one starting with ".", no backslash or control byte.
    static bool IsSafeImagePath(const std::string& path);

    // Rebuilds `items` from `images`. Throws CatalogFormatError when there are
    // too many images or one's path is not safe: the images are files we write,
    // delete and fetch by these names, so one bad path refuses the catalogue.
    void Initialize();
    // "<serial>:local<local>", then one line per item.
    std::string ToString() const;
    void Dump() const {}

    std::string serial;
    bool local = false;
    std::vector<std::string> images;
    std::vector<std::shared_ptr<ImageInfo>> items;
};

}  // namespace mirova
