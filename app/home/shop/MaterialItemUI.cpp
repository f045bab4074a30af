/*
 * Fills one cell with a pack's texts and picture, or serves as the closing cell of an empty list.
 * Initialize requests the picture uncached, so SetThumbnailTexture takes over both the texture and
 * the sprite cut from it, then hands the sprite to SetThumbnailSprite for display. OnDestroy
 * releases the two, unless the thumbnail container holds the texture.
 */
#include "app/home/shop/MaterialItemUI.h"

#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

namespace mirova {

void MaterialItemUI::VisitFields(engine::FieldVisitor& v) {
    v.Field("thumbnail", thumbnail);
    v.Field("Name", Name);
    v.Field("Desc", Desc);
    v.Field("purchaseButton", purchaseButton);
    v.Field("purchaseButtonImage", purchaseButtonImage);
    v.Field("price", price);
    v.Field("purchaseSprite", purchaseSprite);
    v.Field("boughtSprite", boughtSprite);
}

void MaterialItemUI::Initialize(const std::string& name, const std::string& desc,
                                const std::string& priceText, int, std::function<void()> OnPurchase,
                                const std::string& thumbnailAssetName) {
    // An empty name keeps the text already on the label, which the closing cell relies on;
    // description and price are overwritten even when empty.
    if (auto* t = Name.Get(); t && !name.empty()) t->SetText(name);
    if (auto* t = Desc.Get()) t->SetText(desc);
    if (auto* t = price.Get()) t->SetText(priceText);
    if (!thumbnailAssetName.empty()) {
        // From here until the new picture arrives currentSprite returns null, though the image
        // still shows its old sprite. The name is kept because OnDestroy needs it to look the
        // texture up in the cache.
        _currentSprite = {};
        thumbnailName_ = thumbnailAssetName;
        if (auto* cache = ThumbnailContainer::Instance(true)) {
            cache->GetThumbnailTexture(thumbnailAssetName, false, false)
                .Subscribe([this](const engine::Ref<engine::Texture>& texture) {
                    SetThumbnailTexture(texture.Get());
                })
                .AddTo(this);
        }
    }
    onPurchase_ = std::move(OnPurchase);
    if (auto* button = purchaseButton.Get()) {
        // Only the first call subscribes; later calls just replace onPurchase_, so one click never
        // runs it twice.
        if (!bound_) {
            bound_ = true;
            button->OnClick()
                .Subscribe([this](const engine::Unit&) {
                    if (onPurchase_) onPurchase_();
                })
                .AddTo(this);
        }
        if (auto* image = purchaseButtonImage.Get()) image->SetSprite(purchaseSprite.Get());
    }
}

// Changes the button's sprite only. Unlike in the costume cell, the button's interactable state
// and the colours stay as they are.
void MaterialItemUI::SetPurchaseStatus(bool isBought) {
    if (auto* image = purchaseButtonImage.Get())
        image->SetSprite(isBought ? boughtSprite.Get() : purchaseSprite.Get());
}

void MaterialItemUI::SetThumbnailTexture(engine::Texture* texture) {
    if (!texture) return;
    auto* sprite = engine::Sprite::Create(
        texture,
        engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        glm::vec2(0, 0));
    if (!sprite) return;
    if (auto* old = ownSprite_.Get()) engine::Destroy(old);
    // The same texture may be delivered again; destroying it then would take away the source of
    // the sprite just created.
    if (auto* old = ownTexture_.Get(); old && old != texture) engine::Destroy(old);
    ownTexture_ = engine::Ref<engine::Texture>(texture);
    ownSprite_ = engine::Ref<engine::Sprite>(sprite);
    SetThumbnailSprite(sprite);
}

void MaterialItemUI::SetThumbnailSprite(engine::Sprite* sprite) {
    if (!sprite) return;
    // Stored before the announcement, so listeners find the new sprite in currentSprite; the image
    // changes only afterwards. Ownership is not taken here: a sprite passed in directly is not
    // destroyed by this cell.
    _currentSprite = engine::Ref<engine::Sprite>(sprite);
    onChangeCurrentSpriteSubject.OnNext(sprite);
    if (auto* image = thumbnail.Get()) {
        image->SetSprite(sprite);
        image->SetColor(engine::Color::White());
    }
}

void MaterialItemUI::Display(bool flag) {
    GetGameObject()->SetActive(flag);
}

void MaterialItemUI::OnDestroy() {
    if (auto* sprite = ownSprite_.Get()) engine::Destroy(sprite);
    if (auto* texture = ownTexture_.Get()) {
        // A load that replaced a cache entry handed its texture to the cache.
        engine::Texture* cached = nullptr;
        auto* cache = ThumbnailContainer::Instance(false);
        // The name alone is not enough, as the entry may hold another texture. Only when the
        // cached texture is this very one is it left alone; destroying it would break other users
        // of the cache.
        const bool inCache = cache && cache->GetCacheTexture(thumbnailName_, cached) && cached == texture;
        if (!inCache) engine::Destroy(texture);
    }
}

}  // namespace mirova
