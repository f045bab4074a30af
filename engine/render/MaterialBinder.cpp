/*
 * Carries a material's values into OpenGL just before a draw. Bind fills the uniforms and sampler
 * units of a program, which must already be in use because glUniform calls act on the current
 * program. ApplyState then sets blending, depth writes and culling in full each time, so nothing
 * carries over from the previous material.
 */
#include "engine/render/MaterialBinder.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine::render {

void MaterialBinder::Bind(GpuProgram& program, const Shader& shader, const Material* material,
                          GpuResources& resources, const std::unordered_map<int, GLuint>& globals) {
    for (auto& u : program.properties) {
        const Material::Value* v = material ? material->FindValue(u.propertyId) : nullptr;
        const ShaderProperty* decl = shader.FindProperty(u.propertyId);
        if (u.type == GL_SAMPLER_2D) {
            // Uploading a texture binds it on the active unit: make that this
            // sampler's unit, or an upload would replace the previous sampler's texture.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            // The texture is chosen in order: the material's own, a global one for the same
            // property, then the default the shader names, or "white" for an undeclared property.
            // Zero means not found at each step.
            GLuint tex = v ? resources.GetTexture(v->texture.Get()) : 0;
            if (!tex) {
                auto g = globals.find(u.propertyId);
                if (g != globals.end()) tex = g->second;
            }
            if (!tex) tex = resources.DefaultTexture(decl ? decl->defaultTexture : "white");
            // Selects the unit again, so the bind is right even if fetching the texture switched
            // units.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            glBindTexture(GL_TEXTURE_2D, tex);
            continue;
        }
        glm::vec4 value = v ? v->value : decl ? decl->defaultValue : glm::vec4(0.0f);
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, value.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(u.location, value.x, value.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(u.location, value.x, value.y, value.z);
                break;
            case GL_FLOAT_VEC4:
                glUniform4f(u.location, value.x, value.y, value.z, value.w);
                break;
            case GL_INT:
            case GL_BOOL:
                glUniform1i(u.location, static_cast<GLint>(std::lround(value.x)));
                break;
            default:
                break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
    for (auto& [location, textureId] : program.scaleOffsets) {
        const Material::Value* v = material ? material->FindValue(textureId) : nullptr;
        // Scale 1 and offset 0 leave the texture coordinates unchanged.
        glm::vec4 st = v ? v->scaleOffset : glm::vec4(1, 1, 0, 0);
        glUniform4f(location, st.x, st.y, st.z, st.w);
    }
}

void MaterialBinder::ApplyState(const Material& material, bool outline) {
    int mode = material.GetInt("_Mode");
    if (mode >= 2) {
        glEnable(GL_BLEND);
        // Alpha uses factor ONE for the source so that coverage adds up: 0.5 drawn over an opaque
        // 1 stays 0.5 + 0.5 = 1, where SRC_ALPHA would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Of the blended modes only 3 writes depth.
        glDepthMask(mode == 3 ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // 0 culls nothing, 1 front faces, other values back faces. HasProperty is asked first because
    // GetInt gives 0 for an unknown property, which would switch culling off.
    int cull = outline ? 1 : (material.HasProperty("_CullMode") ? material.GetInt("_CullMode") : 2);
    if (cull == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
    }
}

}  // namespace engine::render
