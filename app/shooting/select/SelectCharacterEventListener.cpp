#include "app/shooting/select/SelectCharacterEventListener.h"

#include "app/shooting/select/SelectMenuAccess.h"
#include "engine/core/GameObject.h"

namespace mirova {

void SelectCharacterEventListener::OnStateBegin() {
    if (subscribed) return;
    auto* panel = CurrentSelectMenuPanel();
    if (!panel) return;
    subscribed = true;
    engine::Ref<SelectCharacterEventListener> self(this);
    auto* owner = GetGameObject();
    panel->OnCloseButtonChanged()
        .Subscribe([self](const bool&) {
            if (auto* s = self.Get()) s->Transition(s->CloseButtonChanged);
        })
        .AddTo(owner);
    panel->OnSubmitButtonChanged()
        .Subscribe([self](const bool&) {
            if (auto* s = self.Get()) s->Transition(s->SubmitButtonChanged);
        })
        .AddTo(owner);
    panel->OnSelectClothButtonChanged()
        .Subscribe([self](const bool&) {
            if (auto* s = self.Get()) s->Transition(s->SelectCostumeButtonChanged);
        })
        .AddTo(owner);
}

}  // namespace mirova
