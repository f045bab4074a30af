/*
 * Builds one costume item from a template and keeps its text and selection mark in step with its
 * asset and flag. A click travels through the subscription made in Awake to PushButton, which
 * announces the asset and then selects; Select and DeSelect both go through SelectedBool to Show,
 * which writes to the widgets. Nothing here deselects the other items, so a list that wants a
 * single mark has to call DeSelect on them itself.
 */
#include "app/shooting/select/CostumeContent.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace mirova {

void CostumeContent::VisitFields(engine::FieldVisitor& v) {
    v.Field("contentText", contentText);
    v.Field("SelectedImage", SelectedImage);
    v.Field("isSelected", isSelected);
    v.Field("button", button);
}

void CostumeContent::Awake() {
    if (!button) return;
    // The handler tests this Ref before each use, so a click that comes after the component is
    // gone does nothing. AddTo ties the subscription to the game object.
    engine::Ref<CostumeContent> self(this);
    button->OnClick()
        .Subscribe([self](const engine::Unit&) {
            if (self) self->PushButton();
        })
        .AddTo(GetGameObject());
}

CostumeContent* CostumeContent::Create(std::shared_ptr<Asset> asset, engine::Transform* parent) {
    auto* tmpl = engine::Resources::Load<engine::Template>(TEMPLATE_PATH);
    if (!tmpl) {
        engine::Log::Error("the costume item template \"{}\" is missing", TEMPLATE_PATH);
        return nullptr;
    }
    auto* go = engine::Instantiate(*tmpl, parent);
    auto* made = go->GetComponent<CostumeContent>();
    if (!made) {
        engine::Log::Error("the template \"{}\" has no CostumeContent", TEMPLATE_PATH);
        // The copy already hangs under the parent when the component turns out to be missing, so
        // it has to be destroyed or a stray item would stay in the list.
        engine::Destroy(go);
        return nullptr;
    }
    // The asset goes in before Show, because Show leaves the template's text alone while the asset
    // is null.
    made->asset = std::move(asset);
    made->Show();
    return made;
}

void CostumeContent::Prepare() {
    Show();
}

void CostumeContent::PushButton() {
    engine::Log::Info("PushButton");
    // The announcement comes before Select, so a subscriber running inside OnNext still reads the
    // old selection flag.
    if (pushbuttonSubject) pushbuttonSubject->OnNext(asset);
    Select();
}

void CostumeContent::Select() {
    engine::Log::Info("Select");
    SelectedBool(true);
}

void CostumeContent::DeSelect() {
    SelectedBool(false);
}

void CostumeContent::SelectedBool(bool flag) {
    engine::Log::Info("SelectedBool");
    isSelected = flag;
    Show();
}

const engine::Subject<std::shared_ptr<Asset>>& CostumeContent::OnButtonChanged() {
    // The stream is made once and lives inside the item, so repeated calls return the same one and
    // the reference must not be kept longer than the item.
    if (!pushbuttonSubject) pushbuttonSubject.emplace();
    return *pushbuttonSubject;
}

void CostumeContent::Show() {
    // An item without an asset keeps its template's text.
    if (auto* text = contentText.Get(); text && asset) text->SetText(asset->GetDisplayName());
    if (auto* mark = SelectedImage.Get()) mark->SetActive(isSelected);
}

}  // namespace mirova
