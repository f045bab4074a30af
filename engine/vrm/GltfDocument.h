#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/vrm/VrmImportError.h"

namespace tinygltf {
class Model;
}

namespace engine {

// Bounds every read of a file from outside.
struct GltfLimits {
    std::uint64_t maxFileBytes = 512ull << 20;
    std::uint32_t maxNodes = 65535;
    std::uint32_t maxElementsPerAccessor = 16u << 20;
    std::uint64_t maxDecodedBytes = 1ull << 30;  // all accessor reads of one import together
};

// A parsed glTF 2.0 document (GLB or JSON) whose buffers, buffer views and
// accessors have been checked: every read below stays inside its buffer or
// throws VrmImportError. Extension objects are available as JSON.
class GltfDocument {
public:
    static std::unique_ptr<GltfDocument> Parse(std::span<const std::uint8_t> bytes,
                                               const GltfLimits& limits = {});
    ~GltfDocument();

    const tinygltf::Model& Model() const { return *model_; }
    // The root JSON ("extensions", "extensionsUsed", ...).
    const nlohmann::json& Json() const { return json_; }
    // An object's extension by name (null when absent): kind is "nodes", "materials", ...
    const nlohmann::json& Extension(const char* kind, int index, const char* name) const;
    const nlohmann::json& RootExtension(const char* name) const;
    const nlohmann::json& Extras(const char* kind, int index) const;

    // Accessor reads. Each checks the accessor's type and component type and
    // gives `components` values per element, normalised integers as floats.
    std::vector<float> ReadFloats(int accessor, int components, const std::string& what);
    std::vector<std::uint32_t> ReadUInts(int accessor, int components, const std::string& what);
    int AccessorCount(int accessor, const std::string& what) const;
    // Each node's parent (-1 for roots); children and cycles were checked.
    const std::vector<int>& NodeParents() const { return parents_; }
    // The bytes of a buffer view (images).
    std::span<const std::uint8_t> BufferViewBytes(int view, const std::string& what) const;

private:
    GltfDocument();
    void CheckStructure(const GltfLimits& limits);
    void CheckAccessor(int index) const;
    std::span<const std::uint8_t> ElementBytes(int accessor, std::uint64_t& stride, std::uint64_t& count,
                                               std::uint64_t& elementSize) const;
    void Account(std::uint64_t bytes, const std::string& what);

    std::unique_ptr<tinygltf::Model> model_;
    nlohmann::json json_;
    GltfLimits limits_;
    std::uint64_t decoded_ = 0;
    std::vector<int> parents_;
};

}  // namespace engine
