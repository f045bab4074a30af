#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/home/shop/ShopItemManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Template;
}  // namespace engine

namespace mirova {

class ContentToggle;
class CostumeItemUI;
class EventBannerUI;
class MaterialItemUI;
class MaterialWalletUI;
class ShopItemUI;

// The home scene's shop panel: the costumes to exchange for the in-app
// currency (owned ones greyed at the end) and the currency packs, switched by a
// toggle, with the currency total, the event banners and the legal notice
// button. It shows what the ShopItemManager holds and never talks to the server:
// a confirmed exchange is handed to the shop listener on OnCostumeBuyFlowSubject.
class HomeViewShop : public engine::Component {
public:
    static constexpr const char* CONFIRM_TITLE = "購入確認";
    static constexpr const char* EVENT_TITLE = "イベント情報";
    static constexpr const char* EXCHANGED_SUFFIX = "\nを引き換えました";

    engine::Ref<engine::GameObject> materialScrollList;
    engine::Ref<engine::GameObject> shopScrollList;
    engine::Ref<ContentToggle> materialShopToggle;
    engine::Ref<EventBannerUI> eventBannerUI;
    engine::Ref<engine::Template> costumeItemUITemplate;
    engine::Ref<engine::Template> materialItemUITemplate;
    engine::Ref<MaterialWalletUI> materialWalletUI;
    engine::Ref<engine::Template> closingInfoTemplate;
    engine::Ref<engine::Template> costumeDialogContentTemplate;
    engine::Ref<engine::Template> webViewDialogContentTemplate;
    // The legal notice button; its clicks call PushTokusyouButton.
    engine::Ref<engine::Button> tokusyouButton;

    void InitializeButtons(std::shared_ptr<ShopItemManager> manager);
    void initializeShopItems();
    void initializeShopMaterialItems();
    void initializeEventBanner();
    void UpdateShopInfo();
    void PushTokusyouButton();
    void openWebViewDialog(const std::string& openUrl);
    // Marks the wide-layout cell of that products_id (decimal text) owned. Only cells handed to
    // AddShopItemUI are known; the shop's own lists never add any. Text that is not a products_id
    // names no cell.
    void UpdateProductsItem(const std::string& productsId);
    // Makes a wide-layout cell known under its products_id; a later cell of the same id replaces it.
    void AddShopItemUI(int productsId, ShopItemUI* cell);

    const engine::Subject<bool>& OnTokusyouButtonChanged();
    const engine::Subject<std::string>& OnCostumeBuyFlowSubject();
    const engine::Subject<int>& OnWalletUpdateSubject();

    engine::RectTransform* materialScrollContent();
    engine::RectTransform* shopScrollContent();
    // The cells of the costumes not yet owned, by products_id.
    const std::map<int, engine::Ref<CostumeItemUI>>& CostumeItemUiDictionary() const {
        return costumeItemUiDictionary;
    }
    const std::shared_ptr<ShopItemManager>& GetShopItemManager() const { return shopItemManager; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    void ShowCostumeConfirm(const ExchangeItem& item, engine::Ref<CostumeItemUI> cell);
    void UpdateListVisibility();
    void ShowWallet(int total);
    static engine::RectTransform* ContentOf(engine::GameObject* list);
    static void DestroyChildren(engine::RectTransform* content);
    MaterialItemUI* MakeClosingCell(engine::RectTransform* content);

    std::shared_ptr<ShopItemManager> shopItemManager;
    bool isInit = false;
    std::map<int, engine::Ref<CostumeItemUI>> costumeItemUiDictionary;
    std::map<int, engine::Ref<ShopItemUI>> shopItemUiDictionary;
    std::optional<engine::Subject<bool>> tokusyouSelectedSubject;
    std::optional<engine::Subject<std::string>> costumeBuyFlowSubject;
    std::optional<engine::Subject<int>> walletUpdateSubject;
    engine::Ref<engine::RectTransform> _materialScrollContent;
    engine::Ref<engine::RectTransform> _shopScrollContent;
};

}  // namespace mirova
