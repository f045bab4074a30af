#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/render/Shader.h"

namespace engine {

class RenderTexture;

// A shader and the values of its properties (colours, vectors, floats, ints,
// textures with a scale and offset) and keywords. Renderers share a material;
// a change shows on every renderer that uses it. Properties are named as the
// shader names them ("_Color", "_MainTex"); a name the shader does not read is
// kept but has no effect. Main thread only.
class Material : public Object {
public:
    struct Value {
        ShaderPropertyType type = ShaderPropertyType::Float;
        glm::vec4 value{0.0f};
        Ref<Object> texture;                // a Texture or a RenderTexture
        glm::vec4 scaleOffset{1, 1, 0, 0};  // texture scale (xy) and offset (zw)
    };

    // nullptr means the "Unlit" shader.
    explicit Material(Shader* shader = nullptr);
    // A new material with the same shader, values, keywords and queue.
    std::unique_ptr<Material> Clone() const;

    Shader* GetShader() const { return shader_; }
    // Values already set stay (a name the new shader shares keeps its value).
    void SetShader(Shader* shader);

    // The shader declares the property, or a value was set for it.
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const;

    void SetColor(std::string_view name, const glm::vec4& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, const glm::vec4& c);
    glm::vec4 GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    glm::vec4 GetColor(int id) const;
    void SetVector(std::string_view name, const glm::vec4& v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, const glm::vec4& v);
    glm::vec4 GetVector(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    glm::vec4 GetVector(int id) const { return GetColor(id); }
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v);
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetInt(std::string_view name, int v) { SetInt(Shader::PropertyToID(name), v); }
    void SetInt(int id, int v);
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    int GetInt(int id) const;

    // `texture` is a Texture or a RenderTexture (nullptr clears it, and the
    // shader's default texture is used).
    void SetTexture(std::string_view name, Object* texture) {
        SetTexture(Shader::PropertyToID(name), texture);
    }
    void SetTexture(int id, Object* texture);
    Object* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    Object* GetTexture(int id) const;
    void SetTextureScale(std::string_view name, glm::vec2 scale);
    void SetTextureOffset(std::string_view name, glm::vec2 offset);
    glm::vec2 GetTextureScale(std::string_view name) const;
    glm::vec2 GetTextureOffset(std::string_view name) const;

    // The main colour and texture ("_Color", "_MainTex").
    glm::vec4 Color() const { return GetColor("_Color"); }
    void SetMainColor(const glm::vec4& c) { SetColor("_Color", c); }
    Object* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Object* texture) { SetTexture("_MainTex", texture); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return keywords_; }

    // Lower queues draw first: 2000 opaque, 2450 cutout, 3000 transparent.
    // -1 (the default) takes the queue from the shader and "_Mode".
    int RenderQueue() const;
    void SetRenderQueue(int queue);

    // Changes with every set, so caches know when to look again.
    std::uint64_t Version() const { return version_; }
    const std::map<int, Value>& Values() const { return values_; }
    // The value a draw uses: the one set, else the shader's default.
    const Value* FindValue(int id) const;

private:
    Value& Slot(int id, ShaderPropertyType type);
    const ShaderProperty* Declared(int id) const { return shader_ ? shader_->FindProperty(id) : nullptr; }

    Shader* shader_ = nullptr;
    std::map<int, Value> values_;
    std::vector<std::string> keywords_;
    int renderQueue_ = -1;
    std::uint64_t version_ = 1;
};

}  // namespace engine
