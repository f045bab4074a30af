#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/render/Bounds.h"

namespace engine {

// Up to four bones that move one vertex, with weights that add up to one.
struct BoneWeight {
    glm::ivec4 boneIndex{0};
    glm::vec4 weight{0.0f};
};

// A morph target: offsets from the base mesh, one per vertex, reached at
// weight 100.
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltaVertices;
    std::vector<glm::vec3> deltaNormals;  // empty: normals do not change
};

// Triangles on the CPU: positions, normals, one UV set, colours, bone weights
// with bind poses, and blend shapes. Uploaded to the GPU when first drawn and
// again after a change. Index lists are checked when drawn: a mesh whose
// indices, bone indices or array sizes do not fit is not drawn (and says so
// once in the log) instead of reading past its buffers.
//
// Front faces wind clockwise as seen by the camera (the engine's left-handed
// convention).
class Mesh : public Object {
public:
    Mesh() = default;

    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    const std::vector<glm::vec2>& UV() const { return uv_; }
    const std::vector<glm::vec4>& Colors() const { return colors_; }
    const std::vector<BoneWeight>& BoneWeights() const { return boneWeights_; }
    const std::vector<glm::mat4>& BindPoses() const { return bindPoses_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::vector<glm::vec3> v);
    void SetNormals(std::vector<glm::vec3> n);
    void SetUV(std::vector<glm::vec2> uv);
    void SetColors(std::vector<glm::vec4> c);
    void SetBoneWeights(std::vector<BoneWeight> w);
    void SetBindPoses(std::vector<glm::mat4> m);

    // Triangle lists, one per sub-mesh (a renderer's material i draws sub-mesh i).
    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    const std::vector<std::uint32_t>& GetTriangles(int subMesh = 0) const;
    int TriangleCount() const;

    // Smooth normals from the triangles (faces' normals summed per vertex).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }

    int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    // Throws std::invalid_argument when the sizes do not match the vertices
    // or the name is taken.
    void AddBlendShape(std::string name, std::vector<glm::vec3> deltaVertices,
                       std::vector<glm::vec3> deltaNormals = {});
    // "" for an index out of range.
    const std::string& GetBlendShapeName(int index) const;
    // -1 when the mesh has no shape of that name.
    int GetBlendShapeIndex(std::string_view name) const;
    const BlendShape* GetBlendShape(int index) const;
    void ClearBlendShapes();

    // Why the mesh cannot be drawn, or "" when it can.
    std::string Validate() const;

    // Bumped by every change; the GPU copy is refreshed when it differs.
    std::uint64_t Version() const { return version_; }

    // A cube of `size` centred on the origin, 24 vertices with face normals and UVs.
    static std::unique_ptr<Mesh> CreateCube(float size = 1.0f);
    // A quad in the XY plane facing -z (towards a camera at the origin looking +z).
    static std::unique_ptr<Mesh> CreateQuad(float width = 1.0f, float height = 1.0f);

private:
    void Changed() { ++version_; }

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec4> colors_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<glm::mat4> bindPoses_;
    std::vector<std::vector<std::uint32_t>> subMeshes_{1};
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
