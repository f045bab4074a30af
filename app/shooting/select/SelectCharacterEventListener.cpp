/*
 * Connects three of the panel's push streams to this state's links. OnStateBegin starts no
 * transition of its own, so the state stays current until a press follows one of the links.
 */
#include "app/shooting/select/SelectCharacterEventListener.h"

#include "app/frame/FollowLink.h"
#include "app/shooting/select/SelectMenuAccess.h"
#include "engine/core/GameObject.h"

namespace mirova {

void SelectCharacterEventListener::OnStateBegin() {
    if (subscribed) return;
    auto* panel = CurrentSelectMenuPanel();
    if (!panel) return;
    // Set only after a panel is found, so an entry without one leaves the flag clear and the next
    // entry tries again.
    subscribed = true;
    auto* owner = GetGameObject();
    panel->OnCloseButtonChanged()
        .Subscribe(FollowLink(this, &SelectCharacterEventListener::CloseButtonChanged))
        .AddTo(owner);
    panel->OnSubmitButtonChanged()
        .Subscribe(FollowLink(this, &SelectCharacterEventListener::SubmitButtonChanged))
        .AddTo(owner);
    panel->OnSelectClothButtonChanged()
        .Subscribe(FollowLink(this, &SelectCharacterEventListener::SelectCostumeButtonChanged))
        .AddTo(owner);
}

}  // namespace mirova
