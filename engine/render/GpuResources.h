#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GlObjects.h"

namespace engine {
class Object;
class Mesh;
class Texture;
class RenderTexture;
class Shader;
class SkinnedMeshRenderer;
}  // namespace engine

namespace engine::render {

// A framebuffer with a colour texture and (optionally) a depth-stencil
// texture, both readable by shaders.
struct GpuTarget {
    GlFramebuffer fbo;
    GlTexture color;
    GlTexture depth;
    int width = 0;
    int height = 0;
    std::uint64_t version = 0;
};

struct GpuSubMesh {
    GLsizei count = 0;
    std::size_t offset = 0;  // bytes into the index buffer
};

struct GpuMesh {
    GlVertexArray vao;
    GlBuffer positions;   // position and normal, interleaved
    GlBuffer attributes;  // uv, colour, bone indices, bone weights
    GlBuffer indices;
    std::vector<GpuSubMesh> subMeshes;
    std::uint64_t version = 0;
    bool valid = false;
};

// A skinned renderer's own positions and normals with its blend shapes applied.
struct GpuMorph {
    GlVertexArray vao;
    GlBuffer positions;
    std::uint64_t meshVersion = 0;
    std::uint64_t weightsVersion = 0;
    std::vector<float> scratch;
};

// A linked program with its uniforms looked up.
struct GpuProgram {
    struct Uniform {
        GLint location = -1;
        GLenum type = 0;
        int propertyId = -1;
        int unit = -1;  // samplers
    };
    GlProgram program;
    bool ok = false;
    std::vector<Uniform> properties;                  // driven by material values
    std::vector<std::pair<GLint, int>> scaleOffsets;  // "<texture>_ST": location, texture property id
    GLint model = -1, normalMatrix = -1, view = -1, proj = -1, cameraPos = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1, bones = -1, screenParams = -1;
};

// GPU copies of engine assets, made on first use and refreshed when the
// asset's version changes; an entry goes when its asset is destroyed, and
// everything goes with this object (while the context is current).
class GpuResources {
public:
    static constexpr int kBoneUnit = 15;

    GpuResources();
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // nullptr when the mesh cannot be drawn (logged once per version).
    GpuMesh* GetMesh(const Mesh& mesh);
    // The morphed vertices of a skinned renderer (requires an up-to-date GpuMesh).
    GpuMorph* GetMorph(const SkinnedMeshRenderer& renderer, const Mesh& mesh, GpuMesh& gpuMesh);
    // A Texture or the colour of a RenderTexture; 0 for anything else.
    GLuint GetTexture(Object* texture);
    GpuTarget* GetTarget(RenderTexture& texture);
    bool HasTarget(const RenderTexture& texture) const;
    // Drops the GPU copy of a render texture now (made again on next use).
    void Forget(const RenderTexture& texture);
    // The program for a shader variant; nullptr when it does not build (logged once).
    GpuProgram* GetProgram(const Shader& shader, const std::vector<std::string>& defines,
                           bool outline = false);

    GLuint DefaultTexture(const std::string& name);
    // Uploads bone matrices and binds them to kBoneUnit.
    void BindBones(const std::vector<glm::mat4>& matrices);
    // A full-screen quad in clip space (for blits).
    GpuMesh& Quad() { return quad_; }

    // Makes `target` match the size, with or without depth.
    static void MakeTarget(GpuTarget& target, int width, int height, bool color, bool depth);

private:
    template <class T>
    T& Entry(std::unordered_map<std::uint64_t, T>& map, Object& owner);
    void Upload(GpuMesh& out, const Mesh& mesh);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuMorph> morphs_;
    struct GpuTexture {
        GlTexture texture;
        std::uint64_t version = 0;
        int filter = -1, wrap = -1;
    };
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::unordered_map<std::uint64_t, GpuTarget> targets_;
    std::unordered_map<std::string, GpuProgram> programs_;
    std::unordered_map<std::string, GlTexture> defaults_;
    GlBuffer boneBuffer_;
    GlTexture boneTexture_;
    GpuMesh quad_;
    std::unordered_map<std::uint64_t, std::uint64_t> reportedMeshes_;  // id -> version logged
};

}  // namespace engine::render
