/*
 * Turns parsed model data into textures, materials and meshes, then puts renderers that use them
 * on the nodes of a built instance. Build first asks AssetsFor for the shared assets, which are
 * cached per application and rebuilt when a material or mesh in them has gone. Textures come
 * before materials, because materials look their textures up by index, and the asset lists keep
 * the index order of the model data so that its indices stay valid. Expressions then receive
 * callbacks that write morph weights, colours and texture transforms into those renderers and
 * shared materials.
 */
#include "engine/vrm/VrmRenderBuilder.h"

#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Texture.h"
#include "engine/vrm/VrmExpressions.h"
#include "engine/vrm/VrmInstance.h"

namespace engine {
namespace {
// Inclusive limit in pixels for either side of a PNG: 8192 passes, 8193 is refused.
constexpr std::uint32_t kMaxImageSide = 8192;

// Per-application cache of render assets, keyed by the model data.
struct AssetCache {
    // The key is a bare address, so the weak pointer beside it tells whether the model behind that
    // address still exists. It also keeps the cache from holding the model in memory.
    std::map<const VrmModelData*,
             std::pair<std::weak_ptr<const VrmModelData>, std::shared_ptr<VrmRenderAssets>>>
        entries;
};

// Ownership moves to the current World and the caller keeps only a plain pointer. Assets can
// therefore disappear while the cache still lists them, which is why Alive is checked before
// reuse.
template <class T>
T* Adopt(std::unique_ptr<T> o) {
    return static_cast<T*>(World::Current().AdoptAsset(std::move(o)));
}

// A PNG announcing an absurd size is refused before any decoder allocates for it.
bool PlausibleImage(const VrmImage& im) {
    // Width and height are big-endian at byte offsets 16 and 20 of a PNG, so 24 bytes must be
    // present before they are read. The bytes 00 00 08 00 give 2048. Data without the PNG
    // signature, or shorter than that, only has to be non-empty here and is left for the decoder
    // to judge.
    const auto& b = im.bytes;
    if (b.size() >= 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        auto be = [&](size_t o) {
            return (std::uint32_t(b[o]) << 24) | (std::uint32_t(b[o + 1]) << 16) |
                   (std::uint32_t(b[o + 2]) << 8) | b[o + 3];
        };
        std::uint32_t w = be(16), h = be(20);
        return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
    }
    return !b.empty();
}

// A negative index means no texture, and an empty entry means its image failed to decode. Both
// leave the property untouched, so the material draws with what its shader has there by default.
void SetTexture(Material& m, const char* name, const VrmTextureRef& ref, const VrmRenderAssets& a) {
    if (ref.texture < 0 || static_cast<size_t>(ref.texture) >= a.textures.size()) return;
    Texture* t = a.textures[static_cast<size_t>(ref.texture)].Get();
    if (!t) return;
    m.SetTexture(name, t);
    m.SetTextureScale(name, ref.scale);
    m.SetTextureOffset(name, ref.offset);
}

// Needs the textures of the asset set to be filled in already. MToon values win over the unlit
// flag: a material with both still gets the Toon shader, and one with neither gets Toon with just
// the base properties set.
std::unique_ptr<Material> MakeMaterial(const VrmMaterial& vm, const VrmRenderAssets& a) {
    Shader* shader = Shader::Find(vm.unlit && !vm.mtoon ? "Unlit" : "Toon");
    auto m = std::make_unique<Material>(shader);
    m->SetName(vm.name);
    m->SetColor("_Color", vm.baseColorFactor);
    SetTexture(*m, "_MainTex", vm.baseColorTexture, a);
    m->SetColor("_EmissionColor", glm::vec4(vm.emissiveFactor, 1));
    m->SetFloat("_Cutoff", vm.alphaCutoff);
    // Mode 0 is opaque, 1 is alpha mask, 2 is blend, and 3, chosen below, is blend that also
    // writes depth.
    int mode = vm.alphaMode == VrmAlphaMode::Mask ? 1 : vm.alphaMode == VrmAlphaMode::Blend ? 2 : 0;
    if (vm.mtoon) {
        const VrmMToon& t = *vm.mtoon;
        // Must run before the queue test below and before _Mode is stored, since both use the
        // final mode.
        if (mode == 2 && t.transparentWithZWrite) mode = 3;
        m->SetColor("_ShadeColor", glm::vec4(t.shadeColorFactor, 1));
        SetTexture(*m, "_ShadeTex", t.shadeMultiplyTexture, a);
        m->SetFloat("_ShadeShift", t.shadingShiftFactor);
        m->SetFloat("_ShadeToony", t.shadingToonyFactor);
        m->SetColor("_RimColor", glm::vec4(t.parametricRimColorFactor, 1));
        m->SetFloat("_RimFresnelPower", t.parametricRimFresnelPowerFactor);
        m->SetFloat("_RimLift", t.parametricRimLiftFactor);
        // The width factor may be non-zero even when the outline is switched off, so the mode
        // decides and forces zero.
        m->SetFloat("_Outline_Width",
                    t.outlineWidthMode == VrmOutlineWidthMode::None ? 0.0f : t.outlineWidthFactor);
        m->SetColor("_OutlineColor", glm::vec4(t.outlineColorFactor, 1));
        m->SetFloat("_OutlineLightingMix", t.outlineLightingMixFactor);
        m->SetFloat("_Offset_Z", 0.0f);
        // The offset orders transparent materials among themselves around queue 3000, so -2 gives
        // 2998. Opaque and masked materials ignore it and keep the queue they have.
        if (t.renderQueueOffsetNumber != 0 && mode >= 2) m->SetRenderQueue(3000 + t.renderQueueOffsetNumber);
    }
    m->SetInt("_Mode", mode);
    m->SetInt("_CullMode", vm.doubleSided ? 0 : 2);
    return m;
}

// Joins all primitives into one vertex buffer with one submesh per primitive, in the same order,
// which Build relies on when it lists materials. Attribute arrays that are present must be as long
// as the primitive's positions, or later primitives would read the wrong vertices.
std::unique_ptr<Mesh> MakeMesh(const VrmMesh& vm, const VrmSkin* skin) {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetName(vm.name);
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
    std::vector<BoneWeight> weights;
    // An optional attribute is kept if at least one primitive has it, and the others are padded.
    // Skinning is stricter: a single primitive without joints makes the whole mesh unskinned, as
    // there is no sensible weight to pad with.
    bool anyNormals = false, anyUv = false, anyColors = false, skinned = skin != nullptr;
    for (auto& p : vm.primitives) {
        anyNormals |= !p.normals.empty();
        anyUv |= !p.uv0.empty();
        anyColors |= !p.colors.empty();
        skinned &= !p.joints.empty();
    }
    std::vector<std::vector<std::uint32_t>> subs;
    for (auto& p : vm.primitives) {
        // Indices in the data count from the start of their own primitive. If the first primitive
        // has 100 vertices, base is 100 for the second and its index 0 becomes 100.
        auto base = static_cast<std::uint32_t>(pos.size());
        size_t n = p.positions.size();
        pos.insert(pos.end(), p.positions.begin(), p.positions.end());
        if (anyNormals) {
            if (p.normals.empty())
                nrm.insert(nrm.end(), n, glm::vec3(0, 1, 0));
            else
                nrm.insert(nrm.end(), p.normals.begin(), p.normals.end());
        }
        if (anyUv) {
            if (p.uv0.empty())
                uv.insert(uv.end(), n, glm::vec2(0.0f));
            else
                uv.insert(uv.end(), p.uv0.begin(), p.uv0.end());
        }
        if (anyColors) {
            if (p.colors.empty())
                col.insert(col.end(), n, glm::vec4(1.0f));
            else
                col.insert(col.end(), p.colors.begin(), p.colors.end());
        }
        if (skinned)
            for (size_t i = 0; i < n; ++i) weights.push_back({glm::ivec4(p.joints[i]), p.weights[i]});
        std::vector<std::uint32_t> idx(p.indices);
        for (auto& i : idx) i += base;
        subs.push_back(std::move(idx));
    }
    mesh->SetVertices(pos);
    if (anyNormals) mesh->SetNormals(nrm);
    if (anyUv) mesh->SetUV(uv);
    if (anyColors) mesh->SetColors(col);
    mesh->SetSubMeshCount(static_cast<int>(std::max<size_t>(1, subs.size())));
    for (size_t s = 0; s < subs.size(); ++s) mesh->SetTriangles(std::move(subs[s]), static_cast<int>(s));
    // Runs after the triangles are set, because normals are derived from them, and only if no
    // primitive supplied its own.
    if (!anyNormals) mesh->RecalculateNormals();
    if (skinned) {
        mesh->SetBoneWeights(std::move(weights));
        mesh->SetBindPoses(skin->inverseBindMatrices);
    }
    // Shape t of the mesh is target t of the data. Default weights and expression binds address
    // shapes by this index, so a target that a primitive lacks is filled with zero offsets rather
    // than skipped.
    for (size_t t = 0; t < vm.targetNames.size(); ++t) {
        std::vector<glm::vec3> dv, dn;
        bool normals = false;
        // Normal offsets are built only if some primitive has them for this target; otherwise dn
        // stays empty.
        for (auto& p : vm.primitives) normals |= t < p.targets.size() && !p.targets[t].normals.empty();
        for (auto& p : vm.primitives) {
            size_t n = p.positions.size();
            const VrmMorphTarget* mt = t < p.targets.size() ? &p.targets[t] : nullptr;
            if (mt && !mt->positions.empty())
                dv.insert(dv.end(), mt->positions.begin(), mt->positions.end());
            else
                dv.insert(dv.end(), n, glm::vec3(0.0f));
            if (normals) {
                if (mt && !mt->normals.empty())
                    dn.insert(dn.end(), mt->normals.begin(), mt->normals.end());
                else
                    dn.insert(dn.end(), n, glm::vec3(0.0f));
            }
        }
        std::string name = vm.targetNames[t];
        // Names must be unique within a mesh.
        if (mesh->GetBlendShapeIndex(name) >= 0) name += "_" + std::to_string(t);
        mesh->AddBlendShape(name, std::move(dv), std::move(dn));
    }
    mesh->RecalculateBounds();
    return mesh;
}
}  // namespace

// Textures are left out on purpose of the test: an undecodable image leaves an empty entry, and
// counting it would rebuild the assets on every call.
bool VrmRenderAssets::Alive() const {
    for (auto& m : materials)
        if (!m) return false;
    for (auto& m : meshes)
        if (!m) return false;
    return static_cast<bool>(fallback);
}

std::shared_ptr<VrmRenderAssets> VrmRenderBuilder::AssetsFor(
    const std::shared_ptr<const VrmModelData>& data) {
    auto& cache = Application::Current().GetService<AssetCache>();
    // Entries of freed models go first, since a new model may be allocated at an old address and
    // would otherwise be handed the wrong assets.
    std::erase_if(cache.entries, [](auto& e) { return e.second.first.expired(); });
    auto it = cache.entries.find(data.get());
    if (it != cache.entries.end() && it->second.second->Alive()) return it->second.second;

    auto a = std::make_shared<VrmRenderAssets>();
    const VrmModelData& d = *data;
    for (size_t i = 0; i < d.textures.size(); ++i) {
        const VrmTexture& t = d.textures[i];
        const VrmImage& im = d.images[static_cast<size_t>(t.image)];
        std::unique_ptr<Texture> tex;
        std::string error;
        if (PlausibleImage(im))
            tex = Texture::Decode(im.bytes, &error);
        else
            error = "its size is out of range";
        if (!tex) {
            Log::Warning("VRM {}: texture {} cannot be decoded ({}); drawn without it", d.meta.name, i,
                         error);
            // The empty entry keeps later textures at their own index.
            a->textures.emplace_back();
            continue;
        }
        tex->SetName(im.name);
        // Filter and wrap values other than the two tested here fall back to bilinear and repeat.
        tex->SetFilterMode(t.magFilter == 9728 ? Texture::FilterMode::Point : Texture::FilterMode::Bilinear);
        tex->SetWrapMode(t.wrapS == 33071 ? Texture::WrapMode::Clamp : Texture::WrapMode::Repeat);
        a->textures.emplace_back(Adopt(std::move(tex)));
    }
    for (auto& m : d.materials) a->materials.emplace_back(Adopt(MakeMaterial(m, *a)));
    // Used for primitives that name no material; apart from its name it has the default values of
    // VrmMaterial.
    VrmMaterial plain;
    plain.name = "Default";
    a->fallback = Adopt(MakeMaterial(plain, *a));
    // One mesh per glTF mesh; a mesh used with two skins would need two copies,
    // which VRM models do not do: the first skin that uses it decides.
    std::vector<int> skinOfMesh(d.meshes.size(), -1);
    for (auto& n : d.nodes)
        if (n.mesh >= 0 && n.skin >= 0 && skinOfMesh[static_cast<size_t>(n.mesh)] < 0)
            skinOfMesh[static_cast<size_t>(n.mesh)] = n.skin;
    for (size_t i = 0; i < d.meshes.size(); ++i) {
        int s = skinOfMesh[i];
        a->meshes.emplace_back(
            Adopt(MakeMesh(d.meshes[i], s >= 0 ? &d.skins[static_cast<size_t>(s)] : nullptr)));
    }
    // Stored last, so an exception while building leaves no half-made set in the cache. This also
    // replaces an entry that was no longer alive.
    cache.entries[data.get()] = {data, a};
    return a;
}

// The instance must already have a transform for each node index used here, as renderers and bones
// are attached through them.
void VrmRenderBuilder::Build(const std::shared_ptr<const VrmModelData>& data, VrmInstance& instance) {
    auto assets = AssetsFor(data);
    const VrmModelData& d = *data;
    for (size_t i = 0; i < d.nodes.size(); ++i) {
        const VrmNode& n = d.nodes[i];
        if (n.mesh < 0) continue;
        Transform* t = instance.Node(static_cast<int>(i));
        Mesh* mesh = assets->meshes[static_cast<size_t>(n.mesh)].Get();
        const VrmMesh& vm = d.meshes[static_cast<size_t>(n.mesh)];
        std::vector<Material*> mats;
        for (auto& p : vm.primitives)
            mats.push_back(p.material >= 0 ? assets->materials[static_cast<size_t>(p.material)].Get()
                                           : assets->fallback.Get());
        // A node may have a skin while its mesh lost its bind poses in MakeMesh for want of
        // joints; it is then drawn unskinned. A mesh with blend shapes still takes the skinned
        // renderer, just without bones.
        bool skinned = n.skin >= 0 && !mesh->BindPoses().empty();
        if (skinned || mesh->BlendShapeCount() > 0) {
            auto* r = t->GetGameObject()->AddComponent<SkinnedMeshRenderer>();
            r->SetSharedMesh(mesh);
            r->SetSharedMaterials(mats);
            if (skinned) {
                const VrmSkin& skin = d.skins[static_cast<size_t>(n.skin)];
                std::vector<Transform*> bones;
                // Bones follow the order of the skin's joints, because vertex joint indices and
                // bind poses refer to positions in that list.
                for (int j : skin.joints) bones.push_back(instance.Node(j));
                r->SetBones(bones);
                // Without a skeleton node the first joint serves as root, so a skin used here
                // needs at least one joint.
                r->SetRootBone(instance.Node(skin.skeleton >= 0 ? skin.skeleton : skin.joints.front()));
            }
            for (size_t w = 0; w < vm.defaultWeights.size(); ++w)
                if (vm.defaultWeights[w] != 0)
                    r->SetBlendShapeWeight(static_cast<int>(w), vm.defaultWeights[w] * 100.0f);
        } else {
            t->GetGameObject()->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            t->GetGameObject()->AddComponent<MeshRenderer>()->SetSharedMaterials(mats);
        }
    }
    if (VrmExpressions* e = instance.expressions.Get()) {
        e->SetMorphWriter([](Transform& node, int morph, float weight) {
            if (auto* r = node.GetGameObject()->GetComponent<SkinnedMeshRenderer>())
                r->SetBlendShapeWeight(morph, weight);
        });
        // Colour binds blend from the material's value as built. The materials are
        // shared by every model built from this data, and so are these changes.
        static const std::map<std::string, std::string> kColorProperty = {{"color", "_Color"},
                                                                          {"emissionColor", "_EmissionColor"},
                                                                          {"shadeColor", "_ShadeColor"},
                                                                          {"rimColor", "_RimColor"},
                                                                          {"outlineColor", "_OutlineColor"}};
        // Start colours by material and bind type, shared with the writer below so they outlive
        // this call. Repeated binds of one pair keep the first value read.
        auto base = std::make_shared<std::map<std::pair<int, std::string>, glm::vec4>>();
        for (auto& ex : d.expressions)
            for (auto& b : ex.materialColorBinds) {
                auto it = kColorProperty.find(b.type);
                Material* m = assets->materials[static_cast<size_t>(b.material)].Get();
                if (it != kColorProperty.end() && m)
                    base->emplace(std::make_pair(b.material, b.type), m->GetColor(it->second));
            }
        e->SetMaterialWriters(
            [assets, base](int material, const std::string& type, glm::vec4 weighted, float weight) {
                auto it = kColorProperty.find(type);
                auto b = base->find({material, type});
                Material* m = assets->materials[static_cast<size_t>(material)].Get();
                if (it == kColorProperty.end() || b == base->end() || !m) return;
                // Blends from the stored colour, not the current one, so repeated writes do not
                // build up. With a stored channel of 1.0, weight 0.25 and a weighted value of
                // 0.125 the result is 0.875; zero for both restores the start colour.
                m->SetColor(it->second, b->second * (1.0f - weight) + weighted);
            },
            [assets](int material, glm::vec2 scale, glm::vec2 offset) {
                if (Material* m = assets->materials[static_cast<size_t>(material)].Get()) {
                    m->SetTextureScale("_MainTex", scale);
                    m->SetTextureOffset("_MainTex", offset);
                }
            });
    }
}

}  // namespace engine
