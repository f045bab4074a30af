/*
 * Collects glTF JSON and a binary blob side by side and joins them into one GLB byte vector. The
 * Add methods flatten typed data into bin_ through AddBufferView, describe it with an entry in
 * json_, and return that entry's index for later entries to refer to. These methods only append,
 * so indices handed out earlier stay right. Finish pads both parts, records the buffer length and
 * lays out the header and chunks, so it has to come after all data has been added.
 */
#include "tools/samplegen/GlbWriter.h"

#include <cstring>
#include <limits>

namespace samplegen {
namespace {
// GLB is little-endian whatever the host, so the bytes are shifted out lowest first: 2 becomes 02
// 00 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
}  // namespace

GlbWriter::GlbWriter() {
    json_["asset"] = {{"version", "2.0"}, {"generator", "Mirova samplegen"}};
}

// Creates the array on first use, so a model without images, for example, carries no empty
// "images" array, which glTF doesn't allow.
int GlbWriter::Push(const char* array, nlohmann::ordered_json value) {
    if (!json_.contains(array)) json_[array] = nlohmann::ordered_json::array();
    json_[array].push_back(std::move(value));
    return static_cast<int>(json_[array].size() - 1);
}

// Pads before taking the offset, so that the view starts on a 4-byte boundary as float data needs.
// With 6 bytes in bin_, two zeros are added and the offset is 8; the padding is not part of any
// view's byteLength.
int GlbWriter::AddBufferView(const void* data, size_t bytes, int target) {
    while (bin_.size() % 4) bin_.push_back(0);
    size_t offset = bin_.size();
    const auto* p = static_cast<const std::uint8_t*>(data);
    bin_.insert(bin_.end(), p, p + bytes);
    nlohmann::ordered_json v = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}};
    // Target 0 means no hint, and the key is left out, as happens for images.
    if (target) v["target"] = target;
    return Push("bufferViews", v);
}

int GlbWriter::AddFloatAccessor(const std::vector<float>& values, int components, const char* type,
                                bool minMax, int target) {
    int view = AddBufferView(values.data(), values.size() * sizeof(float), target);
    // components has to agree with type: 12 floats with 3 components make 4 VEC3 elements.
    size_t count = values.size() / static_cast<size_t>(components);
    nlohmann::ordered_json a = {
        {"bufferView", view}, {"componentType", 5126}, {"count", count}, {"type", type}};
    if (minMax) {
        // Starting from the opposite extremes lets the first element replace both bounds.
        std::vector<float> mn(static_cast<size_t>(components), std::numeric_limits<float>::max());
        std::vector<float> mx(static_cast<size_t>(components), std::numeric_limits<float>::lowest());
        for (size_t i = 0; i < count; ++i)
            for (size_t c = 0; c < static_cast<size_t>(components); ++c) {
                mn[c] = std::min(mn[c], values[i * static_cast<size_t>(components) + c]);
                mx[c] = std::max(mx[c], values[i * static_cast<size_t>(components) + c]);
            }
        a["min"] = mn;
        a["max"] = mx;
    }
    return Push("accessors", a);
}

int GlbWriter::AddVec3(const std::vector<glm::vec3>& v, bool minMax, int target) {
    std::vector<float> f;
    f.reserve(v.size() * 3);
    for (auto& e : v) f.insert(f.end(), {e.x, e.y, e.z});
    return AddFloatAccessor(f, 3, "VEC3", minMax, target);
}

int GlbWriter::AddVec2(const std::vector<glm::vec2>& v, int target) {
    std::vector<float> f;
    for (auto& e : v) f.insert(f.end(), {e.x, e.y});
    return AddFloatAccessor(f, 2, "VEC2", false, target);
}

int GlbWriter::AddVec4(const std::vector<glm::vec4>& v, int target) {
    std::vector<float> f;
    for (auto& e : v) f.insert(f.end(), {e.x, e.y, e.z, e.w});
    return AddFloatAccessor(f, 4, "VEC4", false, target);
}

// Elements stay in x, y, z, w order, as glTF stores rotations. Passing 0 overrides AddVec4's
// default vertex-buffer target.
int GlbWriter::AddQuats(const std::vector<glm::vec4>& xyzw) {
    return AddVec4(xyzw, 0);
}

int GlbWriter::AddScalars(const std::vector<float>& v, bool minMax) {
    return AddFloatAccessor(v, 1, "SCALAR", minMax);
}

int GlbWriter::AddMat4(const std::vector<glm::mat4>& m) {
    std::vector<float> f;
    // glm indexes the column first, so this writes column by column, the order of a glTF MAT4; the
    // translation lands in floats 12 to 14.
    for (auto& e : m)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) f.push_back(e[c][r]);
    return AddFloatAccessor(f, 16, "MAT4", false);
}

int GlbWriter::AddIndices(const std::vector<std::uint32_t>& indices) {
    std::uint32_t mx = 0;
    for (auto i : indices) mx = std::max(mx, i);
    int view;
    int componentType;
    // 65535 is the primitive-restart value for 16-bit indices and can't name a vertex. A highest
    // index of 65534 still gets 16 bits; 65535 switches to 32.
    if (mx < 65535) {
        std::vector<std::uint16_t> s(indices.begin(), indices.end());
        view = AddBufferView(s.data(), s.size() * 2, 34963);
        componentType = 5123;
    } else {
        view = AddBufferView(indices.data(), indices.size() * 4, 34963);
        componentType = 5125;
    }
    return Push("accessors", {{"bufferView", view},
                              {"componentType", componentType},
                              {"count", indices.size()},
                              {"type", "SCALAR"}});
}

int GlbWriter::AddJoints(const std::vector<glm::u16vec4>& joints) {
    std::vector<std::uint16_t> s;
    for (auto& j : joints) s.insert(s.end(), {j.x, j.y, j.z, j.w});
    int view = AddBufferView(s.data(), s.size() * 2, 34962);
    return Push("accessors",
                {{"bufferView", view}, {"componentType", 5123}, {"count", joints.size()}, {"type", "VEC4"}});
}

int GlbWriter::AddImage(const std::vector<std::uint8_t>& png, const std::string& name) {
    int view = AddBufferView(png.data(), png.size());
    return Push("images", {{"name", name}, {"bufferView", view}, {"mimeType", "image/png"}});
}

std::vector<std::uint8_t> GlbWriter::Finish() {
    while (bin_.size() % 4) bin_.push_back(0);
    // The length includes the padding just added and so equals the chunk length written below. It
    // must be set before dump(), or the text would lack it.
    if (!bin_.empty()) json_["buffers"] = nlohmann::ordered_json::array({{{"byteLength", bin_.size()}}});
    std::string text = json_.dump();
    while (text.size() % 4) text.push_back(' ');
    std::vector<std::uint8_t> out;
    // 12 bytes of file header, then 8 bytes of chunk header per chunk. With 100 bytes of padded
    // JSON and 8 of binary data the total is 12 + 8 + 100 + 8 + 8 = 136. Without binary data the
    // second chunk is dropped entirely.
    std::uint32_t total = 12 + 8 + static_cast<std::uint32_t>(text.size()) +
                          (bin_.empty() ? 0 : 8 + static_cast<std::uint32_t>(bin_.size()));
    PutU32(out, 0x46546C67);
    PutU32(out, 2);
    PutU32(out, total);
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    PutU32(out, 0x4E4F534A);
    out.insert(out.end(), text.begin(), text.end());
    if (!bin_.empty()) {
        PutU32(out, static_cast<std::uint32_t>(bin_.size()));
        PutU32(out, 0x004E4942);
        out.insert(out.end(), bin_.begin(), bin_.end());
    }
    return out;
}

}  // namespace samplegen
