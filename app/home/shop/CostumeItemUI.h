#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Color.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
class Texture;
}  // namespace engine

namespace mirova {

// One costume of the shop list: name, first line of the description, price,
// thumbnail and the exchange button. An owned costume is greyed and its button
// cannot be pressed.
class CostumeItemUI : public engine::Component {
public:
    // The tint an owned cell's base takes in place of a grey material.
    static constexpr engine::Color BOUGHT_TINT{0.9f, 0.9f, 0.9f, 1.0f};

    engine::Ref<engine::Text> shopItemName;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Image> thumbnail;
    engine::Ref<engine::Image> dialogBase;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<engine::Image> purchaseButtonImage;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Sprite> purchaseSprite;
    engine::Ref<engine::Sprite> boughtSprite;
    bool IsBought = false;

    void Initialize(const std::string& itemName, const std::string& description,
                    const std::string& thumbnailAssetName, const std::string& price, bool isBought,
                    std::function<void()> OnPurchase, bool isResources);
    void SetPurchaseStatus(bool isBought);
    // An empty texture is ignored; otherwise the picture is shown and announced.
    void SetThumbnailTexture(engine::Texture* texture);
    void Display(bool flag);

    // The picture shown now, and each new one.
    engine::Sprite* CurrentSprite() const;
    const engine::Subject<engine::Sprite*>& OnChangeThumbnailSprite() const {
        return onChangeThumbnailSpriteSubject;
    }
    bool IsGreyed() const { return greyed_; }

    void VisitFields(engine::FieldVisitor& v) override;
    void OnDestroy() override;

private:
    engine::Subject<engine::Sprite*> onChangeThumbnailSpriteSubject;
    std::function<void()> onPurchase_;
    engine::Ref<engine::Sprite> madeSprite_;
    bool greyed_ = false;
    bool bound_ = false;
};

}  // namespace mirova
