/*
 * Holds three process-wide tables, each built on first use: the shaders by name, the numbers given
 * to property names, and the global keywords. The first shader lookup builds the built-in shaders,
 * and their constructors number their properties, so the property table has to work while the
 * shader table is still being filled. Materials and the scene renderer then refer to properties by
 * number and take render queues and keywords from here.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "engine/render/OcclusionShaderSources.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

using P = ShaderProperty;
using T = ShaderPropertyType;

// Short forms for the tables below. The default texture is filled in for numbers too, and a
// texture's vector stays zero.
P Col(std::string name, glm::vec4 v) {
    return {std::move(name), T::Color, v, "white"};
}
P Flt(std::string name, float v) {
    return {std::move(name), T::Float, glm::vec4(v, 0, 0, 0), "white"};
}
P Int(std::string name, int v) {
    return {std::move(name), T::Int, glm::vec4(static_cast<float>(v), 0, 0, 0), "white"};
}
P Tex(std::string name, std::string def = "white") {
    return {std::move(name), T::Texture, glm::vec4(0), std::move(def)};
}

// Owns the shaders. Each sits behind a unique_ptr and none is removed, so pointers from Find and
// Create hold for as long as the library does. std::less<> allows lookup by string_view without
// building a string.
struct Library {
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
    Library() {
        namespace src = render::shader_sources;
        // The last two arguments are the outline fragment source, where an empty one means no
        // outline pass, and the UI flag.
        Add(std::make_unique<Shader>(
            "Unlit",
            std::vector<P>{Col("_Color", glm::vec4(1)), Tex("_MainTex"), Flt("_Cutoff", 0.5f),
                           Int("_Mode", 0), Int("_CullMode", 2)},
            std::vector<std::string>{}, src::kMeshVertex, src::kUnlitFragment, "", false));
        // The outline source is present but "_Outline_Width" defaults to 0, so the scene renderer
        // adds the outline pass only for materials that set a width.
        Add(std::make_unique<Shader>(
            "Toon",
            std::vector<P>{
                Col("_Color", glm::vec4(1)), Tex("_MainTex"),
                Col("_ShadeColor", glm::vec4(0.6f, 0.6f, 0.7f, 1)), Tex("_ShadeTex"),
                Flt("_ShadeShift", 0.0f), Flt("_ShadeToony", 0.9f), Col("_RimColor", glm::vec4(0, 0, 0, 1)),
                Flt("_RimFresnelPower", 5.0f), Flt("_RimLift", 0.0f), Flt("_RimLight_InsideMask", 0.0f),
                Col("_EmissionColor", glm::vec4(0, 0, 0, 1)), Flt("_Outline_Width", 0.0f),
                Col("_OutlineColor", glm::vec4(0, 0, 0, 1)), Flt("_OutlineLightingMix", 1.0f),
                Flt("_Offset_Z", 0.0f), Flt("_Cutoff", 0.5f), Int("_Mode", 0), Int("_CullMode", 2)},
            std::vector<std::string>{}, src::kMeshVertex, src::kToonFragment, src::kOutlineFragment, false));
        // The UI flag makes the scene renderer skip materials of this shader.
        Add(std::make_unique<Shader>("UI/Default",
                                     std::vector<P>{Tex("_MainTex"), Col("_Color", glm::vec4(1))},
                                     std::vector<std::string>{}, src::kUiVertex, src::kUiFragment, "", true));
        AddOcclusionShaders();
    }
    // The AR scene's: composites of the camera feed and planes that only hide.
    void AddOcclusionShaders() {
        namespace src = render::shader_sources;
        // "_CameraDepthTexture" is the global that SceneRenderer sets while a camera's effects
        // run.
        Add(std::make_unique<Shader>(
            "AR/PeopleOcclusion",
            std::vector<P>{Tex("_MainTex"), Tex("_CameraFeed", "black"), Tex("_OcclusionStencil", "black"),
                           Tex("_OcclusionDepth", "black"), Tex("_CameraDepthTexture"),
                           Int("_FlagFlipVert", 0), Int("_FlagFlipHor", 0), Int("_FlagRotate90", 0),
                           Col("_MultiplyColor", glm::vec4(1))},
            std::vector<std::string>{}, src::kMeshVertex, src::kPeopleOcclusionFragment, "", false));
        Add(std::make_unique<Shader>(
            "AR/PeopleOcclusionNormal", std::vector<P>{Tex("_MainTex"), Col("_MultiplyColor", glm::vec4(1))},
            std::vector<std::string>{}, src::kMeshVertex, src::kPeopleOcclusionNormalFragment, "", false));
        // Mode 3 blends a transparent colour with depth writes; the queue puts it
        // before the solid geometry, so whatever lies behind fails the depth test.
        Add(std::make_unique<Shader>("AR/PlaneOcclusion",
                                     std::vector<P>{Int("_Mode", 3), Int("_CullMode", 0)},
                                     std::vector<std::string>{"Disable_Plane"}, src::kMeshVertex,
                                     src::kPlaneOcclusionFragment, "", false))
            ->SetRenderQueue(1990);
        // No fixed queue here, so the default mode 2 puts it at 3000 among the transparent
        // surfaces.
        Add(std::make_unique<Shader>("AR/PlaneNothing", std::vector<P>{Int("_Mode", 2), Int("_CullMode", 0)},
                                     std::vector<std::string>{}, src::kMeshVertex, src::kPlaneNothingFragment,
                                     "", false));
    }
    Shader* Add(std::unique_ptr<Shader> s) {
        std::string name = s->Name();
        // When the name is taken, emplace keeps the stored shader and the new one is dropped; the
        // pointer returned is the stored one either way.
        return shaders.emplace(std::move(name), std::move(s)).first->second.get();
    }
};

Library& Shaders() {
    // The Library constructor must not reach Find or Create: entering this initialisation again
    // from within is undefined behaviour.
    static Library library;
    return library;
}

// The two containers mirror each other: names[ids[n]] is n. Names are never removed, so a number
// stays valid.
struct PropertyNames {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};
PropertyNames& PropertyTable() {
    static PropertyNames* p = new PropertyNames();  // outlives every static that might ask
    return *p;
}

struct Keywords {
    std::vector<std::string> list;
    unsigned version = 1;
};
Keywords& Global() {
    static Keywords k;
    return k;
}

}  // namespace

Shader::Shader(std::string name, std::vector<ShaderProperty> properties, std::vector<std::string> keywords,
               std::string vertex, std::string fragment, std::string outlineFragment, bool ui)
    : properties_(std::move(properties)),
      keywords_(std::move(keywords)),
      vertex_(std::move(vertex)),
      fragment_(std::move(fragment)),
      outlineFragment_(std::move(outlineFragment)),
      ui_(ui) {
    SetName(std::move(name));
    // Runs parallel to properties_; FindProperty relies on equal indexes.
    for (auto& p : properties_) propertyIds_.push_back(PropertyToID(p.name));
}

Shader* Shader::Find(std::string_view name) {
    auto& lib = Shaders();
    auto it = lib.shaders.find(name);
    return it == lib.shaders.end() ? nullptr : it->second.get();
}

Shader* Shader::Create(std::string name, std::vector<ShaderProperty> properties,
                       std::vector<std::string> keywords, std::string vertex, std::string fragment) {
    // The other arguments are ignored when the name is taken, even if the sources differ.
    if (Shader* existing = Find(name)) return existing;
    return Shaders().Add(std::make_unique<Shader>(std::move(name), std::move(properties), std::move(keywords),
                                                  std::move(vertex), std::move(fragment), "", false));
}

const char* Shader::StandardVertexSource() {
    return render::shader_sources::kMeshVertex;
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, s] : Shaders().shaders) out.push_back(name);
    return out;
}

int Shader::PropertyToID(std::string_view name) {
    auto& p = PropertyTable();
    std::lock_guard lock(p.mutex);
    if (auto it = p.ids.find(name); it != p.ids.end()) return it->second;
    // The number is the index the name is about to get: the first name asked for is 0, the next 1.
    // It depends on the order of asking, so it should not be saved between runs.
    int id = static_cast<int>(p.names.size());
    p.names.emplace_back(name);
    p.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::IdToName(int id) {
    auto& p = PropertyTable();
    std::lock_guard lock(p.mutex);
    static const std::string empty;
    if (id < 0 || id >= static_cast<int>(p.names.size())) return empty;
    return p.names[static_cast<size_t>(id)];
}

void Shader::EnableKeyword(std::string_view keyword) {
    auto& g = Global();
    if (std::find(g.list.begin(), g.list.end(), keyword) != g.list.end()) return;
    g.list.emplace_back(keyword);
    // Sorting makes the list depend on the set of keywords and not on the order of enabling: "B"
    // then "A" gives the same list as "A" then "B".
    std::sort(g.list.begin(), g.list.end());
    // Reached only on a real change; enabling a keyword twice leaves the version alone.
    ++g.version;
}

void Shader::DisableKeyword(std::string_view keyword) {
    auto& g = Global();
    auto it = std::find(g.list.begin(), g.list.end(), keyword);
    if (it == g.list.end()) return;
    // Erasing keeps the rest in order, so no new sort is needed.
    g.list.erase(it);
    ++g.version;
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
    auto& g = Global();
    return std::find(g.list.begin(), g.list.end(), keyword) != g.list.end();
}

const std::vector<std::string>& Shader::GlobalKeywords() {
    return Global().list;
}
unsigned Shader::GlobalKeywordVersion() {
    return Global().version;
}

const ShaderProperty* Shader::FindProperty(int id) const {
    for (size_t i = 0; i < propertyIds_.size(); ++i)
        if (propertyIds_[i] == id) return &properties_[i];
    return nullptr;
}

// A fixed queue beats the UI flag, which beats the mode: "AR/PlaneOcclusion" stays at 1990
// although mode 3 alone would give 3000. Cutout's 2450 lies below the scene renderer's limit of
// 2500, so it is sorted near to far like solid geometry. Unknown modes count as opaque.
int Shader::QueueForMode(int mode) const {
    if (queue_ >= 0) return queue_;
    if (ui_) return 3000;
    switch (mode) {
        case 1:
            return 2450;  // alpha test, after the solid geometry
        case 2:
        case 3:
            return 3000;
        default:
            return 2000;
    }
}

}  // namespace engine
