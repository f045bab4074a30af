/*
 * Fills a shop cell with texts, a thumbnail that arrives later and a purchase action, and switches
 * its look between for sale and owned. A loaded texture goes from the callback through
 * TakeLoadedTexture to SetThumbnailTexture, which cuts a sprite from it for the image. The cell
 * remembers the sprite it made and the texture its load brought, because it has to destroy them
 * itself. Every visual part is optional: an unbound reference is skipped.
 */
#include "app/home/shop/ShopItemUI.h"

#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

namespace mirova {

void ShopItemUI::VisitFields(engine::FieldVisitor& v) {
    v.Field("shopItemName", shopItemName);
    v.Field("bg", bg);
    v.Field("thumbnail", thumbnail);
    v.Field("characterName", characterName);
    v.Field("typeName", typeName);
    v.Field("purchaseButton", purchaseButton);
    v.Field("purchaseButtonImage", purchaseButtonImage);
    v.Field("currency", currency);
    v.Field("price", price);
    v.Field("purchaseSprite", purchaseSprite);
    v.Field("boughtSprite", boughtSprite);
}

void ShopItemUI::Initialize(const std::string& itemName, const std::string& character,
                            const std::string& type, const std::string& thumbnailAssetName,
                            const std::string& currencyText, const std::string& priceText, bool isBought,
                            std::function<void()> OnPurchase) {
    if (auto* t = shopItemName.Get()) t->SetText(itemName);
    if (auto* t = characterName.Get()) t->SetText(character);
    if (auto* t = typeName.Get()) t->SetText(type);
    if (auto* t = currency.Get()) t->SetText(currencyText);
    if (auto* t = price.Get()) t->SetText(priceText);

    if (!thumbnailAssetName.empty()) {
        if (auto* cache = ThumbnailContainer::Instance(true)) {
            thumbnailName_ = thumbnailAssetName;
            // The answer may come after the cell is gone; an uncached texture then has no owner left.
            engine::Ref<ShopItemUI> self(this);
            // The name is captured by value because the callback still needs it for the cache
            // check when the cell, and its thumbnailName_ with it, no longer exists.
            cache->GetThumbnailTexture(
                thumbnailAssetName,
                [self, name = thumbnailAssetName](engine::Texture* texture) {
                    if (auto* cell = self.Get()) {
                        cell->TakeLoadedTexture(texture);
                    } else if (texture && !IsCached(name, texture)) {
                        engine::Destroy(texture);
                    }
                },
                false, false);
        }
    }

    onPurchase_ = std::move(OnPurchase);
    if (auto* button = purchaseButton.Get(); button && !bound_) {
        // The button is subscribed once per cell. The handler looks up onPurchase_ at the click,
        // so a second Initialize swaps the action, where a second subscription would run it twice
        // per press.
        bound_ = true;
        button->OnClick()
            .Subscribe([this](const engine::Unit&) {
                // Calling an empty std::function throws, so a cell without an action ignores the
                // click.
                if (onPurchase_) onPurchase_();
            })
            .AddTo(this);
    }
    SetPurchaseStatus(isBought);
}

void ShopItemUI::SetPurchaseStatus(bool isBought) {
    IsBought = isBought;
    if (auto* image = purchaseButtonImage.Get()) {
        image->SetSprite(isBought ? boughtSprite.Get() : purchaseSprite.Get());
        // Sprite and visibility are both set on each call, so a cell marked owned can be put back
        // on sale.
        image->GetGameObject()->SetActive(!isBought);
    }
    if (auto* button = purchaseButton.Get()) button->SetInteractable(!isBought);
    ApplyTint();
}

void ShopItemUI::ApplyTint() {
    const auto colour = IsBought ? BOUGHT_TINT : engine::Color::White();
    if (auto* image = thumbnail.Get()) image->SetColor(colour);
    if (auto* image = bg.Get()) image->SetColor(colour);
}

// Cuts the full texture into a sprite, so 256 by 128 pixels gives a rectangle from 0, 0 of that
// size. The texture does not become the cell's property here; only TakeLoadedTexture records one
// in ownTexture_.
void ShopItemUI::SetThumbnailTexture(engine::Texture* texture) {
    if (!texture) return;
    auto* sprite = engine::Sprite::Create(
        texture,
        engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        glm::vec2(0, 0));
    // Leaving before the old sprite is destroyed keeps the former picture on screen when the cut
    // fails.
    if (!sprite) return;
    // madeSprite_ holds only sprites cut by this cell, so a sprite the image had from elsewhere is
    // not destroyed.
    if (auto* old = madeSprite_.Get()) engine::Destroy(old);
    madeSprite_ = engine::Ref<engine::Sprite>(sprite);
    if (auto* image = thumbnail.Get()) image->SetSprite(sprite);
    // A picture that arrives after the item was marked owned is greyed too.
    ApplyTint();
}

// Finding the name in the cache is not enough: the entry has to be this very texture, since
// another one may be stored under the same name.
bool ShopItemUI::IsCached(const std::string& name, engine::Texture* texture) {
    engine::Texture* cached = nullptr;
    auto* cache = ThumbnailContainer::Instance(false);
    return cache && cache->GetCacheTexture(name, cached) && cached == texture;
}

void ShopItemUI::TakeLoadedTexture(engine::Texture* texture) {
    if (!texture) return;
    // The comparison with the new texture matters when the same one is delivered twice; without it
    // the picture about to be shown would be destroyed.
    if (auto* old = ownTexture_.Get(); old && old != texture && !IsCached(thumbnailName_, old))
        engine::Destroy(old);
    ownTexture_ = engine::Ref<engine::Texture>(texture);
    SetThumbnailTexture(texture);
}

engine::Sprite* ShopItemUI::CurrentSprite() const {
    return thumbnail ? thumbnail.Get()->GetSprite() : nullptr;
}

void ShopItemUI::Display(bool flag) {
    GetGameObject()->SetActive(flag);
}

void ShopItemUI::OnDestroy() {
    // The cell's own cut of the picture goes, and the texture its load brought unless the cache took it.
    if (auto* sprite = madeSprite_.Get()) engine::Destroy(sprite);
    // A texture given straight to SetThumbnailTexture is not in ownTexture_, so it stays with
    // whoever supplied it.
    if (auto* texture = ownTexture_.Get(); texture && !IsCached(thumbnailName_, texture))
        engine::Destroy(texture);
}

}  // namespace mirova
