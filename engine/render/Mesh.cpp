/*
 * Holds a mesh as parallel per-vertex arrays, one triangle index list per sub-mesh, and named
 * blend shapes. Setters replace a whole array and call Changed(). They do not compare array
 * lengths with each other, so arrays can be set in any order and Validate checks the finished
 * mesh. Blend shapes are the exception: AddBlendShape measures its offsets against the vertices,
 * which must be set first. CreateCube and CreateQuad build ready meshes through the same setters.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>

namespace engine {

// Bounds follow the vertices automatically, but normals do not: call RecalculateNormals after
// moving vertices.
void Mesh::SetVertices(std::vector<glm::vec3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    Changed();
}
void Mesh::SetNormals(std::vector<glm::vec3> n) {
    normals_ = std::move(n);
    Changed();
}
void Mesh::SetUV(std::vector<glm::vec2> uv) {
    uv_ = std::move(uv);
    Changed();
}
void Mesh::SetColors(std::vector<glm::vec4> c) {
    colors_ = std::move(c);
    Changed();
}
void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
    boneWeights_ = std::move(w);
    Changed();
}
void Mesh::SetBindPoses(std::vector<glm::mat4> m) {
    bindPoses_ = std::move(m);
    Changed();
}

void Mesh::SetSubMeshCount(int count) {
    // At least one sub-mesh always remains. Shrinking drops the triangles of the removed ones, and
    // growing adds empty lists.
    subMeshes_.resize(static_cast<size_t>(std::max(count, 1)));
    Changed();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) throw std::invalid_argument("negative sub-mesh index");
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("a triangle list needs a multiple of three indices");
    // Setting sub-mesh 2 on a mesh that has one grows the list to three, leaving sub-mesh 1 empty.
    // Both argument checks come before this, so a throw leaves the mesh unchanged.
    if (subMesh >= SubMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    Changed();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::uint32_t> none;
    if (subMesh < 0 || subMesh >= SubMeshCount()) return none;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

int Mesh::TriangleCount() const {
    size_t n = 0;
    for (auto& s : subMeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

// Adds each triangle's face normal to its three corners, then normalises the sums. Corners that
// share a vertex index are smoothed together, while vertices duplicated at the same position keep
// a hard edge between them.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> n(vertices_.size(), glm::vec3(0.0f));
    for (auto& s : subMeshes_) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            auto a = s[i], b = s[i + 1], c = s[i + 2];
            // Triangles with an index past the vertices are skipped, as they would read and write
            // outside the arrays.
            if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
            // Clockwise front faces: this cross product points out of the front.
            glm::vec3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // The cross product's length is twice the triangle's area, so larger triangles pull
            // the shared normal more.
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    }
    for (auto& v : n) {
        float len = glm::length(v);
        // A vertex used by no triangle, or whose face normals cancel out, has no direction to
        // normalise; it gets straight up instead of a division by zero.
        v = len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box when the
    // mesh lies away from it.
    glm::vec3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::AddBlendShape(std::string name, std::vector<glm::vec3> deltaVertices,
                         std::vector<glm::vec3> deltaNormals) {
    if (deltaVertices.size() != vertices_.size())
        throw std::invalid_argument("blend shape \"" + name + "\" has " +
                                    std::to_string(deltaVertices.size()) + " offsets for " +
                                    std::to_string(vertices_.size()) + " vertices");
    // Normal offsets are optional: an empty list is accepted, otherwise there must be one per
    // vertex.
    if (!deltaNormals.empty() && deltaNormals.size() != vertices_.size())
        throw std::invalid_argument("blend shape \"" + name +
                                    "\" has a normal offset count that does not match");
    // Names must be unique because GetBlendShapeIndex returns the first match.
    if (GetBlendShapeIndex(name) >= 0)
        throw std::invalid_argument("blend shape \"" + name + "\" exists already");
    blendShapes_.push_back({std::move(name), std::move(deltaVertices), std::move(deltaNormals)});
    Changed();
}

const std::string& Mesh::GetBlendShapeName(int index) const {
    static const std::string none;
    auto* s = GetBlendShape(index);
    return s ? s->name : none;
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the vector, so do not keep it across AddBlendShape or ClearBlendShapes.
const BlendShape* Mesh::GetBlendShape(int index) const {
    if (index < 0 || index >= BlendShapeCount()) return nullptr;
    return &blendShapes_[static_cast<size_t>(index)];
}

void Mesh::ClearBlendShapes() {
    blendShapes_.clear();
    Changed();
}

// Returns a text for the first problem found, or "" when there is none. Empty optional arrays
// pass.
std::string Mesh::Validate() const {
    size_t n = vertices_.size();
    if (!normals_.empty() && normals_.size() != n) return "normal count does not match the vertex count";
    if (!uv_.empty() && uv_.size() != n) return "UV count does not match the vertex count";
    if (!colors_.empty() && colors_.size() != n) return "colour count does not match the vertex count";
    if (!boneWeights_.empty() && boneWeights_.size() != n)
        return "bone weight count does not match the vertex count";
    for (size_t s = 0; s < subMeshes_.size(); ++s)
        for (auto i : subMeshes_[s])
            if (i >= n)
                return "sub-mesh " + std::to_string(s) + " has index " + std::to_string(i) +
                       " past the vertices";
    // Only slots with a non-zero weight need a valid bone, so unused slots may hold any index.
    for (auto& w : boneWeights_)
        for (int k = 0; k < 4; ++k)
            if (w.weight[k] != 0.0f &&
                (w.boneIndex[k] < 0 || w.boneIndex[k] >= static_cast<int>(bindPoses_.size())))
                return "bone index " + std::to_string(w.boneIndex[k]) + " has no bind pose";
    return "";
}

// Uses four vertices per face, 24 in all, because each corner needs a different normal and UV on
// each of its three faces.
std::unique_ptr<Mesh> Mesh::CreateCube(float size) {
    struct Face {
        glm::vec3 n, u, w;  // normal, right and up as seen from outside
    };
    const Face faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                          {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    float h = size * 0.5f;
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    for (auto& f : faces) {
        auto base = static_cast<std::uint32_t>(v.size());
        glm::vec3 c = f.n * h, u = f.u * h, w = f.w * h;
        // Lower left, upper left, upper right, lower right, seen from outside. For the -z face at
        // size 1 it starts at (-0.5, -0.5, -0.5) and goes up, then right, which is the clockwise
        // order of a front face.
        v.insert(v.end(), {c - u - w, c - u + w, c + u + w, c + u - w});
        n.insert(n.end(), 4, f.n);
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // Splits the face along the diagonal from its first to its third corner; the second face
        // has base 4 and gets 4, 5, 6 and 4, 6, 7.
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto m = std::make_unique<Mesh>();
    m->SetName("Cube");
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(idx));
    return m;
}

// Lies in the xy plane, centred on the origin and facing -z, with the same corner order as a cube
// face. A width of 2 and height of 1 span x from -1 to 1 and y from -0.5 to 0.5.
std::unique_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
    float x = width * 0.5f, y = height * 0.5f;
    auto m = std::make_unique<Mesh>();
    m->SetName("Quad");
    m->SetVertices({{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}});
    m->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
    m->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

}  // namespace engine
