#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
class Texture;
}  // namespace engine

namespace mirova {

// One currency pack of the shop (display only), and the cell shown when a list is empty.
class MaterialItemUI : public engine::Component {
public:
    engine::Ref<engine::Image> thumbnail;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Desc;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<engine::Image> purchaseButtonImage;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Sprite> purchaseSprite;
    engine::Ref<engine::Sprite> boughtSprite;

    // The int is not used by the cell.
    void Initialize(const std::string& name, const std::string& desc, const std::string& price, int unused,
                    std::function<void()> OnPurchase, const std::string& thumbnailAssetName);
    void SetPurchaseStatus(bool isBought);
    void SetThumbnailTexture(engine::Texture* texture);
    // A ready picture.
    void SetThumbnailSprite(engine::Sprite* sprite);
    void Display(bool flag);

    engine::Sprite* currentSprite() const { return _currentSprite.Get(); }
    const engine::Subject<engine::Sprite*>& OnChangeCurrentSprite() const {
        return onChangeCurrentSpriteSubject;
    }

    void VisitFields(engine::FieldVisitor& v) override;
    void OnDestroy() override;

private:
    engine::Subject<engine::Sprite*> onChangeCurrentSpriteSubject;
    engine::Ref<engine::Sprite> _currentSprite;
    // Loaded without caching, the picture belongs to the cell.
    engine::Ref<engine::Texture> ownTexture_;
    engine::Ref<engine::Sprite> ownSprite_;
    std::string thumbnailName_;
    std::function<void()> onPurchase_;
    bool bound_ = false;
};

}  // namespace mirova
