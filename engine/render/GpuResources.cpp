/*
 * Keeps the GL side of engine objects: buffers for meshes, textures, framebuffers for render
 * textures and linked shader variants. The getters compare the version stored in an entry with the
 * object's own and upload again when they differ, so callers ask on each use and do not track
 * changes. Entries for engine objects are keyed by instance id through Entry, which also drops
 * them when the object is destroyed; programs are keyed by name and keywords instead. Positions
 * and normals have a buffer apart from the other vertex data, which lets GetMorph replace them per
 * renderer and share the rest with the mesh. All of it needs the GL context current.
 */
#include "engine/render/GpuResources.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Texture.h"

namespace engine::render {
namespace {

// Per-vertex data besides position and normal.
struct Attributes {
    glm::vec2 uv;
    glm::vec4 color;
    std::uint16_t bone[4];
    glm::vec4 weight;
};
// BindLayout takes its stride and offsets from this struct: uv at 0, color at 8, bone at 24,
// weight at 32. The assert catches padding that would only waste or shift vertex data.
static_assert(sizeof(Attributes) == 48);

// Three floats of position, then three of normal: 24 bytes a vertex, the layout FillPositions
// writes.
constexpr GLsizei kPositionStride = sizeof(float) * 6;

// Records the vertex format in the array object. Each glVertexAttribPointer call captures the
// buffer bound to GL_ARRAY_BUFFER at that moment, so positions must be bound for attributes 0 and
// 1, and the attribute buffer for 2 to 5. These locations have to match the inputs of the vertex
// shaders.
void BindLayout(GLuint vao, GLuint positions, GLuint attributes, GLuint indices) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, positions);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kPositionStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kPositionStride,
                          reinterpret_cast<void*>(sizeof(float) * 3));
    glBindBuffer(GL_ARRAY_BUFFER, attributes);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Attributes),
                          reinterpret_cast<void*>(offsetof(Attributes, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Attributes),
                          reinterpret_cast<void*>(offsetof(Attributes, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribIPointer(4, 4, GL_UNSIGNED_SHORT, sizeof(Attributes),
                           reinterpret_cast<void*>(offsetof(Attributes, bone)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Attributes),
                          reinterpret_cast<void*>(offsetof(Attributes, weight)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    // The index buffer binding belongs to the vertex array, so the array is unbound while that
    // buffer is still bound. GL_ARRAY_BUFFER is not part of it and can be cleared afterwards.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Interleaves six floats a vertex, so vertex 2 starts at float 12. Vertices beyond the end of the
// normals get one pointing up, which keeps the buffer as long as the positions.
void FillPositions(std::vector<float>& out, const std::vector<glm::vec3>& p,
                   const std::vector<glm::vec3>& n) {
    out.resize(p.size() * 6);
    for (size_t i = 0; i < p.size(); ++i) {
        glm::vec3 nn = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
        float* d = &out[i * 6];
        d[0] = p[i].x, d[1] = p[i].y, d[2] = p[i].z, d[3] = nn.x, d[4] = nn.y, d[5] = nn.z;
    }
}

// Returns a shader the caller must delete, or 0 with the compiler's message in log. The log is
// left alone on success, and a message longer than the buffer is cut.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& log) {
    GLuint s = glCreateShader(stage);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof buf, &n, buf);
        log.assign(buf, static_cast<size_t>(n));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GpuResources::GpuResources() {
    // 1x1 defaults for textures a material leaves unset.
    const struct {
        const char* name;
        std::uint8_t rgba[4];
    } defaults[] = {{"white", {255, 255, 255, 255}},
                    {"black", {0, 0, 0, 255}},
                    {"gray", {128, 128, 128, 255}},
                    {"bump", {128, 128, 255, 255}},
                    {"clear", {0, 0, 0, 0}}};
    for (auto& d : defaults) {
        GlTexture t = MakeTexture();
        glBindTexture(GL_TEXTURE_2D, t.Get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, d.rgba);
        // Without mipmaps the default minifying filter would make the texture incomplete, so a
        // filter that reads level 0 alone is set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        defaults_.emplace(d.name, std::move(t));
    }
    glBindTexture(GL_TEXTURE_2D, 0);

    boneBuffer_ = MakeBuffer();
    glBindBuffer(GL_TEXTURE_BUFFER, boneBuffer_.Get());
    // One identity matrix, so bone 0 is readable before the first BindBones.
    glm::mat4 identity(1.0f);
    glBufferData(GL_TEXTURE_BUFFER, sizeof identity, &identity, GL_STREAM_DRAW);
    boneTexture_ = MakeTexture();
    glBindTexture(GL_TEXTURE_BUFFER, boneTexture_.Get());
    // The texture refers to the buffer object, not to its present storage, so BindBones can give
    // the buffer new data of another size without attaching it again. A matrix takes four RGBA32F
    // texels, hence bone 3 starts at texel 12.
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, boneBuffer_.Get());
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);

    // The blit quad: clip space, uv 0..1, clockwise as the other meshes.
    Mesh quad;
    quad.SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    quad.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad.SetTriangles({0, 1, 2, 0, 2, 3});
    // Uploaded directly instead of through GetMesh: the mesh is a local, and its cache entry would
    // vanish with it. quad_ keeps the GL copy.
    Upload(quad_, quad);
}

// Objects can outlive this cache, and their destroy listeners still refer to its maps. The flag
// turns those listeners into no-ops before the members are destroyed.
GpuResources::~GpuResources() {
    *alive_ = false;
}

template <class T>
T& GpuResources::Entry(std::unordered_map<std::uint64_t, T>& map, Object& owner) {
    // Finds or makes the owner's entry. The listener is added only when the entry is made, so code
    // that frees GL data early should empty the entry rather than erase it, or a second listener
    // would follow. The map is captured by reference and must be a member of this class.
    // References to entries survive rehashing and last until the owner is destroyed.
    auto id = owner.InstanceId();
    auto it = map.find(id);
    if (it != map.end()) return it->second;
    auto& entry = map[id];
    std::weak_ptr<bool> alive = alive_;
    owner.AddDestroyListener([alive, &map, id] {
        if (auto a = alive.lock(); a && *a) map.erase(id);
    });
    return entry;
}

void GpuResources::Upload(GpuMesh& out, const Mesh& mesh) {
    out.version = mesh.Version();
    // Stays false until the buffers are filled.
    out.valid = false;
    out.subMeshes.clear();
    // GL names are made once. Later uploads give the same buffers new storage, so the layout
    // recorded here keeps holding.
    if (!out.vao) {
        out.vao = MakeVertexArray();
        out.positions = MakeBuffer();
        out.attributes = MakeBuffer();
        out.indices = MakeBuffer();
        BindLayout(out.vao.Get(), out.positions.Get(), out.attributes.Get(), out.indices.Get());
    }
    size_t n = mesh.Vertices().size();
    std::vector<float> pos;
    FillPositions(pos, mesh.Vertices(), mesh.Normals());
    std::vector<Attributes> attr(n);
    const auto& uv = mesh.UV();
    const auto& col = mesh.Colors();
    const auto& bw = mesh.BoneWeights();
    for (size_t i = 0; i < n; ++i) {
        Attributes& a = attr[i];
        a.uv = i < uv.size() ? uv[i] : glm::vec2(0.0f);
        a.color = i < col.size() ? col[i] : glm::vec4(1.0f);
        for (int k = 0; k < 4; ++k) {
            // A zero weight's index is never read for its value: keep it in range.
            bool used = i < bw.size() && bw[i].weight[k] != 0.0f;
            // Weights {0.7, 0.3, 0, 0} with indices {5, 9, -1, -1} are stored as bones {5, 9, 0,
            // 0}. A mesh without bone weights gets zeros throughout.
            a.bone[k] = used ? static_cast<std::uint16_t>(bw[i].boneIndex[k]) : 0;
            a.weight[k] = used ? bw[i].weight[k] : 0.0f;
        }
    }
    std::vector<std::uint32_t> idx;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        // The second value is a byte offset into the shared index buffer, taken before this
        // submesh is appended: after a first submesh of 6 indices the next starts at 24.
        out.subMeshes.push_back({static_cast<GLsizei>(t.size()), idx.size() * sizeof(std::uint32_t)});
        idx.insert(idx.end(), t.begin(), t.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, out.positions.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pos.size() * sizeof(float)), pos.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, out.attributes.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(attr.size() * sizeof(Attributes)), attr.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Binding an index buffer changes whichever vertex array is bound, so none may be bound here.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    out.valid = true;
}

// Uploads when the version has changed and returns nullptr for a mesh that fails validation. The
// cast is there because Entry registers a destroy listener on the mesh.
GpuMesh* GpuResources::GetMesh(const Mesh& mesh) {
    auto& entry = Entry(meshes_, const_cast<Mesh&>(mesh));
    if (entry.version != mesh.Version()) {
        std::string why = mesh.Validate();
        if (!why.empty()) {
            // Recording the rejected version keeps Validate from running again on each call; the
            // next change of the mesh gives it another try.
            entry.version = mesh.Version();
            entry.valid = false;
            auto& reported = reportedMeshes_[mesh.InstanceId()];
            if (reported != mesh.Version()) {
                reported = mesh.Version();
                Log::Error("mesh \"{}\" is not drawn: {}", mesh.Name(), why);
            }
        } else {
            Upload(entry, mesh);
        }
    }
    return entry.valid ? &entry : nullptr;
}

// Gives a renderer its own blended positions and normals, so renderers sharing a mesh can hold
// different blend weights. gpuMesh must be the uploaded entry of the same mesh, as its attribute
// and index buffers are used here directly.
GpuMorph* GpuResources::GetMorph(const SkinnedMeshRenderer& renderer, const Mesh& mesh, GpuMesh& gpuMesh) {
    (void)mesh;  // its version is gpuMesh's: a new mesh version re-binds and refreshes below
    auto& m = Entry(morphs_, const_cast<SkinnedMeshRenderer&>(renderer));
    if (!m.vao) {
        m.vao = MakeVertexArray();
        m.positions = MakeBuffer();
        BindLayout(m.vao.Get(), m.positions.Get(), gpuMesh.attributes.Get(), gpuMesh.indices.Get());
        m.meshVersion = gpuMesh.version;
    }
    if (m.meshVersion != gpuMesh.version) {
        // The mesh's buffers were made again: point the layout at the new ones.
        BindLayout(m.vao.Get(), m.positions.Get(), gpuMesh.attributes.Get(), gpuMesh.indices.Get());
        m.meshVersion = gpuMesh.version;
        // Forgets the weights last applied, so the blend shapes are worked out again from the
        // changed mesh even if the renderer's weights stayed the same.
        m.weightsVersion = 0;
    }
    if (m.weightsVersion != renderer.WeightsVersion()) {
        m.weightsVersion = renderer.WeightsVersion();
        std::vector<glm::vec3> p, n;
        renderer.ApplyBlendShapes(p, n);
        // The scratch vector lives in the entry, so animating weights each frame reuses its
        // memory.
        FillPositions(m.scratch, p, n);
        glBindBuffer(GL_ARRAY_BUFFER, m.positions.Get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.scratch.size() * sizeof(float)),
                     m.scratch.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    return &m;
}

// Builds new attachments for the given size; the old textures are deleted as the new ones are
// assigned. Contents start undefined, and framebuffer 0 is left bound, so a caller in the middle
// of drawing must bind its target again.
void GpuResources::MakeTarget(GpuTarget& t, int width, int height, bool color, bool depth) {
    t.width = width;
    t.height = height;
    if (!t.fbo) t.fbo = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.Get());
    if (color) {
        t.color = MakeTexture();
        glBindTexture(GL_TEXTURE_2D, t.color.Get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color.Get(), 0);
    } else {
        t.color.Reset();
        // With no colour attachment, the default draw and read buffers would name a missing one
        // and could make the framebuffer incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    if (depth) {
        t.depth = MakeTexture();
        glBindTexture(GL_TEXTURE_2D, t.depth.Get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, t.depth.Get(), 0);
    } else {
        t.depth.Reset();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render target {}x{} is incomplete (0x{:x})", width, height, status);
}

GpuTarget* GpuResources::GetTarget(RenderTexture& rt) {
    auto& t = Entry(targets_, rt);
    // The fbo test catches an entry emptied by Forget, whatever its version says.
    if (t.version != rt.Version() || !t.fbo) {
        t.version = rt.Version();
        bool color = rt.Format() == RenderTextureFormat::ARGB32;
        // Formats other than ARGB32 get a depth texture even at depth 0, since the framebuffer
        // would otherwise have no attachment. ARGB32 with depth 0 has colour alone.
        MakeTarget(t, rt.Width(), rt.Height(), color, rt.Depth() > 0 || !color);
    }
    return &t;
}

bool GpuResources::HasTarget(const RenderTexture& texture) const {
    // Looks without creating, unlike GetTarget. A forgotten target counts as absent.
    auto it = targets_.find(texture.InstanceId());
    return it != targets_.end() && it->second.fbo;
}

void GpuResources::Forget(const RenderTexture& texture) {
    auto it = targets_.find(texture.InstanceId());
    // Overwriting the entry deletes its GL objects but keeps the key, so the destroy listener is
    // not registered twice. The next GetTarget builds the target again.
    if (it != targets_.end()) it->second = GpuTarget{};
}

// Returns 0 for null and for objects that are neither kind of texture. On the Texture path it
// binds on the active unit and leaves that unit's 2D binding at 0, so callers should bind the
// returned name afterwards.
GLuint GpuResources::GetTexture(Object* object) {
    if (!object) return 0;
    if (auto* rt = dynamic_cast<RenderTexture*>(object)) {
        GpuTarget* t = GetTarget(*rt);
        // A target without colour is sampled through its depth.
        return t->color ? t->color.Get() : t->depth.Get();
    }
    auto* tex = dynamic_cast<Texture*>(object);
    if (!tex) return 0;
    auto& e = Entry(textures_, *tex);
    if (!e.texture || e.version != tex->Version()) {
        if (!e.texture) e.texture = MakeTexture();
        glBindTexture(GL_TEXTURE_2D, e.texture.Get());
        int w = tex->Width(), h = tex->Height(), bpp = tex->BytesPerPixel();
        auto px = tex->Pixels();
        // Texture rows run top down; GL's first row is v = 0, the bottom.
        std::vector<std::uint8_t> flipped(px.size());
        // Rows are packed without padding: 5 RGB pixels take 15 bytes, which is why the unpack
        // alignment is set to 1 for the upload. In an image 4 rows high, row 0 is copied to row 3.
        size_t row = static_cast<size_t>(w) * static_cast<size_t>(bpp);
        for (int y = 0; y < h; ++y)
            std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * row], &px[static_cast<size_t>(y) * row],
                        row);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GLenum fmt = bpp == 4 ? GL_RGBA : GL_RGB;
        glTexImage2D(GL_TEXTURE_2D, 0, bpp == 4 ? GL_RGBA8 : GL_RGB8, w, h, 0, fmt, GL_UNSIGNED_BYTE,
                     flipped.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        e.version = tex->Version();
        // Marks filter and wrap as unset, so both are applied below after an upload.
        e.filter = e.wrap = -1;
        tex->MarkUploaded();
    } else {
        // The parameter calls below act on the bound texture, so it is needed even when the pixels
        // are current.
        glBindTexture(GL_TEXTURE_2D, e.texture.Get());
    }
    int filter = static_cast<int>(tex->GetFilterMode()), wrap = static_cast<int>(tex->GetWrapMode());
    if (filter != e.filter) {
        GLint f = tex->GetFilterMode() == Texture::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        e.filter = filter;
    }
    if (wrap != e.wrap) {
        GLint m = tex->GetWrapMode() == Texture::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, m);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, m);
        e.wrap = wrap;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return e.texture.Get();
}

GLuint GpuResources::DefaultTexture(const std::string& name) {
    auto it = defaults_.find(name);
    // Unknown names fall back to white, which the constructor always makes.
    return it != defaults_.end() ? it->second.Get() : defaults_.at("white").Get();
}

// Replaces the whole matrix list, 64 bytes each, for the draws that follow. New storage leaves
// draws already issued with the old matrices. Unit 0 is made active again because other code binds
// there by default.
void GpuResources::BindBones(const std::vector<glm::mat4>& matrices) {
    glBindBuffer(GL_TEXTURE_BUFFER, boneBuffer_.Get());
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(matrices.size() * sizeof(glm::mat4)),
                 matrices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0 + kBoneUnit);
    glBindTexture(GL_TEXTURE_BUFFER, boneTexture_.Get());
    glActiveTexture(GL_TEXTURE0);
}

// Returns the linked program for a shader, keyword set and pass, compiling it on first use, or
// nullptr if that failed.
GpuProgram* GpuResources::GetProgram(const Shader& shader, const std::vector<std::string>& requested,
                                     bool outline) {
    // Keywords become #defines: only identifiers pass, so a keyword can
    // never change the program's text; sorted, so one variant is one key.
    std::vector<std::string> defines;
    for (const auto& d : requested) {
        // Drops names such as "2X" or "A B" without a message; the variant is then built without
        // them.
        bool ok = !d.empty() && d.size() <= 64 && !std::isdigit(static_cast<unsigned char>(d[0]));
        for (char c : d) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        if (ok) defines.push_back(d);
    }
    std::sort(defines.begin(), defines.end());
    defines.erase(std::unique(defines.begin(), defines.end()), defines.end());
    // For a shader named Toon, the requests {FOG, A, FOG} and {A, FOG} both give "Toon|A|FOG", and
    // the outline pass gives "Toon#outline|A|FOG".
    std::string key = shader.Name() + (outline ? "#outline" : "");
    for (auto& d : defines) key += "|" + d;
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.ok ? &it->second : nullptr;
    // The entry is stored before compiling, and ok is set at the very end. A failed variant is
    // therefore found by the lookup above next time and is neither compiled nor logged again.
    GpuProgram& p = programs_[key];
    // GLSL wants #version ahead of everything else, so the shader sources must not carry their
    // own.
    std::string head = "#version 330 core\n";
    for (auto& d : defines) head += "#define " + d + " 1\n";
    std::string log;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, head + shader.VertexSource(), log);
    GLuint fs =
        vs ? CompileStage(GL_FRAGMENT_SHADER,
                          head + (outline ? shader.OutlineFragmentSource() : shader.FragmentSource()), log)
           : 0;
    if (!vs || !fs) {
        // The fragment stage is skipped when the vertex stage fails, so the vertex shader is the
        // one that can be left over here.
        if (vs) glDeleteShader(vs);
        Log::Error("shader \"{}\" ({}) does not compile: {}", shader.Name(), key, log);
        return nullptr;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // Handed over before the link check, so the name has an owner on the failure path too.
    p.program.Reset(prog);
    GLint linked = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &linked);
    if (!linked) {
        char buf[4096];
        GLsizei n = 0;
        glGetProgramInfoLog(prog, sizeof buf, &n, buf);
        Log::Error("shader \"{}\" ({}) does not link: {}", shader.Name(), key,
                   std::string(buf, static_cast<size_t>(n)));
        return nullptr;
    }
    // glUniform1i writes to the program in use. Sampler units are program state, so setting them
    // once here is enough.
    glUseProgram(prog);
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        std::string n(name, static_cast<size_t>(len));
        GLint loc = glGetUniformLocation(prog, n.c_str());
        // Members of uniform blocks and built-in uniforms are listed as active but have no
        // location.
        if (loc < 0) continue;
        if (n == "u_Model")
            p.model = loc;
        else if (n == "u_NormalMatrix")
            p.normalMatrix = loc;
        else if (n == "u_View")
            p.view = loc;
        else if (n == "u_Proj")
            p.proj = loc;
        else if (n == "u_CameraPos")
            p.cameraPos = loc;
        else if (n == "u_LightDir")
            p.lightDir = loc;
        else if (n == "u_LightColor")
            p.lightColor = loc;
        else if (n == "u_Ambient")
            p.ambient = loc;
        else if (n == "u_ScreenParams")
            p.screenParams = loc;
        else if (n == "u_Bones") {
            p.bones = loc;
            glUniform1i(loc, kBoneUnit);
        } else if (n.size() > 3 && n.compare(n.size() - 3, 3, "_ST") == 0) {
            // "_MainTex_ST" is filed under the id of "_MainTex", tying the scale and offset to the
            // texture property they belong to.
            p.scaleOffsets.emplace_back(loc, Shader::PropertyToID(n.substr(0, n.size() - 3)));
        } else {
            GpuProgram::Uniform u{loc, type, Shader::PropertyToID(n), -1};
            if (type == GL_SAMPLER_2D) {
                // Units count up from 0 in the order GL lists the samplers. They must not reach
                // kBoneUnit in a skinned shader, as samplers of different types cannot share a
                // unit. Other uniforms keep -1.
                u.unit = unit++;
                glUniform1i(loc, u.unit);
            }
            p.properties.push_back(u);
        }
    }
    glUseProgram(0);
    p.ok = true;
    return &p;
}

}  // namespace engine::render
