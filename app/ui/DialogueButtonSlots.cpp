/*
 * Clears and refills the button area of a dialogue panel. RetireButtons has to run before
 * MakeButton, because it takes in every child of the parent and would also silence a button just
 * made.
 */
#include "app/ui/DialogueButtonSlots.h"

#include <vector>

#include "app/ui/MakeDialogButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace mirova::detail {

void RetireButtons(engine::Transform* buttonParent) {
    if (!buttonParent) return;
    // The children are collected first, so the child list is not being walked while Destroy is
    // called on its members.
    std::vector<engine::GameObject*> children;
    for (auto& child : buttonParent->GetGameObject()->Children()) children.push_back(child.get());
    for (auto* child : children) {
        for (auto* button : child->GetComponentsInChildren<DialogButtonBase>(true)) button->Retire();
        engine::Destroy(child);
    }
}

engine::Ref<DialogButtonBase> MakeButton(const std::optional<DialogueButtonData>& data,
                                         engine::Transform* buttonParent, engine::Object* panel,
                                         std::function<void()> onPush) {
    if (!data || !buttonParent) return {};
    DialogButtonBase* button = MakeDialogButton::Make(*data, buttonParent);
    if (!button) return {};
    // Subscribing before the button is returned puts the panel's own action ahead of any that a
    // caller binds later.
    button->OnButtonPushed().Subscribe([onPush = std::move(onPush)](const bool&) { onPush(); }).AddTo(panel);
    return engine::Ref<DialogButtonBase>(button);
}

}  // namespace mirova::detail
