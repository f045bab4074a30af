/*
 * Connects the costume list's three buttons to this state's links and then waits for a press. The
 * close and submit streams are the same ones SelectCharacterEventListener uses, so one press
 * reaches the links of both states once both have subscribed.
 */
#include "app/shooting/select/SelectCostumeEventListener.h"

#include "app/frame/FollowLink.h"
#include "app/shooting/select/SelectMenuAccess.h"
#include "engine/core/GameObject.h"

namespace mirova {

void SelectCostumeEventListener::OnStateBegin() {
    if (subscribed) return;
    auto* panel = CurrentSelectMenuPanel();
    if (!panel) return;
    // An entry that finds no panel returns before this point and leaves the subscribing to a later
    // entry.
    subscribed = true;
    auto* owner = GetGameObject();
    panel->OnCloseButtonChanged()
        .Subscribe(FollowLink(this, &SelectCostumeEventListener::CloseButtonChanged))
        .AddTo(owner);
    panel->OnSubmitButtonChanged()
        .Subscribe(FollowLink(this, &SelectCostumeEventListener::SubmitButtonChanged))
        .AddTo(owner);
    panel->OnSelectCharacterButtonChanged()
        .Subscribe(FollowLink(this, &SelectCostumeEventListener::SelectCharacterButtonChanged))
        .AddTo(owner);
}

}  // namespace mirova
