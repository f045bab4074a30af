/*
 * Swaps the shader of one material according to a toggle and remembers the choice as a preference.
 * Start and OnToggleChange both go through Apply and then store 1 or 0, so the look and the stored
 * value change together.
 */
#include "app/shooting/ar/SwitchPlaneOcclusion.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Toggle.h"

namespace mirova {

void SwitchPlaneOcclusion::Apply(bool on) {
    // With no material set, or a shader name that Find does not resolve, the material keeps its
    // present shader.
    auto* material = planeOcclusionMaterial.Get();
    auto* shader = engine::Shader::Find(on ? occlusionShader : nothingShader);
    if (material && shader) material->SetShader(shader);
}

void SwitchPlaneOcclusion::Start() {
    const bool on = engine::Preferences::GetInt(planeOcclusionPrefsKey, 1) == 1;
    if (auto* t = toggle.Get()) {
        // Set silently and before the subscription, so OnToggleChange does not run for the stored
        // value; Apply(on) below gives the first look.
        t->SetIsOnWithoutNotify(on);
        engine::Ref<SwitchPlaneOcclusion> self(this);
        t->OnValueChanged()
            .Subscribe([self](const bool& enable) {
                if (auto* s = self.Get()) s->OnToggleChange(enable);
            })
            .AddTo(GetGameObject());
    }
    Apply(on);
    engine::Preferences::SetInt(planeOcclusionPrefsKey, on ? 1 : 0);
}

void SwitchPlaneOcclusion::OnToggleChange(bool enable) {
    Apply(enable);
    engine::Preferences::SetInt(planeOcclusionPrefsKey, enable ? 1 : 0);
}

void SwitchPlaneOcclusion::VisitFields(engine::FieldVisitor& v) {
    v.Field("planeOcclusionPrefsKey", planeOcclusionPrefsKey);
    v.Field("toggle", toggle);
    v.Field("planeOcclusionMaterial", planeOcclusionMaterial);
    v.Field("occlusionShader", occlusionShader);
    v.Field("nothingShader", nothingShader);
}

}  // namespace mirova
