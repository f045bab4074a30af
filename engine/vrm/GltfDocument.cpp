/*
 * Turns the bytes of a glTF or GLB file into a tinygltf model and a JSON tree, and hands out
 * accessor contents as plain number arrays. Parse checks size, container, nesting and URIs before
 * tinygltf runs, and CheckStructure then checks buffers, views, accessors and the node tree. The
 * readers index the model without repeating those range checks, so they depend on that order.
 * Refusals are thrown as VrmImportError, and the readers' output is added up over the document's
 * life against one limit.
 */
#include "engine/vrm/GltfDocument.h"

#include <cstring>
#include <limits>

#include "engine/vrm/GltfInclude.h"

namespace engine {
namespace {
constexpr std::uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kChunkJson = 0x4E4F534A;
constexpr std::uint32_t kChunkBin = 0x004E4942;
constexpr int kMaxJsonDepth = 64;

// Builds the value from little-endian bytes whatever the host's byte order: 67 6C 54 46 gives
// 0x46546C67. The caller must make sure that four bytes are there.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

[[noreturn]] void Fail(const std::string& m) {
    throw VrmImportError(m);
}

// Nesting beyond any real glTF document is refused before a parser sees it.
void CheckJsonDepth(std::string_view text) {
    int depth = 0;
    // Brackets inside strings are text, not nesting, so strings are tracked. The escape flag keeps
    // an escaped quote from ending the string, and a doubled backslash from hiding the quote after
    // it.
    bool inString = false, escape = false;
    for (char c : text) {
        if (inString) {
            if (escape)
                escape = false;
            else if (c == '\\')
                escape = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[') {
            // Objects and arrays count together: 64 may be open at once, and the 65th is refused.
            if (++depth > kMaxJsonDepth)
                Fail("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        } else if (c == '}' || c == ']') {
            // Balance is not judged here; text with stray closing brackets is left for the JSON
            // parser to refuse.
            --depth;
        }
    }
}

// Bytes per component, with 0 for a type that is not handled. CheckAccessor refuses accessors with
// size 0, so later arithmetic can count on 1, 2 or 4.
int ComponentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// Numbers per element, with 0 for an unknown type, which CheckAccessor refuses. MAT2 and VEC4 both
// give 4, so the count alone does not tell them apart.
int TypeComponents(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT2:
            return 4;
        case TINYGLTF_TYPE_MAT3:
            return 9;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        default:
            return 0;
    }
}

// Matrices of small components carry padding per column (glTF's layout rule).
std::uint64_t ElementSize(int type, int componentType) {
    // Columns start on 4-byte boundaries. A MAT3 of bytes has three columns of 3 bytes padded to
    // 4, giving 12; with shorts, 6 bytes are padded to 8, giving 24. Nothing else needs padding: a
    // VEC3 of floats is simply 4 * 3 = 12.
    int cs = ComponentSize(componentType);
    if (type == TINYGLTF_TYPE_MAT2 && cs == 1) return 8;
    if (type == TINYGLTF_TYPE_MAT3 && cs == 1) return 12;
    if (type == TINYGLTF_TYPE_MAT3 && cs == 2) return 24;
    return std::uint64_t(cs) * std::uint64_t(TypeComponents(type));
}

// Stands in for tinygltf's file reader, so a file it asks for yields an error text instead of disk
// access. Parse already refuses such URIs for buffers and images before the loader runs.
bool RefuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err = "external file \"" + path + "\" refused: only self-contained files are read";
    return false;
}
bool NoFile(const std::string&, void*) {
    return false;
}
// Returns the path unchanged, without expanding anything in it.
std::string SamePath(const std::string& p, void*) {
    return p;
}
bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// Images stay encoded; the renderer decodes them with its own checks.
bool KeepEncoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    // A negative size would make the end of the copied range lie before its start.
    if (size < 0) return false;
    image->image.assign(bytes, bytes + size);
    // Marks the stored bytes as encoded data rather than decoded pixels.
    image->as_is = true;
    return true;
}

// One shared null value lets the lookups return a reference even when nothing is found; being
// static, it outlives the call.
const nlohmann::json& Null() {
    static const nlohmann::json n;
    return n;
}
}  // namespace

GltfDocument::GltfDocument() : model_(std::make_unique<tinygltf::Model>()) {}
GltfDocument::~GltfDocument() = default;

std::unique_ptr<GltfDocument> GltfDocument::Parse(std::span<const std::uint8_t> bytes,
                                                  const GltfLimits& limits) {
    auto doc = std::unique_ptr<GltfDocument>(new GltfDocument());
    // Kept in the document because CheckAccessor and the later reads need the limits again.
    doc->limits_ = limits;
    if (bytes.size() > limits.maxFileBytes)
        Fail("file of " + std::to_string(bytes.size()) + " bytes exceeds the limit");
    if (bytes.empty()) Fail("empty file");
    std::string_view jsonText;
    // The size is tested first so that the magic can be read. Input without the magic is taken as
    // plain JSON text.
    bool glb = bytes.size() >= 4 && ReadU32(bytes.data()) == kGlbMagic;
    if (glb) {
        // 20 bytes are the 12-byte file header plus the 8-byte header of the first chunk, all of
        // which is read below.
        if (bytes.size() < 20) Fail("GLB: truncated header");
        std::uint32_t version = ReadU32(bytes.data() + 4);
        std::uint64_t length = ReadU32(bytes.data() + 8);
        if (version != 2) Fail("GLB: version " + std::to_string(version) + " is not 2");
        if (length > bytes.size())
            Fail("GLB: truncated: header says " + std::to_string(length) + " bytes, file has " +
                 std::to_string(bytes.size()));
        // Lengths are held in 64 bits so that the sums cannot wrap: in 32 bits, 20 + 0xFFFFFFFF
        // would become 19 and pass the check below.
        std::uint64_t jsonLength = ReadU32(bytes.data() + 12);
        if (ReadU32(bytes.data() + 16) != kChunkJson) Fail("GLB: first chunk is not JSON");
        if (20 + jsonLength > length) Fail("GLB: JSON chunk runs past the end of the file");
        jsonText = std::string_view(reinterpret_cast<const char*>(bytes.data() + 20), jsonLength);
        // Chunks are padded to a multiple of 4: a JSON length of 13 is rounded up to 16, so the
        // next chunk starts at 36. If that reaches the declared length, the file has no BIN chunk,
        // which is allowed.
        std::uint64_t pos = 20 + ((jsonLength + 3) & ~std::uint64_t(3));
        if (pos < length) {
            if (length - pos < 8) Fail("GLB: truncated chunk header");
            std::uint64_t binLength = ReadU32(bytes.data() + pos);
            if (ReadU32(bytes.data() + pos + 4) != kChunkBin) Fail("GLB: second chunk is not BIN");
            if (pos + 8 + binLength > length) Fail("GLB: BIN chunk runs past the end of the file");
        }
        // Bytes after the declared length are cut off and do not reach the loader. jsonText still
        // points into the same memory.
        bytes = bytes.first(length);
    } else {
        jsonText = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // Must come before both parsers, since it bounds how deep they have to go.
    CheckJsonDepth(jsonText);
    try {
        // The document keeps its own tree because Extension, RootExtension and Extras answer from
        // it, not from the tinygltf model.
        doc->json_ = nlohmann::json::parse(jsonText);
    } catch (const nlohmann::json::exception& e) {
        Fail(std::string("invalid JSON: ") + e.what());
    }
    if (!doc->json_.is_object()) Fail("the JSON document is not an object");
    auto asset = doc->json_.find("asset");
    // The dot is part of the test: "2.0" and "2.1" pass, while "20" does not.
    if (asset == doc->json_.end() || !asset->is_object() || !asset->contains("version") ||
        !(*asset)["version"].is_string() || !(*asset)["version"].get<std::string>().starts_with("2."))
        Fail("not a glTF 2.0 document (asset.version)");

    // Only self-contained files: a URI that is not data is never followed.
    for (const char* kind : {"buffers", "images"}) {
        auto list = doc->json_.find(kind);
        if (list == doc->json_.end() || !list->is_array()) continue;
        for (auto& item : *list) {
            // An entry without a uri is fine here: its bytes come from a bufferView or, for a
            // buffer, from the BIN chunk.
            if (!item.is_object() || !item.contains("uri")) continue;
            if (!item["uri"].is_string()) Fail(std::string(kind) + ": uri must be a string");
            std::string uri = item["uri"].get<std::string>();
            if (!uri.starts_with("data:"))
                Fail("external file \"" + uri.substr(0, 200) +
                     "\" refused: only self-contained files are read");
        }
    }

    tinygltf::TinyGLTF loader;
    tinygltf::FsCallbacks fs{&NoFile, &SamePath, &RefuseRead, &RefuseWrite, nullptr};
    loader.SetFsCallbacks(fs);
    loader.SetImageLoader(&KeepEncoded, nullptr);
    // The original JSON need not be stored a second time, as json_ already holds it.
    loader.SetStoreOriginalJSONForExtrasAndExtensions(false);
    std::string err, warn;
    bool ok = false;
    // The loader takes its length as unsigned int, so a larger size would be cut short by the
    // casts below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) Fail("file too large");
    if (glb) {
        // The binary loader gets the whole container, headers included, while the text loader gets
        // the JSON alone.
        ok = loader.LoadBinaryFromMemory(doc->model_.get(), &err, &warn, bytes.data(),
                                         static_cast<unsigned int>(bytes.size()), "",
                                         tinygltf::REQUIRE_VERSION);
    } else {
        ok = loader.LoadASCIIFromString(doc->model_.get(), &err, &warn, jsonText.data(),
                                        static_cast<unsigned int>(jsonText.size()), "",
                                        tinygltf::REQUIRE_VERSION);
    }
    if (!ok) Fail("glTF: " + (err.empty() ? std::string("cannot be read") : err));
    // Errors raised by the checks keep their message. Other exceptions, such as a JSON type error
    // while reading byteLength, are turned into VrmImportError so that callers have one type to
    // catch.
    try {
        doc->CheckStructure(limits);
    } catch (const VrmImportError&) {
        throw;
    } catch (const std::exception& e) {
        Fail(std::string("glTF: ") + e.what());
    }
    return doc;
}

// Looks up an extension of entry `index` in the top-level array `kind`. A missing key, a bad index
// or a value of the wrong shape gives the shared null, so callers test the result instead of
// catching errors. A found value is a reference into json_ and lasts as long as the document.
const nlohmann::json& GltfDocument::Extension(const char* kind, int index, const char* name) const {
    auto k = json_.find(kind);
    if (k == json_.end() || !k->is_array() || index < 0 || static_cast<size_t>(index) >= k->size())
        return Null();
    const auto& obj = (*k)[static_cast<size_t>(index)];
    if (!obj.is_object()) return Null();
    auto ext = obj.find("extensions");
    if (ext == obj.end() || !ext->is_object()) return Null();
    auto e = ext->find(name);
    return e == ext->end() ? Null() : *e;
}

const nlohmann::json& GltfDocument::RootExtension(const char* name) const {
    auto ext = json_.find("extensions");
    if (ext == json_.end() || !ext->is_object()) return Null();
    auto e = ext->find(name);
    return e == ext->end() ? Null() : *e;
}

// Follows the same path as Extension, but returns the "extras" value whatever its JSON type.
const nlohmann::json& GltfDocument::Extras(const char* kind, int index) const {
    auto k = json_.find(kind);
    if (k == json_.end() || !k->is_array() || index < 0 || static_cast<size_t>(index) >= k->size())
        return Null();
    const auto& obj = (*k)[static_cast<size_t>(index)];
    auto e = obj.is_object() ? obj.find("extras") : obj.end();
    return (obj.is_object() && e != obj.end()) ? *e : Null();
}

// The order matters: views are checked against the buffers, accessors against the views, and the
// parent walk needs child indices that are known to exist.
void GltfDocument::CheckStructure(const GltfLimits& limits) {
    const auto& m = *model_;
    if (m.nodes.size() > limits.maxNodes)
        Fail("glTF: " + std::to_string(m.nodes.size()) + " nodes exceed the limit of " +
             std::to_string(limits.maxNodes));
    for (size_t i = 0; i < m.buffers.size(); ++i) {
        // tinygltf fills data from the BIN chunk or a data URI; the declared length must fit.
        auto declared = json_["buffers"][i].value("byteLength", std::uint64_t(0));
        // Having more data than declared is accepted, as padding can cause it. A missing
        // byteLength counts as 0.
        if (declared > m.buffers[i].data.size())
            Fail("buffer " + std::to_string(i) + ": byteLength " + std::to_string(declared) +
                 " exceeds its data (" + std::to_string(m.buffers[i].data.size()) + " bytes)");
    }
    for (size_t i = 0; i < m.bufferViews.size(); ++i) {
        const auto& v = m.bufferViews[i];
        std::string where = "bufferView " + std::to_string(i);
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size())
            Fail(where + ": no such buffer");
        // A view with offset 100 and length 50 needs a buffer of at least 150 bytes.
        std::uint64_t end = std::uint64_t(v.byteOffset) + std::uint64_t(v.byteLength);
        if (end > m.buffers[static_cast<size_t>(v.buffer)].data.size())
            Fail(where + ": bytes " + std::to_string(v.byteOffset) + ".." + std::to_string(end) +
                 " run past its buffer");
        // A stride of 0 means that none was given and the elements are tightly packed; otherwise
        // glTF allows 4 to 252.
        if (v.byteStride != 0 && (v.byteStride < 4 || v.byteStride > 252))
            Fail(where + ": byteStride out of range");
    }
    for (size_t i = 0; i < m.accessors.size(); ++i) CheckAccessor(static_cast<int>(i));
    // -1 marks a root. The table is filled from the child lists, since glTF nodes do not name
    // their parent.
    parents_.assign(m.nodes.size(), -1);
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        for (int c : m.nodes[i].children) {
            if (c < 0 || static_cast<size_t>(c) >= m.nodes.size())
                Fail("node " + std::to_string(i) + ": child " + std::to_string(c) + " does not exist");
            // Allowing one parent per node makes the walk upwards unambiguous. It does not rule
            // out loops: node 0 with child 1 and node 1 with child 0 pass here and are caught
            // below.
            if (parents_[static_cast<size_t>(c)] >= 0 || static_cast<size_t>(c) == i)
                Fail("node " + std::to_string(c) + " has two parents or is its own child (cyclic hierarchy)");
            parents_[static_cast<size_t>(c)] = static_cast<int>(i);
        }
    }
    // Walking up from any node must reach a root within as many steps as there are nodes.
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        // A proper chain takes fewer steps than there are nodes. In a loop of two nodes the walk
        // goes on and the third step exceeds 2, so it is refused instead of running forever.
        size_t steps = 0;
        for (int p = parents_[i]; p >= 0; p = parents_[static_cast<size_t>(p)])
            if (++steps > m.nodes.size())
                Fail("node " + std::to_string(i) + " lies on a cycle of the node hierarchy");
    }
}

// Returns the bytes of the accessor's whole bufferView; the accessor's own byteOffset is left for
// ReadAll to add. The index must already have been checked.
std::span<const std::uint8_t> GltfDocument::ElementBytes(int index, std::uint64_t& stride,
                                                         std::uint64_t& count,
                                                         std::uint64_t& elementSize) const {
    const auto& m = *model_;
    const auto& a = m.accessors[static_cast<size_t>(index)];
    elementSize = ElementSize(a.type, a.componentType);
    count = a.count;
    // An accessor may have no bufferView. The empty span tells ReadAll to leave its elements at
    // zero, apart from sparse replacements.
    if (a.bufferView < 0) {
        stride = elementSize;
        return {};
    }
    const auto& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    stride = v.byteStride ? v.byteStride : elementSize;
    const auto& buf = m.buffers[static_cast<size_t>(v.buffer)].data;
    return std::span<const std::uint8_t>(buf.data() + v.byteOffset, v.byteLength);
}

void GltfDocument::CheckAccessor(int index) const {
    const auto& m = *model_;
    const auto& a = m.accessors[static_cast<size_t>(index)];
    std::string where = "accessor " + std::to_string(index);
    if (ComponentSize(a.componentType) == 0)
        Fail(where + ": unknown componentType " + std::to_string(a.componentType));
    if (TypeComponents(a.type) == 0) Fail(where + ": unknown type");
    // The size formula below uses count - 1, which would wrap around for 0.
    if (a.count == 0) Fail(where + ": count must be at least 1");
    if (a.count > limits_.maxElementsPerAccessor)
        Fail(where + ": count " + std::to_string(a.count) + " exceeds the limit of " +
             std::to_string(limits_.maxElementsPerAccessor));
    std::uint64_t elementSize = ElementSize(a.type, a.componentType);
    if (a.bufferView >= 0) {
        if (static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) Fail(where + ": no such bufferView");
        const auto& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
        std::uint64_t stride = v.byteStride ? v.byteStride : elementSize;
        if (stride < elementSize) Fail(where + ": byteStride smaller than an element");
        if (a.byteOffset % static_cast<size_t>(ComponentSize(a.componentType)) != 0)
            Fail(where + ": misaligned byteOffset");
        // The last element needs only its own size, not a full stride. Three float VEC3 at offset
        // 12 with stride 16 need 12 + 16 * 2 + 12 = 56 bytes.
        std::uint64_t need =
            std::uint64_t(a.byteOffset) + stride * (std::uint64_t(a.count) - 1) + elementSize;
        if (need > v.byteLength)
            Fail(where + ": " + std::to_string(a.count) + " elements need " + std::to_string(need) +
                 " bytes but its bufferView has " + std::to_string(v.byteLength));
    }
    if (a.sparse.isSparse) {
        const auto& s = a.sparse;
        // Sparse entries replace existing elements, so there must be at least one and no more than
        // the accessor has.
        if (s.count <= 0 || static_cast<size_t>(s.count) > a.count) Fail(where + ": bad sparse count");
        auto checkView = [&](int view, std::uint64_t offset, std::uint64_t bytes, const char* what) {
            if (view < 0 || static_cast<size_t>(view) >= m.bufferViews.size())
                Fail(where + ": sparse " + what + " bufferView missing");
            if (offset + bytes > m.bufferViews[static_cast<size_t>(view)].byteLength)
                Fail(where + ": sparse " + what + " run past their bufferView");
        };
        int ics = ComponentSize(s.indices.componentType);
        // Size 4 alone would also admit FLOAT, so the type is tested as well.
        if (ics != 1 && ics != 2 &&
            !(ics == 4 && s.indices.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
            Fail(where + ": bad sparse index type");
        // This proves only that the index table and the values lie inside their views. The indices
        // themselves are checked in ReadAll, where they are decoded.
        checkView(s.indices.bufferView, std::uint64_t(s.indices.byteOffset), std::uint64_t(s.count) * ics,
                  "indices");
        checkView(s.values.bufferView, std::uint64_t(s.values.byteOffset),
                  std::uint64_t(s.count) * elementSize, "values");
    }
}

// The readers also call this just for its check that the accessor exists; `what` names the user of
// the data in the message.
int GltfDocument::AccessorCount(int accessor, const std::string& what) const {
    if (accessor < 0 || static_cast<size_t>(accessor) >= model_->accessors.size())
        Fail(what + ": accessor " + std::to_string(accessor) + " does not exist");
    return static_cast<int>(model_->accessors[static_cast<size_t>(accessor)].count);
}

// The total covers the whole document, so reading an accessor twice counts twice. Callers account
// before they allocate: 1000 VEC3 floats add 12000 bytes, and a refusal comes before that memory
// is taken.
void GltfDocument::Account(std::uint64_t bytes, const std::string& what) {
    decoded_ += bytes;
    if (decoded_ > limits_.maxDecodedBytes)
        Fail(what + ": the file decodes to more data than the limit allows");
}

namespace {
// Every component type handled here fits a double exactly, 32-bit unsigned values included. memcpy
// is used because p need not be aligned for the wider types.
double ReadComponent(const std::uint8_t* p, int type, bool normalized) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? p[0] / 255.0 : p[0];
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto v = static_cast<std::int8_t>(p[0]);
            // The signed range has one more negative value: -128 / 127 is about -1.008, so the
            // result is held at -1. The short case does the same for -32768.
            return normalized ? std::max(v / 127.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0 : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default:
            return 0;
    }
}

// Decodes in two passes: the regular elements first, then the sparse entries written over them.
// The output is flat, so component c of element i is at i * components + c.
template <class T, class F>
std::vector<T> ReadAll(const tinygltf::Model& m, int index, int components,
                       std::span<const std::uint8_t> data, std::uint64_t stride, std::uint64_t count,
                       F&& convert) {
    const auto& a = m.accessors[static_cast<size_t>(index)];
    int cs = ComponentSize(a.componentType);
    // Starting from zeros gives the right values for an accessor without a bufferView.
    std::vector<T> out(count * static_cast<std::uint64_t>(components), T{});
    if (!data.empty()) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint8_t* e = data.data() + a.byteOffset + i * stride;
            for (int c = 0; c < components; ++c)
                out[i * components + static_cast<std::uint64_t>(c)] =
                    convert(ReadComponent(e + c * cs, a.componentType, a.normalized));
        }
    }
    if (a.sparse.isSparse) {
        const auto& s = a.sparse;
        const auto& iv = m.bufferViews[static_cast<size_t>(s.indices.bufferView)];
        const auto& vv = m.bufferViews[static_cast<size_t>(s.values.bufferView)];
        const std::uint8_t* ip =
            m.buffers[static_cast<size_t>(iv.buffer)].data.data() + iv.byteOffset + s.indices.byteOffset;
        const std::uint8_t* vp =
            m.buffers[static_cast<size_t>(vv.buffer)].data.data() + vv.byteOffset + s.values.byteOffset;
        int ics = ComponentSize(s.indices.componentType);
        std::uint64_t es = ElementSize(a.type, a.componentType);
        for (int k = 0; k < s.count; ++k) {
            auto target =
                static_cast<std::uint64_t>(ReadComponent(ip + k * ics, s.indices.componentType, false));
            // The index comes from the file's data and decides where to write, so it is checked
            // before the write. If an index occurs twice, the later entry wins.
            if (target >= count) Fail("accessor " + std::to_string(index) + ": sparse index past its count");
            for (int c = 0; c < components; ++c)
                out[target * components + static_cast<std::uint64_t>(c)] = convert(ReadComponent(
                    vp + k * es + static_cast<std::uint64_t>(c * cs), a.componentType, a.normalized));
        }
    }
    return out;
}
}  // namespace

std::vector<float> GltfDocument::ReadFloats(int index, int components, const std::string& what) {
    AccessorCount(index, what);
    const auto& a = model_->accessors[static_cast<size_t>(index)];
    // MAT2 is refused by name because its 4 components would otherwise pass as a VEC4.
    if (TypeComponents(a.type) != components || a.type == TINYGLTF_TYPE_MAT2)
        Fail(what + ": accessor " + std::to_string(index) + " has " + std::to_string(TypeComponents(a.type)) +
             " components, expected " + std::to_string(components));
    // Plain integers have no defined scale here; normalised ones are mapped to 0..1 or -1..1 by
    // ReadComponent.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !a.normalized)
        Fail(what + ": accessor " + std::to_string(index) + " must be float or normalised");
    std::uint64_t stride, count, es;
    auto data = ElementBytes(index, stride, count, es);
    // Comes before ReadAll, which allocates the output.
    Account(count * components * sizeof(float), what);
    auto out = ReadAll<float>(*model_, index, components, data, stride, count,
                              [](double v) { return static_cast<float>(v); });
    // Float data can hold NaN or infinity; refusing them here keeps them out of the caller's
    // calculations. Sparse replacements are covered too, as they are already merged.
    for (float f : out)
        if (!std::isfinite(f))
            Fail(what + ": accessor " + std::to_string(index) + " holds a value that is not finite");
    return out;
}

std::vector<std::uint32_t> GltfDocument::ReadUInts(int index, int components, const std::string& what) {
    AccessorCount(index, what);
    const auto& a = model_->accessors[static_cast<size_t>(index)];
    if (TypeComponents(a.type) != components)
        Fail(what + ": accessor " + std::to_string(index) + " has the wrong number of components");
    // Signed and float types are refused, so no negative value reaches the conversion to uint32
    // below.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        Fail(what + ": accessor " + std::to_string(index) + " must hold unsigned integers");
    std::uint64_t stride, count, es;
    auto data = ElementBytes(index, stride, count, es);
    Account(count * components * sizeof(std::uint32_t), what);
    return ReadAll<std::uint32_t>(*model_, index, components, data, stride, count,
                                  [](double v) { return static_cast<std::uint32_t>(v); });
}

// Gives a view into the model's buffer, not a copy, so it must not be used after the document is
// gone. Nothing is decoded, so Account is not involved. The byte range was checked by
// CheckStructure; only the index needs checking here.
std::span<const std::uint8_t> GltfDocument::BufferViewBytes(int view, const std::string& what) const {
    const auto& m = *model_;
    if (view < 0 || static_cast<size_t>(view) >= m.bufferViews.size()) Fail(what + ": no such bufferView");
    const auto& v = m.bufferViews[static_cast<size_t>(view)];
    const auto& buf = m.buffers[static_cast<size_t>(v.buffer)].data;
    return std::span<const std::uint8_t>(buf.data() + v.byteOffset, v.byteLength);
}

}  // namespace engine
