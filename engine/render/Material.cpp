/*
 * Stores the property values set on a material in a map keyed by property id, over the defaults
 * its shader declares. Setters go through Slot, which creates the entry and raises the version;
 * numeric getters look for a set value first, then the shader's default, then zero. Colours,
 * vectors, floats and ints share one vec4, with single numbers in x.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

namespace engine {

Material::Material(Shader* shader) : shader_(shader ? shader : Shader::Find("Unlit")) {}

// The copy has its own value map and keyword list, so later sets on either material do not reach
// the other. Its version count starts afresh.
std::unique_ptr<Material> Material::Clone() const {
    auto m = std::make_unique<Material>(shader_);
    m->values_ = values_;
    m->keywords_ = keywords_;
    m->renderQueue_ = renderQueue_;
    m->SetName(Name());
    return m;
}

void Material::SetShader(Shader* shader) {
    shader_ = shader ? shader : Shader::Find("Unlit");
    ++version_;
}

bool Material::HasProperty(int id) const {
    return Declared(id) != nullptr || values_.count(id) != 0;
}

// Finds or creates the entry and marks it with the new type. Texture and scale/offset of an
// existing entry are left as they were.
Material::Value& Material::Slot(int id, ShaderPropertyType type) {
    ++version_;
    auto& v = values_[id];
    v.type = type;
    return v;
}

// Gives nullptr when nothing was set; callers such as GetColor look up the shader's default
// themselves.
const Material::Value* Material::FindValue(int id) const {
    auto it = values_.find(id);
    return it == values_.end() ? nullptr : &it->second;
}

void Material::SetColor(int id, const glm::vec4& c) {
    Slot(id, ShaderPropertyType::Color).value = c;
}
void Material::SetVector(int id, const glm::vec4& v) {
    Slot(id, ShaderPropertyType::Vector).value = v;
}
void Material::SetFloat(int id, float v) {
    Slot(id, ShaderPropertyType::Float).value = glm::vec4(v, 0, 0, 0);
}
void Material::SetInt(int id, int v) {
    // Ints are stored as floats, so they are exact only up to 2^24 in size.
    Slot(id, ShaderPropertyType::Int).value = glm::vec4(static_cast<float>(v), 0, 0, 0);
}

glm::vec4 Material::GetColor(int id) const {
    if (auto* v = FindValue(id)) return v->value;
    if (auto* d = Declared(id)) return d->defaultValue;
    return glm::vec4(0.0f);
}

float Material::GetFloat(int id) const {
    return GetColor(id).x;
}
int Material::GetInt(int id) const {
    return static_cast<int>(std::lround(GetColor(id).x));
}

// Passing nullptr keeps the entry with its scale and offset, so HasProperty stays true.
void Material::SetTexture(int id, Object* texture) {
    auto it = values_.find(id);
    glm::vec4 st = it != values_.end() ? it->second.scaleOffset : glm::vec4(1, 1, 0, 0);
    auto& v = Slot(id, ShaderPropertyType::Texture);
    v.texture = Ref<Object>(texture);
    v.scaleOffset = st;
}

Object* Material::GetTexture(int id) const {
    auto* v = FindValue(id);
    return v ? v->texture.Get() : nullptr;
}

void Material::SetTextureScale(std::string_view name, glm::vec2 scale) {
    int id = Shader::PropertyToID(name);
    auto it = values_.find(id);
    if (it == values_.end()) {
        // Creates the entry with no texture, scale 1 and offset 0, so a scale can be set before
        // its texture.
        SetTexture(id, nullptr);
        it = values_.find(id);
    }
    it->second.scaleOffset.x = scale.x;
    it->second.scaleOffset.y = scale.y;
    ++version_;
}

void Material::SetTextureOffset(std::string_view name, glm::vec2 offset) {
    int id = Shader::PropertyToID(name);
    auto it = values_.find(id);
    if (it == values_.end()) {
        SetTexture(id, nullptr);
        it = values_.find(id);
    }
    it->second.scaleOffset.z = offset.x;
    it->second.scaleOffset.w = offset.y;
    ++version_;
}

glm::vec2 Material::GetTextureScale(std::string_view name) const {
    auto* v = FindValue(Shader::PropertyToID(name));
    return v ? glm::vec2(v->scaleOffset.x, v->scaleOffset.y) : glm::vec2(1.0f);
}

glm::vec2 Material::GetTextureOffset(std::string_view name) const {
    auto* v = FindValue(Shader::PropertyToID(name));
    return v ? glm::vec2(v->scaleOffset.z, v->scaleOffset.w) : glm::vec2(0.0f);
}

void Material::EnableKeyword(std::string_view keyword) {
    if (IsKeywordEnabled(keyword)) return;
    keywords_.emplace_back(keyword);
    // Sorted order makes the list independent of the order of enabling: B then A gives A, B, the
    // same as A then B.
    std::sort(keywords_.begin(), keywords_.end());
    ++version_;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::find(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    ++version_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

int Material::RenderQueue() const {
    // Zero counts as an explicit queue; only a negative value defers to the shader.
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->QueueForMode(GetInt("_Mode")) : 2000;
}

void Material::SetRenderQueue(int queue) {
    renderQueue_ = queue < 0 ? -1 : queue;
    ++version_;
}

}  // namespace engine
