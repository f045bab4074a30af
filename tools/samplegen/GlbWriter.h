#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace samplegen {

// Builds a binary glTF (GLB) file: one buffer, one buffer view per accessor,
// JSON in insertion order, so the same calls give the same bytes.
class GlbWriter {
public:
    GlbWriter();

    nlohmann::ordered_json& Json() { return json_; }
    int AddBufferView(const void* data, size_t bytes, int target = 0);
    int AddFloatAccessor(const std::vector<float>& values, int components, const char* type, bool minMax,
                         int target = 0);
    int AddVec3(const std::vector<glm::vec3>& v, bool minMax, int target = 34962);
    int AddVec2(const std::vector<glm::vec2>& v, int target = 34962);
    int AddVec4(const std::vector<glm::vec4>& v, int target = 34962);
    int AddQuats(const std::vector<glm::vec4>& xyzw);
    int AddScalars(const std::vector<float>& v, bool minMax);
    int AddMat4(const std::vector<glm::mat4>& m);
    int AddIndices(const std::vector<std::uint32_t>& indices);
    int AddJoints(const std::vector<glm::u16vec4>& joints);
    int AddImage(const std::vector<std::uint8_t>& png, const std::string& name);
    // Appends to a top-level array and returns the index.
    int Push(const char* array, nlohmann::ordered_json value);

    std::vector<std::uint8_t> Finish();

private:
    nlohmann::ordered_json json_;
    std::vector<std::uint8_t> bin_;
};

}  // namespace samplegen
