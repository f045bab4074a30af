/*
 * Keeps a toggle, a post effect and a stored preference in step. Start reads the preference,
 * pushes it into the toggle and the effect and writes it back before subscribing; from then on
 * OnToggleChange carries each change to the effect and the preference.
 */
#include "app/shooting/ar/SwitchPeopleOcclusion.h"

#include "app/shooting/ar/PeopleOcclusionPostEffect.h"
#include "app/shooting/ar/TestARAvailable.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Toggle.h"

namespace mirova {

void SwitchPeopleOcclusion::Start() {
    // Only a stored 1 counts as on: a stored 2 would read as off and be written back as 0.
    const bool on = engine::Preferences::GetInt(peopleOcclusionPrefsKey, 1) == 1;
    if (auto* t = toggle.Get()) t->SetIsOnWithoutNotify(on);
    if (auto* effect = peopleOcclusionPostEffect.Get()) effect->SetEnabled(on);
    engine::Preferences::SetInt(peopleOcclusionPrefsKey, on ? 1 : 0);
    if (auto* t = toggle.Get()) {
        engine::Ref<SwitchPeopleOcclusion> self(this);
        t->OnValueChanged()
            .Subscribe([self](const bool& enable) {
                if (auto* s = self.Get()) s->OnToggleChange(enable);
            })
            .AddTo(GetGameObject());
    }
    auto* available = testARAvailable.Get();
    // Only the toggle's object goes; the effect and the preference keep what was set above.
    if (!(available && available->IsSupported()))
        if (auto* t = toggle.Get()) engine::Destroy(t->GetGameObject());
}

void SwitchPeopleOcclusion::OnToggleChange(bool enable) {
    if (auto* effect = peopleOcclusionPostEffect.Get()) effect->SetEnabled(enable);
    engine::Preferences::SetInt(peopleOcclusionPrefsKey, enable ? 1 : 0);
}

void SwitchPeopleOcclusion::VisitFields(engine::FieldVisitor& v) {
    v.Field("peopleOcclusionPrefsKey", peopleOcclusionPrefsKey);
    v.Field("toggle", toggle);
    v.Field("peopleOcclusionPostEffect", peopleOcclusionPostEffect);
    v.Field("testARAvailable", testARAvailable);
}

}  // namespace mirova
