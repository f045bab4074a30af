/*
 * Fills one costume cell from plain values, loads its picture through the shared thumbnail
 * container and passes button presses on to the callback it was given. Initialize writes the
 * texts, requests the picture, binds the button once and ends in SetPurchaseStatus, which derives
 * the cell's whole owned look from one flag. The picture comes in by subscription to
 * SetThumbnailTexture, which cuts a sprite that belongs to this cell, shows it and announces it to
 * listeners.
 */
#include "app/home/shop/CostumeItemUI.h"

#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

namespace mirova {

void CostumeItemUI::VisitFields(engine::FieldVisitor& v) {
    v.Field("shopItemName", shopItemName);
    v.Field("description", description);
    v.Field("thumbnail", thumbnail);
    v.Field("dialogBase", dialogBase);
    v.Field("purchaseButton", purchaseButton);
    v.Field("purchaseButtonImage", purchaseButtonImage);
    v.Field("price", price);
    v.Field("purchaseSprite", purchaseSprite);
    v.Field("boughtSprite", boughtSprite);
}

void CostumeItemUI::Initialize(const std::string& itemName, const std::string& desc,
                               const std::string& thumbnailAssetName, const std::string& priceText,
                               bool isBought, std::function<void()> OnPurchase, bool isResources) {
    if (auto* t = shopItemName.Get()) t->SetText(itemName);
    // Without a line break find returns npos and substr keeps the whole text; "Red dress\nSpring
    // only" becomes "Red dress".
    if (auto* t = description.Get()) t->SetText(desc.substr(0, desc.find('\n')));
    if (auto* t = price.Get()) t->SetText(priceText);

    if (thumbnailAssetName.empty()) {
        engine::Log::Error("thumbnailAssetName is null : {}", itemName);
    } else if (auto* cache = ThumbnailContainer::Instance(true)) {
        cache->GetThumbnailTexture(thumbnailAssetName, true, isResources)
            .Subscribe(
                [this](const engine::Ref<engine::Texture>& texture) { SetThumbnailTexture(texture.Get()); })
            .AddTo(this);
    }

    // The callback is replaced on every call, while the click subscription is made once and reads
    // onPurchase_ at click time. Without bound_, a second Initialize would make one click run the
    // callback twice.
    onPurchase_ = std::move(OnPurchase);
    if (auto* button = purchaseButton.Get(); button && !bound_) {
        bound_ = true;
        button->OnClick()
            .Subscribe([this](const engine::Unit&) {
                // Calling an empty std::function throws, and the shop passes an empty one for
                // owned costumes.
                if (onPurchase_) onPurchase_();
            })
            .AddTo(this);
    }
    SetPurchaseStatus(isBought);
}

void CostumeItemUI::SetPurchaseStatus(bool isBought) {
    IsBought = isBought;
    if (auto* image = purchaseButtonImage.Get())
        image->SetSprite(isBought ? boughtSprite.Get() : purchaseSprite.Get());
    if (auto* button = purchaseButton.Get()) button->SetInteractable(!isBought);
    greyed_ = isBought;
    if (auto* base = dialogBase.Get()) base->SetColor(isBought ? BOUGHT_TINT : engine::Color::White());
}

void CostumeItemUI::SetThumbnailTexture(engine::Texture* texture) {
    if (!texture) return;
    auto* sprite = engine::Sprite::Create(
        texture,
        engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        glm::vec2(0, 0));
    // The new sprite is made before the old one is destroyed, so a failed creation leaves the
    // current picture in place.
    if (!sprite) return;
    if (auto* old = madeSprite_.Get()) engine::Destroy(old);
    madeSprite_ = engine::Ref<engine::Sprite>(sprite);
    if (auto* image = thumbnail.Get()) {
        image->SetSprite(sprite);
        image->SetColor(engine::Color::White());
    }
    // Announced last, so a listener that calls CurrentSprite already gets the new picture. The
    // pointer stays owned by this cell and dies with the next texture or with the cell.
    onChangeThumbnailSpriteSubject.OnNext(sprite);
}

engine::Sprite* CostumeItemUI::CurrentSprite() const {
    // Reads the image rather than madeSprite_, so before the load ends this is whatever sprite the
    // image already had, possibly null.
    return thumbnail ? thumbnail.Get()->GetSprite() : nullptr;
}

void CostumeItemUI::Display(bool flag) {
    GetGameObject()->SetActive(flag);
}

void CostumeItemUI::OnDestroy() {
    // The cached texture stays with the cache; only the cell's own cut of it goes.
    if (auto* sprite = madeSprite_.Get()) engine::Destroy(sprite);
}

}  // namespace mirova
