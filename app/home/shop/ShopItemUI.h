#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Color.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
class Texture;
}  // namespace engine

namespace mirova {

// A shop cell of the wider layout: item, character and kind names, currency
// and price, thumbnail and the exchange button. An owned item hides its button
// picture, cannot be pressed, and its picture and background are greyed.
// The shop list itself uses CostumeItemUI; this cell serves layouts that name
// the character and the kind of item.
class ShopItemUI : public engine::Component {
public:
    // The tint that greys an owned cell's picture and background.
    static constexpr engine::Color BOUGHT_TINT{0.9f, 0.9f, 0.9f, 1.0f};

    engine::Ref<engine::Text> shopItemName;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> thumbnail;
    engine::Ref<engine::Text> characterName;
    engine::Ref<engine::Text> typeName;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<engine::Image> purchaseButtonImage;
    engine::Ref<engine::Text> currency;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Sprite> purchaseSprite;
    engine::Ref<engine::Sprite> boughtSprite;
    bool IsBought = false;

    // Texts, the thumbnail (asked for once, not kept in the cache) and the
    // button's action; an empty thumbnail name asks for nothing.
    void Initialize(const std::string& itemName, const std::string& characterName,
                    const std::string& typeName, const std::string& thumbnailAssetName,
                    const std::string& currency, const std::string& price, bool isBought,
                    std::function<void()> OnPurchase);
    void SetPurchaseStatus(bool isBought);
    // An empty texture is ignored; otherwise it becomes the picture.
    void SetThumbnailTexture(engine::Texture* texture);
    void Display(bool flag);

    engine::Sprite* CurrentSprite() const;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnDestroy() override;

private:
    void ApplyTint();
    // Takes a texture this cell's own load brought: it is the cell's unless the cache holds it.
    void TakeLoadedTexture(engine::Texture* texture);
    static bool IsCached(const std::string& name, engine::Texture* texture);

    std::function<void()> onPurchase_;
    engine::Ref<engine::Sprite> madeSprite_;
    engine::Ref<engine::Texture> ownTexture_;
    std::string thumbnailName_;
    bool bound_ = false;
};

}  // namespace mirova
