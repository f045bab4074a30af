/*
 * Shows two stored occlusion settings on toggle pairs and keeps a flag for each, which the getters
 * return. Changes reach the flags through the subscriptions made in Awake; SyncFlags covers the
 * moments when no change is reported. The preferences are only read here.
 */
#include "app/home/views/VisualSettingGroup.h"

#include "app/frame/VisualPreference.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Toggle.h"

namespace mirova {

void VisualSettingGroup::PrepareByVisualPreference(VisualPreference& prefs) {
    auto turnOn = [](const engine::Ref<engine::Toggle>& toggle) {
        if (auto* t = toggle.Get()) t->SetIsOn(true);
    };
    turnOn(prefs.HasPlaneOcclusion().GetValue() ? planeOcclusionOnToggle : planeOcclusionOffToggle);
    turnOn(prefs.HasHumanOcclusion().GetValue() ? humanOcclusionOnToggle : humanOcclusionOffToggle);
    // Needed when the stored value matches what the pair already shows.
    SyncFlags();
}

void VisualSettingGroup::SyncFlags() {
    if (auto* t = planeOcclusionOnToggle.Get()) hasPlaneOcclusion = t->IsOn();
    if (auto* t = humanOcclusionOnToggle.Get()) hasHumanOcclusion = t->IsOn();
}

void VisualSettingGroup::Awake() {
    // The handlers hold a Ref and check it on each call rather than keeping a bare this.
    engine::Ref<VisualSettingGroup> self(this);
    // The on toggles report every change; in a pair, turning the off toggle on turns the on toggle off.
    if (auto* t = planeOcclusionOnToggle.Get())
        t->OnValueChanged()
            .Subscribe([self](const bool& on) {
                if (auto* g = self.Get()) g->OnClickPlaneOcclusion(on);
            })
            .AddTo(this);
    if (auto* t = humanOcclusionOnToggle.Get())
        t->OnValueChanged()
            .Subscribe([self](const bool& on) {
                if (auto* g = self.Get()) g->OnClickHumanOcclusion(on);
            })
            .AddTo(this);
    // Picks up toggle states set before the subscriptions existed.
    SyncFlags();
}

// The flags aren't listed, as Awake derives them from the toggles.
void VisualSettingGroup::VisitFields(engine::FieldVisitor& v) {
    v.Field("planeOcclusionOnToggle", planeOcclusionOnToggle);
    v.Field("planeOcclusionOffToggle", planeOcclusionOffToggle);
    v.Field("humanOcclusionOnToggle", humanOcclusionOnToggle);
    v.Field("humanOcclusionOffToggle", humanOcclusionOffToggle);
}

}  // namespace mirova
