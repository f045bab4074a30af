/*
 * Asks the thumbnail cache for the picture in Start, wraps the texture in a sprite and puts it on
 * Bg. The texture belongs to the cache and the sprite to this component, which destroys it in
 * OnDestroy. The request is dropped once a picture has been shown or the component goes.
 */
#include "app/account/states/VellAccountDialogContentBase.h"

#include <memory>

#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/World.h"

namespace mirova {

engine::Sprite* VellAccountDialogContentBase::BgSprite() const {
    auto* bg = Bg.Get();
    return bg ? bg->GetSprite() : nullptr;
}

void VellAccountDialogContentBase::SetBgSprite(engine::Sprite* sprite) {
    if (auto* bg = Bg.Get()) bg->SetSprite(sprite);
}

void VellAccountDialogContentBase::VisitFields(engine::FieldVisitor& v) {
    v.Field("Bg", Bg);
}

void VellAccountDialogContentBase::Start() {
    auto* cache = ThumbnailContainer::Instance(true);
    if (!cache) return;
    engine::Ref<VellAccountDialogContentBase> self(this);
    // Lets Start see, after Subscribe returns, whether the callback has already run.
    auto done = std::make_shared<bool>(false);
    subscription_ =
        cache->GetThumbnailTexture(thumbnailAssetName, true, false)
            .Subscribe([self, done](const engine::Ref<engine::Texture>& texture) {
                auto* s = self.Get();
                auto* t = texture.Get();
                // An empty texture does not set the flag, so a later one can still be shown.
                if (!s || !t || *done) return;
                *done = true;
                // A texture of 24 by 10 gives a rect of 24 by 10 from the origin, with the pivot
                // at (0, 0).
                auto* sprite = engine::Sprite::Create(
                    t, engine::Rect{0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())},
                    glm::vec2(0.0f));
                if (!sprite) return;
                s->madeSprite_ = engine::Ref<engine::Sprite>(sprite);
                s->SetBgSprite(sprite);
                if (auto* bg = s->Bg.Get()) bg->SetColor(engine::Color::White());
                s->subscription_.Dispose();
            });
    // A cached texture arrives during Subscribe, before the handle above was kept.
    if (*done) subscription_.Dispose();
}

void VellAccountDialogContentBase::OnDestroy() {
    subscription_.Dispose();
    if (auto* sprite = madeSprite_.Get()) {
        // A sprite that someone else has set on Bg since then is left in place.
        if (BgSprite() == sprite) SetBgSprite(nullptr);
        engine::Destroy(sprite);  // the texture stays with the cache
    }
}

}  // namespace mirova
