/*
 * Builds and runs the named thumbnail button of the selection lists, styled by its character's
 * group. Create instantiates the template, calls Prepare and forwards changes of the favourite
 * mark. Prepare may be called again with another datum, and the lists do so to refresh the marks
 * after a pick. Clicks and favourite changes leave through two separate subjects, each made when
 * its accessor is first called, so earlier events are not emitted.
 */
#include "app/ui/select/SelectThumbnailButton.h"

#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace mirova {

void SelectThumbnailButton::VisitFields(engine::FieldVisitor& v) {
    v.Field("contentText", contentText);
    v.Field("contentTextForBrightune", contentTextForBrightune);
    v.Field("contentThumbnail", contentThumbnail);
    v.Field("selectedImage", selectedImage);
    v.Field("backgroundImage", backgroundImage);
    v.Field("unDownloadImage", unDownloadImage);
    v.Field("backGroundSpriteForBrightune", backGroundSpriteForBrightune);
    v.Field("selectedSpriteForVellcast", selectedSpriteForVellcast);
    v.Field("selectedSpriteForBrightune", selectedSpriteForBrightune);
    v.Field("favoriteSwitchButton", favoriteSwitchButton);
    v.Field("button", button);
}

void SelectThumbnailButton::Awake() {
    if (!button) return;
    engine::Ref<SelectThumbnailButton> self(this);
    button->OnClick()
        .Subscribe([self](const engine::Unit&) {
            if (self) self->PushButton();
        })
        .AddTo(GetGameObject());
}

void SelectThumbnailButton::OnDestroy() {
    // ShowThumbnail creates this sprite for this button alone, so it is released here; the texture
    // behind it is not.
    if (thumbnailSprite) engine::Destroy(thumbnailSprite.Get());
}

SelectThumbnailButton* SelectThumbnailButton::Create(std::shared_ptr<ISelectThumbnailButtonData> datum,
                                                     engine::Transform* container, bool needSelectedView) {
    auto* tmpl = engine::Resources::Load<engine::Template>(TEMPLATE_PATH);
    if (!tmpl) {
        engine::Log::Error("the button template \"{}\" is missing", TEMPLATE_PATH);
        return nullptr;
    }
    auto* go = engine::Instantiate(*tmpl, container);
    auto* made = go->GetComponent<SelectThumbnailButton>();
    if (!made) {
        engine::Log::Error("the template \"{}\" has no SelectThumbnailButton", TEMPLATE_PATH);
        // The new object already hangs under the container, so it is removed before giving up.
        engine::Destroy(go);
        return nullptr;
    }
    made->Prepare(std::move(datum), needSelectedView);
    // Subscribed here and not in Prepare, which runs many times per button; subscribing there
    // would emit one favourite change several times.
    if (auto* favorite = made->GetFavoriteSwitchButton()) {
        engine::Ref<SelectThumbnailButton> self(made);
        favorite->OnButtonChanged()
            .Subscribe([self](const bool& state) {
                // The datum is read when the mark changes, so after a later Prepare the event
                // carries the current one.
                if (self && self->pushFavoriteButtonSubject)
                    self->pushFavoriteButtonSubject->OnNext(FavoriteButtonData{self->data, state});
            })
            .AddTo(go);
    }
    return made;
}

void SelectThumbnailButton::Prepare(std::shared_ptr<ISelectThumbnailButtonData> datum,
                                    bool needSelectedView) {
    data = std::move(datum);
    // A null datum is stored but the look stays as it was, and a click then emits null.
    if (!data) return;
    // With needSelectedView false the mark stays hidden even for a selected datum.
    if (selectedImage) selectedImage->GetGameObject()->SetActive(needSelectedView && data->IsSelected());
    if (unDownloadImage) unDownloadImage->SetActive(!data->IsDownloaded());
    if (favoriteSwitchButton) favoriteSwitchButton->Prepare(data);

    const auto character = data->GetCharacter();
    // A datum without a character takes the other look, in the else branch.
    const bool brightune = character && character->OfficeType().IsMan();
    if (brightune) {
        if (backgroundImage) backgroundImage->SetSprite(backGroundSpriteForBrightune.Get());
        if (selectedImage) selectedImage->SetSprite(selectedSpriteForBrightune.Get());
        if (contentTextForBrightune) {
            // Each branch shows its own label and hides the other, so one name is visible whatever
            // an earlier Prepare or the template left active.
            contentTextForBrightune->GetGameObject()->SetActive(true);
            contentTextForBrightune->SetText(data->GetName());
        }
        if (contentText) contentText->GetGameObject()->SetActive(false);
    } else {
        if (selectedImage) selectedImage->SetSprite(selectedSpriteForVellcast.Get());
        if (contentText) {
            contentText->GetGameObject()->SetActive(true);
            contentText->SetText(data->GetName());
        }
        if (contentTextForBrightune) contentTextForBrightune->GetGameObject()->SetActive(false);
    }

    if (contentThumbnail) {
        engine::Ref<SelectThumbnailButton> self(this);
        // Requested on every Prepare, unlike in PushThumbnailButton, so the picture can follow a
        // new datum.
        ThumbnailContainer::Instance(true)->GetTexture(
            data->GetThumbnail(),
            [self](engine::Texture* texture) {
                if (self && texture) self->ShowThumbnail(texture);
            },
            true, false, nullptr);
    }
}

void SelectThumbnailButton::ShowThumbnail(engine::Texture* texture) {
    if (!contentThumbnail) return;
    // A pick in a list of ten costumes prepares all ten buttons again; where the texture is the
    // same, the existing sprite is kept and nothing is rebuilt.
    if (thumbnailSprite && thumbnailSprite->GetTexture() == texture) return;
    // Destroyed before the reference is overwritten, as this component could not reach the old
    // sprite afterwards.
    if (thumbnailSprite) engine::Destroy(thumbnailSprite.Get());
    thumbnailSprite = engine::Ref<engine::Sprite>(engine::Sprite::Create(texture, glm::vec2(0, 0)));
    contentThumbnail->SetSprite(thumbnailSprite.Get());
}

bool SelectThumbnailButton::IsSelectedMarkShown() const {
    // Reads the state of the mark's object and not the datum, so it is false for a selected datum
    // prepared without the selected view.
    return selectedImage && selectedImage->GetGameObject()->ActiveSelf();
}

void SelectThumbnailButton::PushButton() {
    if (pushbuttonSubject) pushbuttonSubject->OnNext(data);
}

const engine::Subject<std::shared_ptr<ISelectThumbnailButtonData>>& SelectThumbnailButton::OnButtonChanged() {
    if (!pushbuttonSubject) pushbuttonSubject.emplace();
    return *pushbuttonSubject;
}

const engine::Subject<FavoriteButtonData>& SelectThumbnailButton::OnFavoriteButtonChanged() {
    if (!pushFavoriteButtonSubject) pushFavoriteButtonSubject.emplace();
    return *pushFavoriteButtonSubject;
}

}  // namespace mirova
