#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {

enum class ShaderPropertyType { Color, Vector, Float, Int, Texture };

// A property a shader reads, with the value used when a material sets none.
struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    glm::vec4 defaultValue{0.0f};          // colours and vectors; x holds floats and ints
    std::string defaultTexture = "white";  // "white", "black", "gray" or "bump"
};

// One of the renderer's built-in shaders, found by name. Shaders live as long
// as the process; materials point at them.
//
//   "Unlit"      colour times texture, no lighting.
//   "Toon"       a cel-shaded lit shader for VRM toon materials: base and shade
//                colours, shading shift and toony, rim light, an inverted-hull
//                outline with a width, and the opaque/cutout/transparent modes.
//   "UI/Default" what canvases draw with (texture times vertex colour, blended).
//   "AR/PeopleOcclusion", "AR/PeopleOcclusionNormal"  the AR camera's
//                composites (see docs/render.md); "AR/PlaneOcclusion" (depth
//                only, before the solid geometry) and "AR/PlaneNothing" for
//                the detected planes.
//
// Unlit and Toon share "_Mode": 0 opaque, 1 cutout (discards alpha below
// "_Cutoff"), 2 transparent (blended, no depth write), 3 transparent with
// depth write; and "_CullMode": 0 off, 1 front, 2 back (the default).
class Shader : public Object {
public:
    // nullptr when no shader has that name.
    static Shader* Find(std::string_view name);
    static std::vector<std::string> Names();

    // A number for a property name, the same for the whole process (faster
    // than the name when set every frame).
    static int PropertyToID(std::string_view name);
    static const std::string& IdToName(int id);

    // Keywords on for every material (until disabled again).
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
    static const std::vector<std::string>& GlobalKeywords();
    // Bumped when the global keywords change.
    static unsigned GlobalKeywordVersion();

    const std::vector<ShaderProperty>& Properties() const { return properties_; }
    const ShaderProperty* FindProperty(int id) const;
    bool HasProperty(int id) const { return FindProperty(id) != nullptr; }
    // Keywords the shader's code reacts to.
    const std::vector<std::string>& Keywords() const { return keywords_; }
    // Render queue for a material in `mode` ("_Mode").
    int QueueForMode(int mode) const;
    // Puts every material of this shader in one queue whatever its mode
    // (-1, the default: by mode).
    void SetRenderQueue(int queue) { queue_ = queue; }

    const std::string& VertexSource() const { return vertex_; }
    const std::string& FragmentSource() const { return fragment_; }
    // The fragment program of the outline pass (the toon shader's inverted
    // hull, drawn when "_Outline_Width" is above 0); empty when none.
    const std::string& OutlineFragmentSource() const { return outlineFragment_; }
    bool HasOutlinePass() const { return !outlineFragment_.empty(); }
    // Drawn on canvases: no lighting and no depth.
    bool IsUi() const { return ui_; }

    // Adds a shader of the app's own (GLSL 3.30 core bodies without the
    // #version line; the keywords in effect arrive as #defines). Vertex
    // inputs, built-in uniforms (u_Model, u_View, u_Proj, u_NormalMatrix,
    // u_CameraPos, u_LightDir, u_LightColor, u_Ambient) and "<texture>_ST"
    // follow the built-in shaders. Returns the existing shader when the name
    // is taken.
    static Shader* Create(std::string name, std::vector<ShaderProperty> properties,
                          std::vector<std::string> keywords, std::string vertex, std::string fragment);
    // The mesh vertex program the built-in shaders use (for Create).
    static const char* StandardVertexSource();

    Shader(std::string name, std::vector<ShaderProperty> properties, std::vector<std::string> keywords,
           std::string vertex, std::string fragment, std::string outlineFragment, bool ui);

private:
    std::vector<ShaderProperty> properties_;
    std::vector<int> propertyIds_;
    std::vector<std::string> keywords_;
    std::string vertex_;
    std::string fragment_;
    std::string outlineFragment_;
    bool ui_ = false;
    int queue_ = -1;
};

}  // namespace engine
