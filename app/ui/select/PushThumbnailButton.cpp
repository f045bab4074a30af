/*
 * Builds and runs a thumbnail button that reports its datum when clicked. Create instantiates the
 * template and calls Prepare, which stores the datum, sets the marks and requests a texture; the
 * callback wraps that texture in a sprite. Clicks pass from the engine button to PushButton and
 * out through a subject that is made when OnButtonChanged is first called.
 */
#include "app/ui/select/PushThumbnailButton.h"

#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace mirova {

void PushThumbnailButton::VisitFields(engine::FieldVisitor& v) {
    v.Field("contentThumbnail", contentThumbnail);
    v.Field("selectedImage", selectedImage);
    v.Field("unDownloadImage", unDownloadImage);
    v.Field("button", button);
}

void PushThumbnailButton::Awake() {
    if (!button) return;
    engine::Ref<PushThumbnailButton> self(this);
    button->OnClick()
        .Subscribe([self](const engine::Unit&) {
            if (self) self->PushButton();
        })
        .AddTo(GetGameObject());
}

void PushThumbnailButton::OnDestroy() {
    // The sprite was created by this component, so it is destroyed with it; the texture came from
    // the thumbnail container and is left alone.
    if (thumbnailSprite) engine::Destroy(thumbnailSprite.Get());
}

PushThumbnailButton* PushThumbnailButton::Create(std::shared_ptr<IPushThumbnailButtonData> datum,
                                                 engine::Transform* container) {
    auto* tmpl = engine::Resources::Load<engine::Template>(TEMPLATE_PATH);
    if (!tmpl) {
        engine::Log::Error("the button template \"{}\" is missing", TEMPLATE_PATH);
        return nullptr;
    }
    auto* go = engine::Instantiate(*tmpl, container);
    auto* made = go->GetComponent<PushThumbnailButton>();
    if (!made) {
        engine::Log::Error("the template \"{}\" has no PushThumbnailButton", TEMPLATE_PATH);
        // The instance is already under the container here, so without this a dead entry would
        // stay in the list.
        engine::Destroy(go);
        return nullptr;
    }
    made->Prepare(std::move(datum));
    return made;
}

void PushThumbnailButton::SetMarks(const IPushThumbnailButtonData& datum) {
    if (selectedImage) selectedImage->SetActive(datum.IsSelected());
    if (unDownloadImage) unDownloadImage->SetActive(!datum.IsDownloaded());
}

void PushThumbnailButton::Prepare(std::shared_ptr<IPushThumbnailButtonData> datum) {
    data = std::move(datum);
    if (!data) return;
    SetMarks(*data);
    // The flag is set only once a texture has arrived. Until then each Prepare asks again, so a
    // null answer can be retried; afterwards a new datum changes the marks but keeps the picture.
    if (isThumbnailLoaded || !contentThumbnail) return;
    engine::Ref<PushThumbnailButton> self(this);
    ThumbnailContainer::Instance(true)->GetTexture(
        data->GetThumbnail(),
        [self](engine::Texture* texture) {
            if (!self || !texture || !self->contentThumbnail) return;
            // Two Prepare calls before the first answer lead to two callbacks, and the second must
            // release the sprite made by the first.
            if (self->thumbnailSprite) engine::Destroy(self->thumbnailSprite.Get());
            self->thumbnailSprite =
                engine::Ref<engine::Sprite>(engine::Sprite::Create(texture, glm::vec2(0, 0)));
            self->contentThumbnail->SetSprite(self->thumbnailSprite.Get());
            self->isThumbnailLoaded = true;
        },
        true, false, nullptr);
}

void PushThumbnailButton::UpdateData(const std::shared_ptr<IPushThumbnailButtonData>& datum) {
    if (datum) SetMarks(*datum);
}

bool PushThumbnailButton::IsSelectedMarkShown() const {
    return selectedImage && selectedImage->ActiveSelf();
}

void PushThumbnailButton::PushButton() {
    // Emits the datum of the last Prepare; one passed to UpdateData is not kept and so is not
    // sent.
    if (pushbuttonSubject) pushbuttonSubject->OnNext(data);
}

const engine::Subject<std::shared_ptr<IPushThumbnailButtonData>>& PushThumbnailButton::OnButtonChanged() {
    if (!pushbuttonSubject) pushbuttonSubject.emplace();
    return *pushbuttonSubject;
}

}  // namespace mirova
