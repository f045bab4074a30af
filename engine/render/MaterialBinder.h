#pragma once

#include <unordered_map>

#include "engine/render/GpuResources.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

namespace engine::render {

// Puts a material's values into a program's uniforms and its mode into the
// GL state (blending, depth writes, culling).
class MaterialBinder {
public:
    // Uniforms and textures; material nullptr uses the shader's defaults.
    static void Bind(GpuProgram& program, const Shader& shader, const Material* material,
                     GpuResources& resources, const std::unordered_map<int, GLuint>& globals);
    // Blend and depth state for "_Mode" and face culling for "_CullMode";
    // `outline` culls the front faces instead (the inverted hull).
    static void ApplyState(const Material& material, bool outline);
};

}  // namespace engine::render
