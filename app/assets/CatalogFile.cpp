/*
 * Turns catalogue text into checked image entries in two steps. Parse reads the JSON and checks
 * types and sizes, but leaves `items` empty; Initialize then checks the paths in `images` and
 * builds one ImageInfo for each, in the same order. Both must have run before `items` reflects the
 * text, and both report refusal as CatalogFormatError.
 */
#include "app/assets/CatalogFile.h"

#include <nlohmann/json.hpp>

namespace mirova {

CatalogFile CatalogFile::Parse(const std::string& text) {
    if (text.size() > kMaxTextBytes) throw CatalogFormatError("the catalogue is longer than it may be");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw CatalogFormatError(std::string("the catalogue is not JSON: ") + e.what());
    }
    if (!j.is_object()) throw CatalogFormatError("the catalogue is not a JSON object");
    CatalogFile out;
    // An explicit null counts as a missing key, so the default stays; a value of the wrong type
    // refuses the whole text.
    if (auto it = j.find("serial"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) throw CatalogFormatError("the catalogue's serial is not a string");
        out.serial = it->get<std::string>();
    }
    if (auto it = j.find("local"); it != j.end() && !it->is_null()) {
        if (!it->is_boolean()) throw CatalogFormatError("the catalogue's local flag is not true or false");
        out.local = it->get<bool>();
    }
    if (auto it = j.find("images"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) throw CatalogFormatError("the catalogue's images are not a list");
        if (it->size() > kMaxImages) throw CatalogFormatError("the catalogue lists too many images");
        for (const auto& image : *it) {
            if (!image.is_string()) throw CatalogFormatError("an image of the catalogue is not a path");
            out.images.push_back(image.get<std::string>());
        }
    }
    return out;
}

bool CatalogFile::IsSafeImagePath(const std::string& path) {
    if (path.empty() || path.size() > kMaxPathBytes) return false;
    std::size_t start = 0;
    // `<=` lets the loop see the empty segment after a trailing slash: for "a/" start becomes 2,
    // end is 2 as well, and the path is refused. For "a/b" start goes 0, 2, 4 and passes the size
    // 3, which ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end == start || path[start] == '.') return false;  // "", ".", ".." and hidden names
        start = end + 1;
    }
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f || c == '\\') return false;
    }
    return true;
}

void CatalogFile::Initialize() {
    if (images.size() > kMaxImages) throw CatalogFormatError("the catalogue lists too many images");
    // Built aside and moved in at the end, so a refused path leaves the earlier `items` untouched.
    std::vector<std::shared_ptr<ImageInfo>> made;
    made.reserve(images.size());
    for (const auto& image : images) {
        if (!IsSafeImagePath(image))
            throw CatalogFormatError("the catalogue names an unusable image path \"" + image + "\"");
        made.push_back(std::make_shared<ImageInfo>(image));
    }
    items = std::move(made);
}

std::string CatalogFile::ToString() const {
    std::string out = serial + ":local" + (local ? "True" : "False");
    for (const auto& item : items) out += "\n" + item->ToString();
    return out;
}

}  // namespace mirova
