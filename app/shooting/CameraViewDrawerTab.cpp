/*
 * Switches a drawer tab between its looks by activating one object and deactivating the others.
 * The canNotSelect flag guards ToSelected and ToUnSelected, and no method here clears it once set.
 * Presses take a separate path, from the button through PushButton to the stream, without
 * consulting the flag.
 */
#include "app/shooting/CameraViewDrawerTab.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace mirova {

// Sets the two ordinary looks directly: it neither reads canNotSelect nor touches
// canNotSelectObject.
void CameraViewDrawerTab::Prepare(bool isSelected) {
    if (auto* go = selectedObject.Get()) go->SetActive(isSelected);
    if (auto* go = unSelectedObject.Get()) go->SetActive(!isSelected);
}

void CameraViewDrawerTab::ShowOnly(engine::GameObject* look) {
    // Unset objects are skipped. A null `look` equals none of the others, so they are all switched
    // off.
    for (auto* go : {selectedObject.Get(), unSelectedObject.Get(), canNotSelectObject.Get()})
        if (go) go->SetActive(go == look);
}

void CameraViewDrawerTab::ToSelected() {
    if (canNotSelect) return;
    ShowOnly(selectedObject.Get());
}

void CameraViewDrawerTab::ToUnSelected() {
    if (canNotSelect) return;
    ShowOnly(unSelectedObject.Get());
}

void CameraViewDrawerTab::ToCanNotSelect() {
    canNotSelect = true;
    ShowOnly(canNotSelectObject.Get());
}

void CameraViewDrawerTab::VisitFields(engine::FieldVisitor& v) {
    v.Field("selectedObject", selectedObject);
    v.Field("unSelectedObject", unSelectedObject);
    v.Field("canNotSelectObject", canNotSelectObject);
    v.Field("button", button);
    v.Field("canNotSelect", canNotSelect);
}

void CameraViewDrawerTab::Awake() {
    engine::Ref<CameraViewDrawerTab> self(this);
    BindButton(button, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushButton();
    });
}

}  // namespace mirova
