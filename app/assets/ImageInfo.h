#pragma once

#include <algorithm>
#include <string>

#include <fmt/format.h>

namespace mirova {

// One image of the event image catalogue: its relative path on the source
// (`file`), its name on the device (the path with "/" turned into "_"), and
// whether its file is in the storage folder (known only at run time).
class ImageInfo {
public:
    explicit ImageInfo(std::string file) : name(NameOf(file)), file(std::move(file)) {}

    // "a/b.png" -> "a_b.png".
    static std::string NameOf(std::string path) {
        std::replace(path.begin(), path.end(), '/', '_');
        return path;
    }

    const std::string& Name() {
        if (name.empty()) name = NameOf(file);
        return name;
    }
    std::string ToString() {
        const std::string shown = Name();
        return fmt::format("Name:{},isDownload:{},name:{},file:{}", shown, IsDownload ? "True" : "False",
                           name, file);
    }

    std::string name;
    std::string file;
    bool IsDownload = false;
};

}  // namespace mirova
