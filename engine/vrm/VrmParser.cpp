/*
 * Reads the bytes of a VRM model, a glTF container with VRM extensions, into a VrmModelData whose
 * geometry is in the engine's frame. VrmParser::Parse lets GltfDocument open the container, then a
 * single Parser run fills the output: the glTF core first, then the 1.0 or 0.x extension data, and
 * last the humanoid check. The steps share the output vectors, and later ones check their indices
 * against what earlier ones stored, so their order matters. Bad input ends the import through
 * Fail, which the code after each call relies on not to return, and Parse turns other standard
 * exceptions into VrmImportError.
 */
#include "engine/vrm/VrmParser.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Log.h"
#include "engine/vrm/GltfInclude.h"
#include "engine/vrm/VrmJson.h"

namespace engine {
namespace {
using json = nlohmann::json;
using vrmjson::Fail;

// ---- Frame conversion: mirror one axis (0 = x for VRM 1.0, 2 = z for 0.x).
struct Mirror {
    // Used as an index into vectors and matrix columns, so it must be 0, 1 or 2. Points, rotations
    // and matrices of one model have to share the same axis, or skinning and hierarchy no longer
    // agree.
    int axis = 0;
    // Works for positions, normals, offsets and deltas alike, because a mirror through the origin
    // has no translation. With axis 0, (1, 2, 3) becomes (-1, 2, 3).
    glm::vec3 P(glm::vec3 v) const {
        v[axis] = -v[axis];
        return v;
    }
    // A mirror keeps the turn about its own axis and reverses the turns about the other two. With
    // axis 0, a quarter turn about y, (w 0.707, y 0.707), comes out with y -0.707, while a turn
    // about x is unchanged.
    glm::quat Q(const glm::quat& q) const {
        glm::quat r = q;
        if (axis != 0) r.x = -r.x;
        if (axis != 1) r.y = -r.y;
        if (axis != 2) r.z = -r.z;
        return r;
    }
    // The mirror matrix is its own inverse, so putting it on both sides gives the same transform
    // expressed between mirrored spaces: M(m) * P(v) equals P(m * v). With axis 0, a translation
    // by (1, 2, 3) becomes one by (-1, 2, 3), while a scale on x keeps its sign because the two
    // factors cancel.
    glm::mat4 M(const glm::mat4& m) const {
        glm::mat4 s(1.0f);
        s[axis][axis] = -1;
        return s * m * s;
    }
};

// Does one import. It keeps references to the document and the output, so both must outlive it,
// and since most steps append to the output, Run is meant for a fresh VrmModelData. When a step
// fails, the output is left half filled.
class Parser {
public:
    Parser(GltfDocument& doc, VrmModelData& out) : doc_(doc), m_(doc.Model()), out_(out) {}

    // Picks the format version, then runs the readers in dependency order. The mirror axis has to
    // be set before ReadNodes, the first step that converts geometry.
    void Run() {
        const json& v1 = doc_.RootExtension("VRMC_vrm");
        const json& v0 = doc_.RootExtension("VRM");
        // A model that carries both extensions is read as 1.0, and its 0.x data is then not looked
        // at.
        if (v1.is_object()) {
            vrm0_ = false;
            out_.specVersion = "1.0";
            mirror_.axis = 0;
        } else if (v0.is_object()) {
            vrm0_ = true;
            out_.specVersion = "0.x";
            mirror_.axis = 2;
        } else {
            Fail("not a VRM model: neither the VRMC_vrm nor the VRM extension is present");
        }
        // Textures come before materials because TexRef checks against them, and materials before
        // meshes because primitives refer to them. Nodes come first, since skins and the extension
        // data refer to nodes by index.
        ReadNodes();
        ReadImagesAndTextures();
        ReadMaterials();
        ReadMeshes();
        ReadSkins();
        // Needs nodes, meshes and skins together, so it cannot be folded into any of the readers
        // above.
        CheckNodeMeshes();
        if (vrm0_) {
            ReadVrm0(v0);
        } else {
            ReadVrm1(v1);
            // In 1.0, spring bones and constraints are glTF extensions of their own, beside
            // VRMC_vrm. The 0.x springs sit inside the VRM extension and are read by ReadVrm0.
            ReadSpringBone1(doc_.RootExtension("VRMC_springBone"));
            ReadConstraints();
        }
        // Runs last because either version's reader fills humanBones, and the check also needs the
        // finished parent links.
        CheckHumanoid();
    }

private:
    // Reads a node index and checks it against the nodes already stored. A missing key gives -1
    // when the reference is optional, but an index that is present has to exist even then.
    int NodeRef(const json& j, const char* key, const std::string& what, bool required = true) {
        if (!j.is_object() || !j.contains(key)) {
            if (required) Fail(what + ": \"" + key + "\" is missing");
            return -1;
        }
        int n = vrmjson::Index(j, key, what);
        if (n < 0 || static_cast<size_t>(n) >= out_.nodes.size())
            Fail(what + ": node " + std::to_string(n) + " does not exist (the model has " +
                 std::to_string(out_.nodes.size()) + ")");
        return n;
    }

    // ---- glTF core

    void ReadNodes() {
        // All slots exist before the first node is read, because a node may list a child with a
        // higher index and writes that child's parent straight away.
        out_.nodes.resize(m_.nodes.size());
        std::set<std::string> names;
        for (size_t i = 0; i < m_.nodes.size(); ++i) {
            const auto& n = m_.nodes[i];
            auto& o = out_.nodes[i];
            std::string where = "node " + std::to_string(i);
            // An unnamed node 3 becomes "node_3". Slashes are replaced before the duplicate test,
            // so "a/b" and "a_b" count as the same name; the later of the two gets its index
            // appended, as in "a_b_7" for node 7.
            std::string name = n.name.empty() ? "node_" + std::to_string(i) : n.name;
            std::replace(name.begin(), name.end(), '/', '_');
            if (names.count(name)) name += "_" + std::to_string(i);
            names.insert(name);
            o.name = name;
            // glTF stores matrices by column, as glm does, so element 13 goes to column 3, row 1,
            // the y translation. The node keeps only translation, rotation and scale; the skew and
            // perspective that decompose returns are dropped.
            if (n.matrix.size() == 16) {
                glm::mat4 mat;
                for (int c = 0; c < 16; ++c)
                    mat[c / 4][c % 4] = static_cast<float>(n.matrix[static_cast<size_t>(c)]);
                glm::vec3 skew;
                glm::vec4 persp;
                glm::quat rot;
                if (!glm::decompose(mat, o.scale, rot, o.translation, skew, persp))
                    Fail(where + ": matrix cannot be decomposed");
                o.rotation = glm::normalize(rot);
            } else {
                // A part that is absent keeps the identity value VrmNode starts with. glTF lists a
                // quaternion as x, y, z, w, while the glm constructor takes w first, hence the
                // order 3, 0, 1, 2.
                if (n.translation.size() == 3)
                    o.translation = glm::vec3(n.translation[0], n.translation[1], n.translation[2]);
                if (n.rotation.size() == 4)
                    o.rotation =
                        glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                  static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
                if (n.scale.size() == 3) o.scale = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
            }
            // The length is tested before normalising, because a zero or non-finite quaternion
            // describes no rotation. One that is merely not of unit length is accepted: (0, 0, 0,
            // 2) has length 2 and becomes the identity.
            float ql = glm::length(glm::vec4(o.rotation.x, o.rotation.y, o.rotation.z, o.rotation.w));
            if (!std::isfinite(ql) || ql < 1e-6f) Fail(where + ": rotation is not a valid quaternion");
            o.rotation = glm::normalize(o.rotation);
            // A NaN or infinity here would spread through the world transforms of the whole
            // subtree, so it is stopped at the node that holds it.
            for (int c = 0; c < 3; ++c)
                if (!std::isfinite(o.translation[c]) || !std::isfinite(o.scale[c]))
                    Fail(where + ": non-finite transform");
            // Scale needs no conversion. Mirroring on both sides leaves a scale along the axes as
            // it is, so only translation and rotation change.
            o.translation = mirror_.P(o.translation);
            o.rotation = mirror_.Q(o.rotation);
            // Meshes and skins have not been converted yet, so the bounds come from the source
            // model. The indices stay valid because ReadMeshes and ReadSkins store one entry per
            // source entry. A negative value means none and passes through.
            if (n.mesh >= 0 && static_cast<size_t>(n.mesh) >= m_.meshes.size())
                Fail(where + ": mesh does not exist");
            if (n.skin >= 0 && static_cast<size_t>(n.skin) >= m_.skins.size())
                Fail(where + ": skin does not exist");
            o.mesh = n.mesh;
            o.skin = n.skin;
            // Parent links are derived from the child lists. A parent of -1 means no list has
            // claimed the child so far, so a second claim is noticed whichever of the two parents
            // is read first, and so is a child listed twice by the same parent.
            for (int c : n.children) {
                if (c < 0 || static_cast<size_t>(c) >= m_.nodes.size())
                    Fail(where + ": child " + std::to_string(c) + " does not exist");
                if (static_cast<size_t>(c) == i) Fail(where + ": is its own child (cyclic hierarchy)");
                auto& child = out_.nodes[static_cast<size_t>(c)];
                if (child.parent >= 0 && child.parent != static_cast<int>(i))
                    Fail("node " + std::to_string(c) + " has two parents");
                if (child.parent == static_cast<int>(i))
                    Fail(where + ": lists child " + std::to_string(c) + " twice");
                child.parent = static_cast<int>(i);
                o.children.push_back(c);
            }
        }
        // Every node must be reached from a root; what isn't lies on a cycle.
        std::vector<char> seen(out_.nodes.size(), 0);
        std::vector<int> stack;
        // The walk starts from the parentless nodes and cannot loop, since a node has at most one
        // parent. In a cycle such as 3, 5, 3 both nodes have a parent, so neither is pushed and
        // both stay unseen.
        for (size_t i = 0; i < out_.nodes.size(); ++i)
            if (out_.nodes[i].parent < 0) stack.push_back(static_cast<int>(i));
        // Copied now because the walk empties the stack, and the list is needed again for the root
        // nodes below.
        std::vector<int> parentless = stack;
        while (!stack.empty()) {
            int n = stack.back();
            stack.pop_back();
            seen[static_cast<size_t>(n)] = 1;
            for (int c : out_.nodes[static_cast<size_t>(n)].children) stack.push_back(c);
        }
        for (size_t i = 0; i < seen.size(); ++i)
            if (!seen[i]) Fail("node " + std::to_string(i) + " lies on a cycle of the node hierarchy");
        // The scene's roots first, in its order, then any other parentless node.
        int scene = m_.defaultScene >= 0 ? m_.defaultScene : 0;
        // Without a default scene, scene 0 is tried. If the file has no scenes at all, this block
        // is skipped and the parentless nodes alone make up the roots, in index order.
        if (static_cast<size_t>(scene) < m_.scenes.size()) {
            for (int r : m_.scenes[static_cast<size_t>(scene)].nodes) {
                if (r < 0 || static_cast<size_t>(r) >= out_.nodes.size()) Fail("scene: node does not exist");
                // A scene entry that already has a parent would place the same subtree in the
                // model twice, once as a root and once below its parent.
                if (out_.nodes[static_cast<size_t>(r)].parent >= 0)
                    Fail("scene: root node " + std::to_string(r) + " has a parent");
                // A root repeated in the scene's list is taken once, without an error.
                if (std::find(out_.rootNodes.begin(), out_.rootNodes.end(), r) == out_.rootNodes.end())
                    out_.rootNodes.push_back(r);
            }
        }
        // Nodes outside the chosen scene are kept as well, so each node stays reachable from
        // rootNodes and indices from skins or extensions still point into the built tree.
        for (int r : parentless)
            if (std::find(out_.rootNodes.begin(), out_.rootNodes.end(), r) == out_.rootNodes.end())
                out_.rootNodes.push_back(r);
    }

    // Stores one entry per source image and texture, in order, so the indices used by materials
    // and metadata carry over unchanged.
    void ReadImagesAndTextures() {
        for (size_t i = 0; i < m_.images.size(); ++i) {
            const auto& im = m_.images[i];
            VrmImage o;
            o.name = im.name;
            o.mimeType = im.mimeType;
            // The bytes come from a buffer view if the image has one, and otherwise from the image
            // entry itself. Both ways copy them, so the result does not depend on the document
            // afterwards.
            if (im.bufferView >= 0) {
                auto bytes = doc_.BufferViewBytes(im.bufferView, "image " + std::to_string(i));
                o.bytes.assign(bytes.begin(), bytes.end());
            } else {
                o.bytes = im.image;
            }
            out_.images.push_back(std::move(o));
        }
        for (size_t i = 0; i < m_.textures.size(); ++i) {
            const auto& t = m_.textures[i];
            VrmTexture o;
            // An image source is required here, as VrmTexture has to lead to image data; a texture
            // without one ends the import.
            if (t.source < 0 || static_cast<size_t>(t.source) >= m_.images.size())
                Fail("texture " + std::to_string(i) + ": image does not exist");
            o.image = t.source;
            // The sampler is optional. Without one, the filter and wrap values VrmTexture starts
            // with stay in place.
            if (t.sampler >= 0) {
                if (static_cast<size_t>(t.sampler) >= m_.samplers.size())
                    Fail("texture " + std::to_string(i) + ": sampler does not exist");
                const auto& s = m_.samplers[static_cast<size_t>(t.sampler)];
                o.magFilter = s.magFilter;
                o.minFilter = s.minFilter;
                o.wrapS = s.wrapS;
                o.wrapT = s.wrapT;
            }
            out_.textures.push_back(o);
        }
    }

    // Reads a texture reference with its optional transform. A value that is not an object gives
    // the empty reference, texture -1, while an object must name a texture that exists.
    // ReadImagesAndTextures must have run before, or each index would count as out of range.
    VrmTextureRef TexRef(const json& j, const std::string& what) {
        VrmTextureRef r;
        if (!j.is_object()) return r;
        r.texture = vrmjson::Index(j, "index", what);
        if (r.texture < 0 || static_cast<size_t>(r.texture) >= out_.textures.size())
            Fail(what + ": texture " + std::to_string(r.texture) + " does not exist");
        r.texCoord = vrmjson::Int(j, "texCoord", 0, what);
        // A field absent from the transform keeps its neutral value: offset 0, scale 1, rotation
        // 0.
        if (j.contains("extensions") && j["extensions"].contains("KHR_texture_transform")) {
            const auto& t = j["extensions"]["KHR_texture_transform"];
            r.offset = vrmjson::Vec2(t, "offset", r.offset, what);
            r.scale = vrmjson::Vec2(t, "scale", r.scale, what);
            r.rotation = vrmjson::Float(t, "rotation", 0, what);
        }
        return r;
    }

    // Works on the document's JSON and stores one entry per source material in order, so material
    // indices in primitives and expression binds stay valid.
    void ReadMaterials() {
        // A model without materials gives an empty array and so no entries. The result of value()
        // is a temporary, which the const reference keeps alive to the end of the function.
        const json& mats = doc_.Json().value("materials", json::array());
        for (size_t i = 0; i < mats.size(); ++i) {
            const json& mj = mats[i];
            std::string where = "material " + std::to_string(i);
            VrmMaterial o;
            o.name = vrmjson::Str(mj, "name", "", where);
            if (mj.contains("pbrMetallicRoughness")) {
                const auto& pbr = mj["pbrMetallicRoughness"];
                o.baseColorFactor = vrmjson::Vec4(pbr, "baseColorFactor", o.baseColorFactor, where);
                if (pbr.contains("baseColorTexture"))
                    o.baseColorTexture = TexRef(pbr["baseColorTexture"], where);
            }
            if (mj.contains("normalTexture")) o.normalTexture = TexRef(mj["normalTexture"], where);
            if (mj.contains("emissiveTexture")) o.emissiveTexture = TexRef(mj["emissiveTexture"], where);
            o.emissiveFactor = vrmjson::Vec3(mj, "emissiveFactor", o.emissiveFactor, where);
            // An absent or unknown mode counts as opaque.
            std::string alpha = vrmjson::Str(mj, "alphaMode", "OPAQUE", where);
            o.alphaMode = alpha == "MASK"    ? VrmAlphaMode::Mask
                          : alpha == "BLEND" ? VrmAlphaMode::Blend
                                             : VrmAlphaMode::Opaque;
            o.alphaCutoff = vrmjson::Float(mj, "alphaCutoff", 0.5f, where);
            o.doubleSided = vrmjson::Bool(mj, "doubleSided", false, where);
            // Without extensions this is a null value, so the two lookups below simply find
            // nothing.
            const json& ext = mj.is_object() && mj.contains("extensions") ? mj["extensions"] : json();
            // The extension's presence alone makes the material unlit; its content is not read.
            o.unlit = ext.is_object() && ext.contains("KHR_materials_unlit");
            // Toon settings from the glTF extension. Fields that are absent keep the defaults of
            // VrmMToon, and a material without the extension leaves mtoon empty. For 0.x files
            // ReadMaterials0 can fill or replace it later.
            if (ext.is_object() && ext.contains("VRMC_materials_mtoon")) {
                const json& t = ext["VRMC_materials_mtoon"];
                VrmMToon mt;
                mt.transparentWithZWrite = vrmjson::Bool(t, "transparentWithZWrite", false, where);
                mt.renderQueueOffsetNumber = vrmjson::Int(t, "renderQueueOffsetNumber", 0, where);
                mt.shadeColorFactor = vrmjson::Vec3(t, "shadeColorFactor", mt.shadeColorFactor, where);
                if (t.contains("shadeMultiplyTexture"))
                    mt.shadeMultiplyTexture = TexRef(t["shadeMultiplyTexture"], where);
                mt.shadingShiftFactor = vrmjson::Float(t, "shadingShiftFactor", mt.shadingShiftFactor, where);
                mt.shadingToonyFactor = vrmjson::Float(t, "shadingToonyFactor", mt.shadingToonyFactor, where);
                mt.giEqualizationFactor =
                    vrmjson::Float(t, "giEqualizationFactor", mt.giEqualizationFactor, where);
                mt.matcapFactor = vrmjson::Vec3(t, "matcapFactor", mt.matcapFactor, where);
                if (t.contains("matcapTexture")) mt.matcapTexture = TexRef(t["matcapTexture"], where);
                mt.parametricRimColorFactor =
                    vrmjson::Vec3(t, "parametricRimColorFactor", mt.parametricRimColorFactor, where);
                mt.rimLightingMixFactor =
                    vrmjson::Float(t, "rimLightingMixFactor", mt.rimLightingMixFactor, where);
                mt.parametricRimFresnelPowerFactor = vrmjson::Float(
                    t, "parametricRimFresnelPowerFactor", mt.parametricRimFresnelPowerFactor, where);
                mt.parametricRimLiftFactor =
                    vrmjson::Float(t, "parametricRimLiftFactor", mt.parametricRimLiftFactor, where);
                // Text other than the two known modes gives None.
                std::string ow = vrmjson::Str(t, "outlineWidthMode", "none", where);
                mt.outlineWidthMode = ow == "worldCoordinates"    ? VrmOutlineWidthMode::WorldCoordinates
                                      : ow == "screenCoordinates" ? VrmOutlineWidthMode::ScreenCoordinates
                                                                  : VrmOutlineWidthMode::None;
                mt.outlineWidthFactor = vrmjson::Float(t, "outlineWidthFactor", 0, where);
                mt.outlineColorFactor = vrmjson::Vec3(t, "outlineColorFactor", mt.outlineColorFactor, where);
                mt.outlineLightingMixFactor = vrmjson::Float(t, "outlineLightingMixFactor", 1, where);
                mt.uvAnimationScrollXSpeedFactor =
                    vrmjson::Float(t, "uvAnimationScrollXSpeedFactor", 0, where);
                mt.uvAnimationScrollYSpeedFactor =
                    vrmjson::Float(t, "uvAnimationScrollYSpeedFactor", 0, where);
                mt.uvAnimationRotationSpeedFactor =
                    vrmjson::Float(t, "uvAnimationRotationSpeedFactor", 0, where);
                o.mtoon = mt;
            }
            out_.materials.push_back(std::move(o));
        }
    }

    // Reads a named vertex attribute into vectors of N floats, where V must have at least N
    // components. An absent attribute gives an empty vector, which callers store as "none". The
    // element count must match POSITION, since the arrays are used side by side per vertex: with N
    // = 2, 8 floats are 4 elements and need 4 vertices.
    template <class V, int N>
    std::vector<V> Attr(const std::map<std::string, int>& attrs, const char* name, size_t count,
                        const std::string& where) {
        auto it = attrs.find(name);
        if (it == attrs.end()) return {};
        auto f = doc_.ReadFloats(it->second, N, where + " " + name);
        if (f.size() / N != count)
            Fail(where + ": " + name + " has " + std::to_string(f.size() / N) + " elements, POSITION has " +
                 std::to_string(count));
        std::vector<V> out(count);
        // The floats lie element after element, so with N = 3 component 1 of element 2 is f[7].
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < N; ++c) out[i][c] = f[i * N + static_cast<size_t>(c)];
        return out;
    }

    // Converts each mesh with its primitives and morph targets. A mesh is stored even when all its
    // primitives were skipped, so the mesh indices in nodes stay valid. Primitive positions can
    // shift, though: once one is skipped, the later ones move up.
    void ReadMeshes() {
        for (size_t mi = 0; mi < m_.meshes.size(); ++mi) {
            const auto& mesh = m_.meshes[mi];
            std::string mwhere = "mesh " + std::to_string(mi);
            VrmMesh o;
            o.name = mesh.name;
            // SIZE_MAX stands for "no primitive read yet". Zero would not do, because it is a real
            // count that later primitives have to match.
            size_t targetCount = SIZE_MAX;
            for (size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
                const auto& p = mesh.primitives[pi];
                std::string where = mwhere + " primitive " + std::to_string(pi);
                // A mode of -1 means the file gave none, and glTF's default is triangles. Other
                // modes are left out with a warning, so points or lines in a mesh do not stop the
                // import.
                if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
                    Log::Warning("VRM import: {}: mode {} is not triangles, skipped", where, p.mode);
                    continue;
                }
                auto pos = p.attributes.find("POSITION");
                if (pos == p.attributes.end()) Fail(where + ": POSITION is missing");
                VrmPrimitive o2;
                // POSITION sets the vertex count n that the other attributes, the joints and the
                // indices are checked against.
                auto pf = doc_.ReadFloats(pos->second, 3, where + " POSITION");
                size_t n = pf.size() / 3;
                o2.positions.resize(n);
                for (size_t i = 0; i < n; ++i)
                    o2.positions[i] = mirror_.P({pf[i * 3], pf[i * 3 + 1], pf[i * 3 + 2]});
                o2.normals = Attr<glm::vec3, 3>(p.attributes, "NORMAL", n, where);
                for (auto& v : o2.normals) v = mirror_.P(v);
                o2.tangents = Attr<glm::vec4, 4>(p.attributes, "TANGENT", n, where);
                // The bitangent is cross(normal, tangent) * w, and a mirror reverses the cross
                // product, so w changes sign to make up for it. Take axis 0, normal (0, 0, 1),
                // tangent (1, 0, 0) and w 1, with bitangent (0, 1, 0). The mirrored tangent (-1,
                // 0, 0) has the cross product (0, -1, 0), and w -1 turns that back to (0, 1, 0),
                // as the mirror leaves y alone.
                for (auto& t : o2.tangents) t = glm::vec4(mirror_.P(glm::vec3(t)), -t.w);
                o2.uv0 = Attr<glm::vec2, 2>(p.attributes, "TEXCOORD_0", n, where);
                if (p.attributes.count("COLOR_0")) {
                    int acc = p.attributes.at("COLOR_0");
                    bool rgb = m_.accessors[static_cast<size_t>(acc)].type == TINYGLTF_TYPE_VEC3;
                    // Colours may have three or four components. Three-component ones get alpha 1,
                    // so that the stored colour has one form.
                    if (rgb) {
                        auto c3 = Attr<glm::vec3, 3>(p.attributes, "COLOR_0", n, where);
                        for (auto& c : c3) o2.colors.emplace_back(c, 1.0f);
                    } else {
                        o2.colors = Attr<glm::vec4, 4>(p.attributes, "COLOR_0", n, where);
                    }
                }
                // Joints are read together with their weights; weights alone are ignored. The
                // indices must fit the 16-bit storage of VrmPrimitive here, but whether the joint
                // exists depends on the skin, which only the node knows, so CheckNodeMeshes tests
                // that later.
                if (p.attributes.count("JOINTS_0")) {
                    if (!p.attributes.count("WEIGHTS_0")) Fail(where + ": JOINTS_0 without WEIGHTS_0");
                    auto j = doc_.ReadUInts(p.attributes.at("JOINTS_0"), 4, where + " JOINTS_0");
                    if (j.size() / 4 != n) Fail(where + ": JOINTS_0 count differs from POSITION");
                    o2.joints.resize(n);
                    for (size_t i = 0; i < n; ++i)
                        for (int c = 0; c < 4; ++c) {
                            std::uint32_t v = j[i * 4 + static_cast<size_t>(c)];
                            if (v > 65535) Fail(where + ": joint index out of range");
                            o2.joints[i][c] = static_cast<std::uint16_t>(v);
                        }
                    o2.weights = Attr<glm::vec4, 4>(p.attributes, "WEIGHTS_0", n, where);
                    // Makes the four weights sum to 1. Negative weights become 0 first, then the
                    // rest are divided by their sum: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0). If
                    // nothing is left to divide by, the vertex follows its first joint fully.
                    for (auto& w : o2.weights) {
                        w = glm::max(w, glm::vec4(0.0f));
                        float s = w.x + w.y + w.z + w.w;
                        w = s > 1e-6f ? w / s : glm::vec4(1, 0, 0, 0);
                    }
                }
                if (p.indices >= 0) {
                    o2.indices = doc_.ReadUInts(p.indices, 1, where + " indices");
                    // Past this check an index can be used on the vertex arrays without a further
                    // test.
                    for (auto idx : o2.indices)
                        if (idx >= n)
                            Fail(where + ": index " + std::to_string(idx) + " is past the " +
                                 std::to_string(n) + " vertices");
                } else {
                    // Without indices, the vertices form triangles in the order they are stored,
                    // so plain counting indices describe the same surface and the code below needs
                    // one case only.
                    o2.indices.resize(n);
                    for (size_t i = 0; i < n; ++i) o2.indices[i] = static_cast<std::uint32_t>(i);
                }
                // This covers the generated indices too: 4 vertices without an index list fail
                // here. The corner swap below works in steps of three and turns 0, 1, 2 into 0, 2,
                // 1.
                if (o2.indices.size() % 3 != 0) Fail(where + ": index count is not a multiple of 3");
                // The mirror into the engine's frame turns front faces round; the
                // renderer wants them clockwise, so swap two corners of each triangle.
                for (size_t k = 0; k + 2 < o2.indices.size(); k += 3)
                    std::swap(o2.indices[k + 1], o2.indices[k + 2]);
                // A negative material stays as it is and means none.
                if (p.material >= 0 && static_cast<size_t>(p.material) >= out_.materials.size())
                    Fail(where + ": material does not exist");
                o2.material = p.material;
                // Target names and default weights are stored once per mesh, so its primitives
                // must agree on the number of targets. Skipped primitives take no part in this
                // comparison.
                if (targetCount != SIZE_MAX && p.targets.size() != targetCount)
                    Fail(mwhere + ": primitives have different numbers of morph targets");
                targetCount = p.targets.size();
                // Positions or normals may be absent from a target and are then left empty. The
                // deltas are mirrored just like the values they are added to; otherwise a morph
                // would push the wrong way along the mirrored axis.
                for (size_t ti = 0; ti < p.targets.size(); ++ti) {
                    VrmMorphTarget t;
                    std::string tw = where + " target " + std::to_string(ti);
                    t.positions = Attr<glm::vec3, 3>(p.targets[ti], "POSITION", n, tw);
                    for (auto& v : t.positions) v = mirror_.P(v);
                    t.normals = Attr<glm::vec3, 3>(p.targets[ti], "NORMAL", n, tw);
                    for (auto& v : t.normals) v = mirror_.P(v);
                    o2.targets.push_back(std::move(t));
                }
                o.primitives.push_back(std::move(o2));
            }
            // No primitive was read, so the mesh has no targets either; without this the loops
            // below would run on the SIZE_MAX marker.
            if (targetCount == SIZE_MAX) targetCount = 0;
            // Names of morph targets: the mesh's extras, else the first primitive's (older exporters).
            const json& extras = doc_.Extras("meshes", static_cast<int>(mi));
            json names = extras.is_object() ? extras.value("targetNames", json()) : json();
            // The fallback looks at the first primitive in the file, even if that one was skipped
            // above.
            if (!names.is_array() && !mesh.primitives.empty()) {
                const json& meshes = doc_.Json()["meshes"][mi];
                if (meshes.contains("primitives") && meshes["primitives"][0].contains("extras"))
                    names = meshes["primitives"][0]["extras"].value("targetNames", json());
            }
            // Builds one name per target, whatever the file lists: surplus names are ignored, and
            // a gap or a non-text entry gives a name such as "morph_2". CheckMorphBind takes the
            // length of this list as the number of targets, so it must match exactly.
            for (size_t t = 0; t < targetCount; ++t) {
                std::string nm = "morph_" + std::to_string(t);
                if (names.is_array() && t < names.size() && names[t].is_string())
                    nm = names[t].get<std::string>();
                o.targetNames.push_back(nm);
            }
            // Weights the file does not give stay 0, and those past the last target are ignored.
            o.defaultWeights.assign(targetCount, 0.0f);
            for (size_t t = 0; t < mesh.weights.size() && t < targetCount; ++t)
                o.defaultWeights[t] = static_cast<float>(mesh.weights[t]);
            out_.meshes.push_back(std::move(o));
        }
    }

    // Stores one skin per source skin, so the skin indices in nodes stay valid. Joints and inverse
    // bind matrices run in parallel: vertex joint k means entry k of both lists.
    void ReadSkins() {
        for (size_t si = 0; si < m_.skins.size(); ++si) {
            const auto& s = m_.skins[si];
            std::string where = "skin " + std::to_string(si);
            VrmSkin o;
            if (s.joints.empty()) Fail(where + ": has no joints");
            for (int j : s.joints) {
                if (j < 0 || static_cast<size_t>(j) >= out_.nodes.size())
                    Fail(where + ": joint node does not exist");
                o.joints.push_back(j);
            }
            if (s.skeleton >= 0 && static_cast<size_t>(s.skeleton) >= out_.nodes.size())
                Fail(where + ": skeleton node does not exist");
            o.skeleton = s.skeleton;
            if (s.inverseBindMatrices >= 0) {
                auto f = doc_.ReadFloats(s.inverseBindMatrices, 16, where + " inverseBindMatrices");
                // Surplus matrices are accepted and left unread, but too few would leave a joint
                // without its partner.
                if (f.size() / 16 < o.joints.size())
                    Fail(where + ": fewer inverse bind matrices than joints");
                for (size_t j = 0; j < o.joints.size(); ++j) {
                    glm::mat4 mat;
                    for (int c = 0; c < 16; ++c) mat[c / 4][c % 4] = f[j * 16 + static_cast<size_t>(c)];
                    // Nodes and vertices were mirrored, so the bind matrices must be too.
                    // Otherwise a joint's matrix and its inverse bind would no longer cancel in
                    // the bind pose, and the mesh would be distorted at rest.
                    o.inverseBindMatrices.push_back(mirror_.M(mat));
                }
            } else {
                // glTF takes the identity for each joint when no matrices are given.
                o.inverseBindMatrices.assign(o.joints.size(), glm::mat4(1.0f));
            }
            out_.skins.push_back(std::move(o));
        }
    }

    // Checks vertex joints against the skin of each node that shows the mesh. The test runs per
    // node and not per mesh, because two nodes can show one mesh with different skins, and an
    // index that fits the larger skin may be too high for the smaller.
    void CheckNodeMeshes() {
        for (size_t i = 0; i < out_.nodes.size(); ++i) {
            const auto& n = out_.nodes[i];
            if (n.mesh < 0) continue;
            for (auto& p : out_.meshes[static_cast<size_t>(n.mesh)].primitives) {
                // A primitive without joints is rigid and needs no skin.
                if (p.joints.empty()) continue;
                if (n.skin < 0) Fail("node " + std::to_string(i) + ": a skinned mesh without a skin");
                size_t jc = out_.skins[static_cast<size_t>(n.skin)].joints.size();
                // All four slots are tested, also those with weight 0, so an unused slot must
                // still hold an index that exists.
                for (auto& j : p.joints)
                    for (int c = 0; c < 4; ++c)
                        if (j[c] >= jc)
                            Fail("node " + std::to_string(i) + ": vertex joint " + std::to_string(j[c]) +
                                 " is past the skin's " + std::to_string(jc) + " joints");
            }
        }
    }

    // ---- VRM 1.0

    void ReadVrm1(const json& v) {
        // Accepts versions that begin with "1.", such as "1.0"; "2.0" or an absent version ends
        // the import before anything else of the extension is read.
        std::string sv = vrmjson::Str(v, "specVersion", "", "VRMC_vrm");
        if (!sv.starts_with("1.")) Fail("VRMC_vrm: specVersion \"" + sv + "\" is not supported");
        const json& meta = vrmjson::Obj(v, "meta", "VRMC_vrm", true);
        auto& mt = out_.meta;
        // Name, authors and licence address are required in 1.0 and stop the import when empty.
        // The other text fields simply stay empty when absent.
        mt.name = vrmjson::Str(meta, "name", "", "meta");
        if (mt.name.empty()) Fail("meta: \"name\" is missing");
        mt.version = vrmjson::Str(meta, "version", "", "meta");
        mt.authors = vrmjson::Strings(meta, "authors", "meta");
        if (mt.authors.empty()) Fail("meta: \"authors\" must name at least one author");
        mt.copyrightInformation = vrmjson::Str(meta, "copyrightInformation", "", "meta");
        mt.contactInformation = vrmjson::Str(meta, "contactInformation", "", "meta");
        mt.references = vrmjson::Strings(meta, "references", "meta");
        mt.thirdPartyLicenses = vrmjson::Str(meta, "thirdPartyLicenses", "", "meta");
        mt.licenseUrl = vrmjson::Str(meta, "licenseUrl", "", "meta");
        if (mt.licenseUrl.empty()) Fail("meta: \"licenseUrl\" is missing");
        if (meta.contains("thumbnailImage")) {
            mt.thumbnailImage = vrmjson::Index(meta, "thumbnailImage", "meta");
            // A negative index turns into a huge value in the cast, so this one comparison rejects
            // both ends of the range.
            if (static_cast<size_t>(mt.thumbnailImage) >= out_.images.size())
                Fail("meta: thumbnailImage does not exist");
        }
        // Where the file is silent, the permissions fall back to the most restrictive choice: only
        // the author may use the avatar, personal use without profit, credit required, no
        // redistribution, no modification.
        mt.avatarPermission = vrmjson::Str(meta, "avatarPermission", "onlyAuthor", "meta");
        mt.allowExcessivelyViolentUsage = vrmjson::Bool(meta, "allowExcessivelyViolentUsage", false, "meta");
        mt.allowExcessivelySexualUsage = vrmjson::Bool(meta, "allowExcessivelySexualUsage", false, "meta");
        mt.commercialUsage = vrmjson::Str(meta, "commercialUsage", "personalNonProfit", "meta");
        mt.allowPoliticalOrReligiousUsage =
            vrmjson::Bool(meta, "allowPoliticalOrReligiousUsage", false, "meta");
        mt.allowAntisocialOrHateUsage = vrmjson::Bool(meta, "allowAntisocialOrHateUsage", false, "meta");
        mt.creditNotation = vrmjson::Str(meta, "creditNotation", "required", "meta");
        mt.allowRedistribution = vrmjson::Bool(meta, "allowRedistribution", false, "meta");
        mt.modification = vrmjson::Str(meta, "modification", "prohibited", "meta");
        mt.otherLicenseUrl = vrmjson::Str(meta, "otherLicenseUrl", "", "meta");

        const json& humanoid = vrmjson::Obj(v, "humanoid", "VRMC_vrm", true);
        const json& bones = vrmjson::Obj(humanoid, "humanBones", "humanoid", true);
        // The object's keys are bone names. An unknown one is skipped with a warning, so
        // additional bones do not block a model, whereas a known bone must point at an existing
        // node. Required bones that are absent are found later by CheckHumanoid.
        for (auto it = bones.begin(); it != bones.end(); ++it) {
            auto bone = HumanBones::FromName(it.key());
            if (!bone) {
                Log::Warning("VRM import: unknown human bone \"{}\" ignored", it.key());
                continue;
            }
            out_.humanBones[static_cast<size_t>(*bone)] =
                NodeRef(it.value(), "node", "humanoid bone " + it.key());
        }

        if (v.contains("expressions")) {
            const json& ex = vrmjson::Obj(v, "expressions", "VRMC_vrm", false);
            // Presets are read before custom expressions. FindExpression returns the first match,
            // so when a custom expression has a preset's name, a lookup finds the preset.
            for (const char* group : {"preset", "custom"}) {
                if (!ex.contains(group)) continue;
                const json& g = vrmjson::Obj(ex, group, "expressions", false);
                for (auto it = g.begin(); it != g.end(); ++it)
                    out_.expressions.push_back(
                        ReadExpression1(it.key(), it.value(), std::string(group) == "preset"));
            }
        }
        if (v.contains("lookAt")) {
            const json& la = vrmjson::Obj(v, "lookAt", "VRMC_vrm", false);
            // The offset is a vector in the head's frame, so it is mirrored like the geometry.
            out_.lookAt.offsetFromHeadBone =
                mirror_.P(vrmjson::Vec3(la, "offsetFromHeadBone", glm::vec3(0.0f), "lookAt"));
            // Anything but "expression" means the eyes are turned by their bones.
            out_.lookAt.useBones = vrmjson::Str(la, "type", "bone", "lookAt") != "expression";
            // Fills one range map. If the map or one of its fields is absent, the defaults of
            // VrmLookAtRangeMap remain, input 90 and output 10. The 0.x reader has a twin of this
            // with other key names.
            auto range = [&](const char* key, VrmLookAtRangeMap& r) {
                if (!la.contains(key)) return;
                const json& rj = vrmjson::Obj(la, key, "lookAt", false);
                r.inputMaxValue = vrmjson::Float(rj, "inputMaxValue", r.inputMaxValue, key);
                r.outputScale = vrmjson::Float(rj, "outputScale", r.outputScale, key);
            };
            range("rangeMapHorizontalInner", out_.lookAt.horizontalInner);
            range("rangeMapHorizontalOuter", out_.lookAt.horizontalOuter);
            range("rangeMapVerticalDown", out_.lookAt.verticalDown);
            range("rangeMapVerticalUp", out_.lookAt.verticalUp);
        }
        if (v.contains("firstPerson")) {
            const json& fp = vrmjson::Obj(v, "firstPerson", "VRMC_vrm", false);
            // Annotations name nodes here, while in 0.x they name meshes. An unknown type counts
            // as Auto.
            for (auto& a : vrmjson::Array(fp, "meshAnnotations", "firstPerson")) {
                VrmMeshAnnotation ann;
                ann.node = NodeRef(a, "node", "firstPerson annotation");
                std::string t = vrmjson::Str(a, "type", "auto", "firstPerson annotation");
                ann.type = t == "both"              ? VrmFirstPersonType::Both
                           : t == "thirdPersonOnly" ? VrmFirstPersonType::ThirdPersonOnly
                           : t == "firstPersonOnly" ? VrmFirstPersonType::FirstPersonOnly
                                                    : VrmFirstPersonType::Auto;
                out_.firstPerson.push_back(ann);
            }
        }
    }

    // Unknown text is treated like an absent key and gives None.
    static VrmExpressionOverride Override(const json& j, const char* key, const std::string& where) {
        std::string s = vrmjson::Str(j, key, "none", where);
        return s == "block"   ? VrmExpressionOverride::Block
               : s == "blend" ? VrmExpressionOverride::Blend
                              : VrmExpressionOverride::None;
    }

    // Makes sure the bind's node shows a mesh and the mesh has that morph target. The node index
    // must have been checked by the caller, as it is used directly here, and ReadMeshes must have
    // filled targetNames, whose length is the target count.
    void CheckMorphBind(const VrmMorphTargetBind& b, const std::string& where) {
        int mesh = out_.nodes[static_cast<size_t>(b.node)].mesh;
        if (mesh < 0) Fail(where + ": node " + std::to_string(b.node) + " has no mesh");
        size_t targets = out_.meshes[static_cast<size_t>(mesh)].targetNames.size();
        if (b.index < 0 || static_cast<size_t>(b.index) >= targets)
            Fail(where + ": morph target " + std::to_string(b.index) + " does not exist (the mesh has " +
                 std::to_string(targets) + ")");
    }

    // Reads one 1.0 expression. A single bind to something that does not exist ends the whole
    // import, so the stored binds can be used as indices without further tests. The preset flag
    // comes from the group the expression was listed in, not from its name.
    VrmExpression ReadExpression1(const std::string& name, const json& e, bool preset) {
        std::string where = "expression " + name;
        if (!e.is_object()) Fail(where + ": not an object");
        VrmExpression o;
        o.name = name;
        o.preset = preset;
        for (auto& b : vrmjson::Array(e, "morphTargetBinds", where)) {
            VrmMorphTargetBind mb;
            mb.node = NodeRef(b, "node", where);
            mb.index = vrmjson::Index(b, "index", where);
            // In 1.0 the weight is already a fraction from 0 to 1; the 0.x reader has to divide a
            // percentage first.
            mb.weight = std::clamp(vrmjson::Float(b, "weight", 1, where), 0.0f, 1.0f);
            CheckMorphBind(mb, where);
            o.morphTargetBinds.push_back(mb);
        }
        for (auto& b : vrmjson::Array(e, "materialColorBinds", where)) {
            VrmMaterialColorBind cb;
            cb.material = vrmjson::Index(b, "material", where);
            // The cast makes a negative index huge, so it is rejected together with those past the
            // end.
            if (static_cast<size_t>(cb.material) >= out_.materials.size())
                Fail(where + ": material does not exist");
            cb.type = vrmjson::Str(b, "type", "color", where);
            cb.targetValue = vrmjson::Vec4(b, "targetValue", glm::vec4(0.0f), where);
            o.materialColorBinds.push_back(cb);
        }
        for (auto& b : vrmjson::Array(e, "textureTransformBinds", where)) {
            VrmTextureTransformBind tb;
            tb.material = vrmjson::Index(b, "material", where);
            if (static_cast<size_t>(tb.material) >= out_.materials.size())
                Fail(where + ": material does not exist");
            // An absent scale stays 1 and an absent offset 0, which leaves the texture where it
            // is.
            tb.scale = vrmjson::Vec2(b, "scale", tb.scale, where);
            tb.offset = vrmjson::Vec2(b, "offset", tb.offset, where);
            o.textureTransformBinds.push_back(tb);
        }
        o.isBinary = vrmjson::Bool(e, "isBinary", false, where);
        o.overrideBlink = Override(e, "overrideBlink", where);
        o.overrideLookAt = Override(e, "overrideLookAt", where);
        o.overrideMouth = Override(e, "overrideMouth", where);
        return o;
    }

    // Reads colliders, then collider groups, then springs, because each list refers to the one
    // before by index. A null value means the model does not have the extension and gets no
    // springs.
    void ReadSpringBone1(const json& sb) {
        if (sb.is_null()) return;
        if (!sb.is_object()) Fail("VRMC_springBone: not an object");
        for (auto& c : vrmjson::Array(sb, "colliders", "VRMC_springBone")) {
            VrmCollider o;
            o.node = NodeRef(c, "node", "spring collider");
            const json& shape = vrmjson::Obj(c, "shape", "spring collider", true);
            // The sphere wins if a shape names both. A sphere needs only offset and radius; a
            // capsule adds the tail as its second end, and both points are mirrored.
            if (shape.contains("sphere")) {
                const json& s = shape["sphere"];
                o.offset = mirror_.P(vrmjson::Vec3(s, "offset", glm::vec3(0.0f), "sphere collider"));
                o.radius = std::max(0.0f, vrmjson::Float(s, "radius", 0, "sphere collider"));
            } else if (shape.contains("capsule")) {
                const json& s = shape["capsule"];
                o.capsule = true;
                o.offset = mirror_.P(vrmjson::Vec3(s, "offset", glm::vec3(0.0f), "capsule collider"));
                o.radius = std::max(0.0f, vrmjson::Float(s, "radius", 0, "capsule collider"));
                o.tail = mirror_.P(vrmjson::Vec3(s, "tail", glm::vec3(0.0f), "capsule collider"));
            } else {
                Fail("spring collider: shape must be a sphere or a capsule");
            }
            out_.colliders.push_back(o);
        }
        for (auto& g : vrmjson::Array(sb, "colliderGroups", "VRMC_springBone")) {
            VrmColliderGroup o;
            o.name = vrmjson::Str(g, "name", "", "collider group");
            for (auto& c : vrmjson::Array(g, "colliders", "collider group")) {
                // The type is tested first, since reading a non-number would throw. The value is
                // compared as a long long because a large one, such as 4294967296, could wrap to a
                // valid index in an int.
                if (!c.is_number_integer() || c.get<long long>() < 0 ||
                    static_cast<size_t>(c.get<long long>()) >= out_.colliders.size())
                    Fail("collider group \"" + o.name + "\": collider does not exist");
                o.colliders.push_back(c.get<int>());
            }
            out_.colliderGroups.push_back(std::move(o));
        }
        for (auto& s : vrmjson::Array(sb, "springs", "VRMC_springBone")) {
            VrmSpring o;
            o.name = vrmjson::Str(s, "name", "", "spring");
            std::string where = "spring \"" + o.name + "\"";
            for (auto& j : vrmjson::Array(s, "joints", where)) {
                VrmSpringJoint sj;
                sj.node = NodeRef(j, "node", where);
                // Out-of-range settings are pulled to the nearest allowed value and do not fail:
                // negative radius, stiffness or gravity becomes 0, and a drag of 1.5 becomes 1.
                sj.hitRadius = std::max(0.0f, vrmjson::Float(j, "hitRadius", 0, where));
                sj.stiffness = std::max(0.0f, vrmjson::Float(j, "stiffness", 1, where));
                sj.gravityPower = std::max(0.0f, vrmjson::Float(j, "gravityPower", 0, where));
                // A direction in space, so it is mirrored. The default, straight down, is the same
                // either way, as neither version mirrors y.
                sj.gravityDir = mirror_.P(vrmjson::Vec3(j, "gravityDir", glm::vec3(0, -1, 0), where));
                sj.dragForce = std::clamp(vrmjson::Float(j, "dragForce", 0.5f, where), 0.0f, 1.0f);
                // Joints must run down the hierarchy, but nodes may lie between them: with 4 below
                // 2 and 5 below 4, the joints 2 and 5 make a valid chain. Naming the same node
                // twice in a row fails, as a node is not its own ancestor.
                if (!o.joints.empty() && !IsAncestor(o.joints.back().node, sj.node))
                    Fail(where + ": joint node " + std::to_string(sj.node) +
                         " is not below the joint before it");
                o.joints.push_back(sj);
            }
            for (auto& g : vrmjson::Array(s, "colliderGroups", where)) {
                if (!g.is_number_integer() || g.get<long long>() < 0 ||
                    static_cast<size_t>(g.get<long long>()) >= out_.colliderGroups.size())
                    Fail(where + ": collider group does not exist");
                o.colliderGroups.push_back(g.get<int>());
            }
            // The centre is optional and is -1 when absent.
            o.center = NodeRef(s, "center", where, false);
            out_.springs.push_back(std::move(o));
        }
    }

    // Climbs the parent links from the node upwards. The node itself does not count, so
    // IsAncestor(n, n) is false. The climb ends because ReadNodes has already rejected cycles.
    bool IsAncestor(int ancestor, int node) const {
        for (int p = out_.nodes[static_cast<size_t>(node)].parent; p >= 0;
             p = out_.nodes[static_cast<size_t>(p)].parent)
            if (p == ancestor) return true;
        return false;
    }

    // Reads at most one constraint per node, then makes sure the constraints do not depend on each
    // other in a circle.
    void ReadConstraints() {
        for (size_t i = 0; i < out_.nodes.size(); ++i) {
            const json& c = doc_.Extension("nodes", static_cast<int>(i), "VRMC_node_constraint");
            if (c.is_null()) continue;
            std::string where = "node " + std::to_string(i) + " constraint";
            const json& cj = vrmjson::Obj(c, "constraint", where, true);
            VrmNodeConstraint o;
            o.node = static_cast<int>(i);
            // The branches that continue set this pointer and the last one fails, so it can be
            // dereferenced after the chain. If several kinds are given, roll comes before aim and
            // aim before rotation.
            const json* body = nullptr;
            if (cj.contains("roll")) {
                o.type = VrmConstraintType::Roll;
                body = &cj["roll"];
                std::string axis = vrmjson::Str(*body, "rollAxis", "", where);
                if (axis != "X" && axis != "Y" && axis != "Z") Fail(where + ": rollAxis must be X, Y or Z");
                // The letters are adjacent, so 'Y' - 'X' gives 1. The axis needs no mirroring: the
                // twist about an axis is the same as the twist about its opposite.
                o.rollAxis = axis[0] - 'X';
            } else if (cj.contains("aim")) {
                o.type = VrmConstraintType::Aim;
                body = &cj["aim"];
                std::string axis = vrmjson::Str(*body, "aimAxis", "", where);
                static const std::map<std::string, glm::vec3> kAxes = {
                    {"PositiveX", {1, 0, 0}},  {"NegativeX", {-1, 0, 0}}, {"PositiveY", {0, 1, 0}},
                    {"NegativeY", {0, -1, 0}}, {"PositiveZ", {0, 0, 1}},  {"NegativeZ", {0, 0, -1}}};
                auto it = kAxes.find(axis);
                if (it == kAxes.end()) Fail(where + ": unknown aimAxis \"" + axis + "\"");
                // Unlike the roll axis, this one has a direction, so it must be mirrored.
                // Constraints exist in 1.0 only, with the mirror on x: PositiveX becomes (-1, 0,
                // 0), and the y and z choices are unchanged.
                o.aimAxis = mirror_.P(it->second);
            } else if (cj.contains("rotation")) {
                o.type = VrmConstraintType::Rotation;
                body = &cj["rotation"];
            } else {
                Fail(where + ": no roll, aim or rotation constraint");
            }
            o.source = NodeRef(*body, "source", where);
            if (o.source == o.node) Fail(where + ": a node cannot be its own source");
            o.weight = std::clamp(vrmjson::Float(*body, "weight", 1, where), 0.0f, 1.0f);
            out_.constraints.push_back(o);
        }
        // A chain of constraints must not lead back to where it started.
        std::map<int, int> sourceOf;
        // A node has one constraint at most, so following sources gives a single path and a plain
        // map is enough.
        for (auto& c : out_.constraints) sourceOf[c.node] = c.source;
        for (auto& c : out_.constraints) {
            int n = c.source;
            // The limit on steps is needed because a path can run into a cycle that does not
            // contain its start. With 1 following 2, 2 following 3 and 3 following 2, the walk
            // from 1 would circle for good; it stops at the limit, and the walk from 2 then
            // reports the cycle.
            for (size_t steps = 0; steps <= out_.constraints.size(); ++steps) {
                if (n == c.node) Fail("node constraints form a cycle through node " + std::to_string(c.node));
                auto it = sourceOf.find(n);
                if (it == sourceOf.end()) break;
                n = it->second;
            }
        }
    }

    // ---- VRM 0.x

    int NodeOfMesh(int mesh) const {
        // The 0.x data refers to meshes where the output wants nodes. If several nodes show the
        // mesh, the one with the lowest index is used; -1 means no node shows it.
        for (size_t i = 0; i < out_.nodes.size(); ++i)
            if (out_.nodes[i].mesh == mesh) return static_cast<int>(i);
        return -1;
    }

    // Translates the 0.x extension into the same fields that ReadVrm1 fills, so users of the model
    // data need not tell the versions apart. It relies on the glTF core having been read, since it
    // looks up meshes, textures, materials and nodes.
    void ReadVrm0(const json& v) {
        // The metadata is optional in this version. An empty object stands in for it, so the reads
        // below give their fallbacks, and no field is required.
        const json& meta = v.contains("meta") ? vrmjson::Obj(v, "meta", "VRM", false) : json::object();
        auto& mt = out_.meta;
        mt.name = vrmjson::Str(meta, "title", "", "meta");
        mt.version = vrmjson::Str(meta, "version", "", "meta");
        std::string author = vrmjson::Str(meta, "author", "", "meta");
        if (!author.empty()) mt.authors.push_back(author);
        mt.contactInformation = vrmjson::Str(meta, "contactInformation", "", "meta");
        std::string ref = vrmjson::Str(meta, "reference", "", "meta");
        if (!ref.empty()) mt.references.push_back(ref);
        mt.licenseName = vrmjson::Str(meta, "licenseName", "", "meta");
        mt.otherLicenseUrl = vrmjson::Str(meta, "otherLicenseUrl", "", "meta");
        mt.licenseUrl = mt.otherLicenseUrl;
        // The spelling "Ussage" belongs to the 0.x format's keys; a corrected spelling would no
        // longer match the files. Permissions are granted only by the exact text "Allow".
        mt.commercialUsage = vrmjson::Str(meta, "commercialUssageName", "", "meta") == "Allow"
                                 ? "personalProfit"
                                 : "personalNonProfit";
        mt.allowExcessivelyViolentUsage = vrmjson::Str(meta, "violentUssageName", "", "meta") == "Allow";
        mt.allowExcessivelySexualUsage = vrmjson::Str(meta, "sexualUssageName", "", "meta") == "Allow";
        // An absent or unknown user setting ends up as the strictest one, onlyAuthor.
        std::string user = vrmjson::Str(meta, "allowedUserName", "OnlyAuthor", "meta");
        mt.avatarPermission = user == "Everyone"                   ? "everyone"
                              : user == "ExplicitlyLicensedPerson" ? "onlySeparatelyLicensedPerson"
                                                                   : "onlyAuthor";
        if (meta.contains("texture")) {
            // The file names a texture, whereas thumbnailImage is an image index, so the texture's
            // image is taken. A bad index leaves the model without a thumbnail and does not fail
            // the import.
            int tex = vrmjson::Int(meta, "texture", -1, "meta");
            if (tex >= 0 && static_cast<size_t>(tex) < out_.textures.size())
                mt.thumbnailImage = out_.textures[static_cast<size_t>(tex)].image;
        }

        const json& humanoid = vrmjson::Obj(v, "humanoid", "VRM", true);
        // The bones come as a list here, not keyed by name, so a bone can appear twice; the later
        // entry then replaces the earlier one.
        for (auto& b : vrmjson::Array(humanoid, "humanBones", "humanoid")) {
            std::string name = vrmjson::Str(b, "bone", "", "humanoid bone");
            auto bone = HumanBones::FromVrm0Name(name);
            if (!bone) {
                Log::Warning("VRM import: unknown human bone \"{}\" ignored", name);
                continue;
            }
            out_.humanBones[static_cast<size_t>(*bone)] = NodeRef(b, "node", "humanoid bone " + name);
        }

        // Maps the 0.x preset names to the 1.0 names, so lookups by name work for both versions.
        // "joy", for instance, is found as "happy".
        static const std::map<std::string, std::string> kPresets = {{"neutral", "neutral"},
                                                                    {"a", "aa"},
                                                                    {"i", "ih"},
                                                                    {"u", "ou"},
                                                                    {"e", "ee"},
                                                                    {"o", "oh"},
                                                                    {"blink", "blink"},
                                                                    {"blink_l", "blinkLeft"},
                                                                    {"blink_r", "blinkRight"},
                                                                    {"joy", "happy"},
                                                                    {"angry", "angry"},
                                                                    {"sorrow", "sad"},
                                                                    {"fun", "relaxed"},
                                                                    {"lookup", "lookUp"},
                                                                    {"lookdown", "lookDown"},
                                                                    {"lookleft", "lookLeft"},
                                                                    {"lookright", "lookRight"}};
        if (v.contains("blendShapeMaster")) {
            const json& bsm = vrmjson::Obj(v, "blendShapeMaster", "VRM", false);
            for (auto& g : vrmjson::Array(bsm, "blendShapeGroups", "blendShapeMaster")) {
                VrmExpression e;
                std::string preset = vrmjson::Str(g, "presetName", "unknown", "blend shape group");
                auto it = kPresets.find(preset);
                e.preset = it != kPresets.end();
                // A known preset takes its 1.0 name whatever the group is called: a group "Smile"
                // with preset "joy" is stored as "happy". Other groups keep their own name and
                // count as custom.
                e.name = e.preset ? it->second : vrmjson::Str(g, "name", "", "blend shape group");
                std::string where = "blend shape group " + e.name;
                for (auto& b : vrmjson::Array(g, "binds", where)) {
                    int mesh = vrmjson::Index(b, "mesh", where);
                    if (static_cast<size_t>(mesh) >= out_.meshes.size())
                        Fail(where + ": mesh does not exist");
                    VrmMorphTargetBind mb;
                    mb.node = NodeOfMesh(mesh);
                    if (mb.node < 0) continue;  // a mesh no node shows
                    mb.index = vrmjson::Index(b, "index", where);
                    // Weights are percentages in 0.x, so 50 becomes 0.5, and an absent weight is
                    // the full 1.
                    mb.weight = std::clamp(vrmjson::Float(b, "weight", 100, where) / 100.0f, 0.0f, 1.0f);
                    CheckMorphBind(mb, where);
                    e.morphTargetBinds.push_back(mb);
                }
                e.isBinary = vrmjson::Bool(g, "isBinary", false, where);
                // Groups without a name are dropped. If two groups end up with the same name, the
                // first one is kept, which gives lookups a single answer.
                if (!e.name.empty() && !out_.FindExpression(e.name)) out_.expressions.push_back(std::move(e));
            }
        }
        if (v.contains("firstPerson")) {
            const json& fp = vrmjson::Obj(v, "firstPerson", "VRM", false);
            // In 0.x the look-at settings are stored in the firstPerson object, so both are read
            // here.
            out_.lookAt.offsetFromHeadBone =
                mirror_.P(vrmjson::XYZ(fp, "firstPersonBoneOffset", glm::vec3(0.0f), "firstPerson"));
            out_.lookAt.useBones = vrmjson::Str(fp, "lookAtTypeName", "Bone", "firstPerson") != "BlendShape";
            // Does the same as the 1.0 helper: xRange is the largest input angle, yRange the
            // output at that angle, and absent values keep the defaults. Other fields of the map
            // are not read.
            auto range = [&](const char* key, VrmLookAtRangeMap& r) {
                if (!fp.contains(key)) return;
                const json& rj = vrmjson::Obj(fp, key, "firstPerson", false);
                r.inputMaxValue = vrmjson::Float(rj, "xRange", r.inputMaxValue, key);
                r.outputScale = vrmjson::Float(rj, "yRange", r.outputScale, key);
            };
            range("lookAtHorizontalInner", out_.lookAt.horizontalInner);
            range("lookAtHorizontalOuter", out_.lookAt.horizontalOuter);
            range("lookAtVerticalDown", out_.lookAt.verticalDown);
            range("lookAtVerticalUp", out_.lookAt.verticalUp);
            for (auto& a : vrmjson::Array(fp, "meshAnnotations", "firstPerson")) {
                int mesh = vrmjson::Int(a, "mesh", -1, "firstPerson annotation");
                // An absent mesh key reads as -1 and fails here, as does an index past the end.
                if (mesh < 0 || static_cast<size_t>(mesh) >= out_.meshes.size())
                    Fail("firstPerson annotation: mesh does not exist");
                VrmMeshAnnotation ann;
                ann.node = NodeOfMesh(mesh);
                std::string t = vrmjson::Str(a, "firstPersonFlag", "Auto", "firstPerson annotation");
                ann.type = t == "Both"              ? VrmFirstPersonType::Both
                           : t == "ThirdPersonOnly" ? VrmFirstPersonType::ThirdPersonOnly
                           : t == "FirstPersonOnly" ? VrmFirstPersonType::FirstPersonOnly
                                                    : VrmFirstPersonType::Auto;
                // An annotation for a mesh that no node shows has nothing to apply to and is
                // dropped.
                if (ann.node >= 0) out_.firstPerson.push_back(ann);
            }
        }
        if (v.contains("secondaryAnimation"))
            ReadSecondary0(vrmjson::Obj(v, "secondaryAnimation", "VRM", false));
        // Adds to the materials that ReadMaterials has stored, found by name.
        if (v.contains("materialProperties")) ReadMaterials0(vrmjson::Array(v, "materialProperties", "VRM"));
    }

    // Turns 0.x colliders and bone groups into the structures used for 1.0. Collider groups come
    // first, because bone groups refer to them by index.
    void ReadSecondary0(const json& sa) {
        for (auto& g : vrmjson::Array(sa, "colliderGroups", "secondaryAnimation")) {
            // The node belongs to the group here, so each of its colliders gets the same one. They
            // are spheres; capsule stays false.
            int node = NodeRef(g, "node", "collider group");
            VrmColliderGroup grp;
            for (auto& c : vrmjson::Array(g, "colliders", "collider group")) {
                VrmCollider col;
                col.node = node;
                col.offset = mirror_.P(vrmjson::XYZ(c, "offset", glm::vec3(0.0f), "collider"));
                col.radius = std::max(0.0f, vrmjson::Float(c, "radius", 0, "collider"));
                // The list's size before the push is the index the new collider will have.
                grp.colliders.push_back(static_cast<int>(out_.colliders.size()));
                out_.colliders.push_back(col);
            }
            out_.colliderGroups.push_back(std::move(grp));
        }
        for (auto& g : vrmjson::Array(sa, "boneGroups", "secondaryAnimation")) {
            std::string where = "bone group";
            // In 0.x a bone group has one set of parameters for all its bones. It is collected
            // here once and copied into each joint, where only the node differs.
            VrmSpringJoint proto;
            // "stiffiness" is the spelling of the 0.x key and has to stay that way to match the
            // files.
            proto.stiffness = std::max(0.0f, vrmjson::Float(g, "stiffiness", 1, where));
            proto.gravityPower = std::max(0.0f, vrmjson::Float(g, "gravityPower", 0, where));
            proto.gravityDir = mirror_.P(vrmjson::XYZ(g, "gravityDir", glm::vec3(0, -1, 0), where));
            // The fallbacks differ from the 1.0 reader: drag 0.4 in place of 0.5, and below it a
            // hit radius of 0.02 in place of 0.
            proto.dragForce = std::clamp(vrmjson::Float(g, "dragForce", 0.4f, where), 0.0f, 1.0f);
            proto.hitRadius = std::max(0.0f, vrmjson::Float(g, "hitRadius", 0.02f, where));
            int center = vrmjson::Int(g, "center", -1, where);
            if (center >= 0 && static_cast<size_t>(center) >= out_.nodes.size())
                Fail(where + ": center does not exist");
            std::vector<int> groups;
            for (auto& c : vrmjson::Array(g, "colliderGroups", where)) {
                if (!c.is_number_integer() || c.get<long long>() < 0 ||
                    static_cast<size_t>(c.get<long long>()) >= out_.colliderGroups.size())
                    Fail(where + ": collider group does not exist");
                groups.push_back(c.get<int>());
            }
            std::string comment = vrmjson::Str(g, "comment", "", where);
            // Each root swings with everything below it: one chain along first
            // children, a new chain for every further child.
            std::vector<int> starts;
            // Checked here because the walk below uses these numbers directly as node indices.
            for (auto& b : vrmjson::Array(g, "bones", where)) {
                if (!b.is_number_integer() || b.get<long long>() < 0 ||
                    static_cast<size_t>(b.get<long long>()) >= out_.nodes.size())
                    Fail(where + ": bone node does not exist");
                starts.push_back(b.get<int>());
            }
            // Works like a queue. If root 1 has the children 2 and 3, and 2 has the child 4, the
            // first chain is 1, 2, 4 while 3 is queued and then starts a chain of its own. Chains
            // from one bone group share its centre, colliders and parameters.
            while (!starts.empty()) {
                int n = starts.front();
                starts.erase(starts.begin());
                VrmSpring s;
                s.name = comment;
                s.center = center;
                s.colliderGroups = groups;
                // Makes the last joint swing too, as 0.x expects; otherwise a root without
                // children would not move at all.
                s.virtualTail = true;
                for (;;) {
                    VrmSpringJoint j = proto;
                    j.node = n;
                    s.joints.push_back(j);
                    const auto& ch = out_.nodes[static_cast<size_t>(n)].children;
                    if (ch.empty()) break;
                    for (size_t k = 1; k < ch.size(); ++k) starts.push_back(ch[k]);
                    n = ch[0];
                    // In a checked hierarchy a chain has at most as many joints as there are
                    // nodes, so this only stops an endless loop should that guarantee be lost.
                    if (s.joints.size() > out_.nodes.size()) Fail(where + ": chain longer than the model");
                }
                out_.springs.push_back(std::move(s));
            }
        }
    }

    // Takes toon settings from the 0.x material list, which is tied to the glTF materials by name.
    // Entries for other shaders or without a matching material are skipped, and if several
    // materials share a name, the first one gets the settings.
    void ReadMaterials0(const json& props) {
        for (auto& p : props) {
            std::string name = vrmjson::Str(p, "name", "", "material properties");
            std::string shader = vrmjson::Str(p, "shader", "", "material properties");
            if (shader != "VRM/MToon") continue;
            auto it = std::find_if(out_.materials.begin(), out_.materials.end(),
                                   [&](auto& m) { return m.name == name; });
            if (it == out_.materials.end()) continue;
            const json f = p.value("floatProperties", json::object());
            const json vec = p.value("vectorProperties", json::object());
            // Returns the number stored under the key, or the default if it is absent or not a
            // number.
            auto fl = [&](const char* k, float d) {
                return f.contains(k) && f[k].is_number() ? f[k].get<float>() : d;
            };
            // Needs at least three numbers and otherwise returns the default as a whole, not a mix
            // of both. A fourth component, such as alpha, is ignored.
            auto v3 = [&](const char* k, glm::vec3 d) {
                if (!vec.contains(k) || !vec[k].is_array() || vec[k].size() < 3) return d;
                for (int c = 0; c < 3; ++c)
                    if (!vec[k][static_cast<size_t>(c)].is_number()) return d;
                return glm::vec3(vec[k][0].get<float>(), vec[k][1].get<float>(), vec[k][2].get<float>());
            };
            VrmMToon mt;
            mt.shadeColorFactor = v3("_ShadeColor", mt.shadeColorFactor);
            mt.shadingToonyFactor = fl("_ShadeToony", mt.shadingToonyFactor);
            mt.shadingShiftFactor = fl("_ShadeShift", mt.shadingShiftFactor);
            mt.parametricRimColorFactor = v3("_RimColor", mt.parametricRimColorFactor);
            mt.rimLightingMixFactor = fl("_RimLightingMix", mt.rimLightingMixFactor);
            mt.parametricRimFresnelPowerFactor = fl("_RimFresnelPower", mt.parametricRimFresnelPowerFactor);
            mt.parametricRimLiftFactor = fl("_RimLift", mt.parametricRimLiftFactor);
            // The mode is stored as a float: 1 is world, 2 is screen, and other values mean no
            // outline.
            int ow = static_cast<int>(fl("_OutlineWidthMode", 0));
            mt.outlineWidthMode = ow == 1   ? VrmOutlineWidthMode::WorldCoordinates
                                  : ow == 2 ? VrmOutlineWidthMode::ScreenCoordinates
                                            : VrmOutlineWidthMode::None;
            // 0.x outline widths are in centimetres.
            mt.outlineWidthFactor = fl("_OutlineWidth", 0) * 0.01f;
            mt.outlineColorFactor = v3("_OutlineColor", mt.outlineColorFactor);
            mt.outlineLightingMixFactor = fl("_OutlineLightingMix", mt.outlineLightingMixFactor);
            // Replaces the material's whole toon block, including one read from the glTF extension
            // earlier.
            it->mtoon = mt;
        }
    }

    // ---- Humanoid checks (both versions)

    void CheckHumanoid() {
        // Two passes over the bones. The first makes sure that required bones are present and that
        // no node serves as two bones; the second compares the bone order with the node hierarchy.
        std::map<int, int> boneOfNode;
        for (int i = 0; i < kHumanBoneCount; ++i) {
            int n = out_.humanBones[static_cast<size_t>(i)];
            auto bone = HumanBones::At(i);
            if (n < 0) {
                if (HumanBones::IsRequired(bone))
                    Fail("humanoid: required bone " + std::string(HumanBones::Name(bone)) + " is missing");
                continue;
            }
            // emplace leaves an existing entry alone, so on a clash the iterator still shows the
            // bone that took the node first, and the message can name both.
            auto [it, fresh] = boneOfNode.emplace(n, i);
            if (!fresh)
                Fail("humanoid: node " + std::to_string(n) + " is both " +
                     std::string(HumanBones::Name(HumanBones::At(it->second))) + " and " +
                     std::string(HumanBones::Name(bone)));
        }
        for (int i = 1; i < kHumanBoneCount; ++i) {
            int n = out_.humanBones[static_cast<size_t>(i)];
            if (n < 0) continue;
            // Optional bones may be absent, so the climb goes on to the nearest parent bone that
            // has a node. LastBone marks the end of the climb, where there is nothing to compare
            // with.
            auto p = HumanBones::Parent(HumanBones::At(i));
            while (p != HumanBodyBones::LastBone && out_.HumanBoneNode(p) < 0) p = HumanBones::Parent(p);
            if (p == HumanBodyBones::LastBone) continue;
            // Nodes that are not bones may lie between the two, because any depth below the parent
            // bone is accepted.
            if (!IsAncestor(out_.HumanBoneNode(p), n))
                Fail("humanoid: " + std::string(HumanBones::Name(HumanBones::At(i))) + " is not below " +
                     std::string(HumanBones::Name(p)));
        }
    }

    // Used beside the tinygltf model for raw JSON, extensions and bounds to accessor data; the
    // model reference below points into this same document.
    GltfDocument& doc_;
    const tinygltf::Model& m_;
    VrmModelData& out_;
    bool vrm0_ = false;
    // Set once in Run and then applied by the readers to what they store, so geometry in the
    // output is already converted.
    Mirror mirror_;
};
}  // namespace

// Reads a whole file into memory. The size is found by seeking to the end and is compared with the
// limit before the buffer is allocated, so an oversized file costs no memory. A file of exactly
// maxBytes is accepted, and an empty one gives an empty vector without a read.
std::vector<std::uint8_t> ReadFileBounded(const std::filesystem::path& file, std::uint64_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw VrmImportError("cannot open " + file.string());
    in.seekg(0, std::ios::end);
    auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(0, in.tellg()));
    if (size > maxBytes)
        throw VrmImportError(file.string() + ": " + std::to_string(size) + " bytes exceed the limit");
    in.seekg(0);
    std::vector<std::uint8_t> bytes(size);
    if (size && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        throw VrmImportError("cannot read " + file.string());
    return bytes;
}

// Parses a model held in memory. The data is handed out only after the run has finished, so
// callers do not see a half-filled model. It holds copies and no pointers into the document, which
// is released on return.
std::shared_ptr<VrmModelData> VrmParser::Parse(std::span<const std::uint8_t> bytes,
                                               const GltfLimits& limits) {
    auto doc = GltfDocument::Parse(bytes, limits);
    auto data = std::make_shared<VrmModelData>();
    try {
        Parser(*doc, *data).Run();
    } catch (const VrmImportError&) {
        // Import errors already have their full message and pass through unchanged; other standard
        // exceptions, such as a JSON type error, are wrapped below so callers have one type to
        // catch.
        throw;
    } catch (const std::exception& e) {
        throw VrmImportError(std::string("VRM: ") + e.what());
    }
    return data;
}

// Reads the file within the size limit, then parses it. Reading stays outside the try block
// because its errors already name the file; parse errors get the file name put in front, without
// the folder.
std::shared_ptr<VrmModelData> VrmParser::ParseFile(const std::filesystem::path& file,
                                                   const GltfLimits& limits) {
    auto bytes = ReadFileBounded(file, limits.maxFileBytes);
    try {
        return Parse(bytes, limits);
    } catch (const VrmImportError& e) {
        throw VrmImportError(file.filename().string() + ": " + e.what());
    }
}

}  // namespace engine
