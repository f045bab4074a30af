/*
 * Ties string names to the shop's component, state and variable types, one engine registry for
 * each of the three kinds. Each string repeats the C++ name of its type but is not derived from
 * it, so renaming a class leaves its registered name as it was.
 */
#include "app/home/shop/RegisterHomeShopComponents.h"

#include "app/home/banner/RegisterHomeBannerComponents.h"
#include "app/home/shop/CostumeDialogContent.h"
#include "app/home/shop/CostumeItemUI.h"
#include "app/home/shop/HomeViewShop.h"
#include "app/home/shop/HomeViewShopPlacement.h"
#include "app/home/shop/MaterialItemUI.h"
#include "app/home/shop/MaterialWalletUI.h"
#include "app/home/shop/ShopItemUI.h"
#include "app/home/shop/ShopStates.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/fsm/VariableTypes.h"

namespace mirova {

void RegisterHomeShopComponents() {
    // The banner's names are registered from here, ahead of the shop's, so one call covers both
    // groups.
    RegisterHomeBannerComponents();
    engine::ComponentRegistry::Register<HomeViewShop>("HomeViewShop");
    engine::ComponentRegistry::Register<HomeViewShopPlacement>("HomeViewShopPlacement");
    engine::ComponentRegistry::Register<CostumeItemUI>("CostumeItemUI");
    engine::ComponentRegistry::Register<MaterialItemUI>("MaterialItemUI");
    engine::ComponentRegistry::Register<CostumeDialogContent>("CostumeDialogContent");
    engine::ComponentRegistry::Register<MaterialWalletUI>("MaterialWalletUI");
    engine::ComponentRegistry::Register<ShopItemUI>("ShopItemUI");

    engine::StateRegistry::Register<InitializeShopItemManager>("InitializeShopItemManager");
    engine::StateRegistry::Register<WaitShopInitialize>("WaitShopInitialize");
    engine::StateRegistry::Register<ShowHomeShop>("ShowHomeShop");
    engine::StateRegistry::Register<HomeShopEventListener>("HomeShopEventListener");
    engine::StateRegistry::Register<CostumeBuyConfirmed>("CostumeBuyConfirmed");
    engine::StateRegistry::Register<ShopItemInfoUpdate>("ShopItemInfoUpdate");
    engine::StateRegistry::Register<ShowSuccessMessage>("ShowSuccessMessage");

    // StoreManagerList is an alias of std::vector<ShopManager>, not a type of its own, so only the
    // string given here carries that name.
    engine::VariableTypes::Register<ShopManager>("ShopManager");
    engine::VariableTypes::Register<StoreManagerList>("StoreManagerList");
}

}  // namespace mirova
