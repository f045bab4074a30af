#include "app/shooting/select/SelectCostumeEventListener.h"

#include "app/shooting/select/SelectMenuAccess.h"
#include "engine/core/GameObject.h"

namespace mirova {

void SelectCostumeEventListener::OnStateBegin() {
    if (subscribed) return;
    auto* panel = CurrentSelectMenuPanel();
    if (!panel) return;
    subscribed = true;
    engine::Ref<SelectCostumeEventListener> self(this);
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
    panel->OnSelectCharacterButtonChanged()
        .Subscribe([self](const bool&) {
            if (auto* s = self.Get()) s->Transition(s->SelectCharacterButtonChanged);
        })
        .AddTo(owner);
}

}  // namespace mirova
