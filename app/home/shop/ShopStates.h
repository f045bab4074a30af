#pragma once

#include <optional>
#include <string>

#include "app/frame/SingleStateBehaviour.h"
#include "app/home/shop/FlexibleShopManager.h"
#include "app/home/shop/ShopStateLink.h"
#include "engine/fsm/Flexible.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"

namespace mirova {

class HomeViewShop;

// The shop screen of the loaded home scene (the home canvas's panel), or null.
HomeViewShop* FindHomeViewShop();

// Requests the shop lists once and follows successToState when the request has ended.
class InitializeShopItemManager : public engine::State {
public:
    FlexibleShopManager flexibleShopManager{this, "flexibleShopManager"};
    engine::StateLink successToState{this, "successToState"};

    void OnStateBegin() override;
    void OnStateUpdate() override { pending.Retry(*this); }
    void OnStateEnd() override { pending.Clear(); }

private:
    engine::Task<> Run(std::shared_ptr<ShopItemManager> manager, std::uint64_t visit);
    PendingTransition pending;
};

// Holds the graph until the shop's first lists have been stored.
class WaitShopInitialize : public engine::State {
public:
    FlexibleShopManager flexibleShopManager{this, "flexibleShopManager"};
    engine::StateLink nextState{this, "nextState"};

    void OnStateBegin() override { Check(); }
    void OnStateUpdate() override { Check(); }

private:
    void Check();
};

// Shows the shop panel (navigation event "Shop") and hides the character.
class ShowHomeShop : public SingleStateBehaviour {
public:
    static constexpr const char* SHOP_EVENT = "Shop";
    void OnStateBegin() override;
};

// Fills the shop screen on its first entry and listens to it for the whole
// scene: a confirmed exchange hands the costume's id on and follows
// costumeBuyConfirmed; the legal notice button shows its text.
class HomeShopEventListener : public engine::State {
public:
    static constexpr const char* TOKUSYOU_TITLE = "特定商取引法・資金決済法";

    FlexibleShopManager flexibleShopManager{this, "flexibleShopManager"};
    engine::StateLink costumeBuyConfirmed{this, "costumeBuyConfirmed"};
    engine::OutputSlot<std::string> boughtId{this, "boughtId"};

    void OnStateBegin() override;
    void OnStateUpdate() override { pending.Retry(*this); }
    void OnStateEnd() override { pending.Clear(); }

    static void ShowTokusyou();

private:
    std::optional<engine::CompositeDisposable> disposables;
    PendingTransition pending;
};

// Runs the exchange of the costume whose id arrives in productId and follows
// completeState on the server's confirmation, errorState otherwise (with the
// failure's text in the exchange context).
class CostumeBuyConfirmed : public engine::State {
public:
    static constexpr const char* SHORT_BALANCE_MESSAGE = "ヴェルマテリアルが不足しています";
    static constexpr const char* FAILURE_MESSAGE = "なんらかの理由で商品が購入できませんでした";
    static constexpr std::int64_t SHORT_BALANCE = 416;

    InputSlotShopManager shopItemManagerSlot{this, "shopItemManagerSlot"};
    engine::InputSlot<std::string> productId{this, "productId"};
    engine::StateLink completeState{this, "completeState"};
    engine::StateLink errorState{this, "errorState"};

    void OnStateBegin() override;
    void OnStateUpdate() override { pending.Retry(*this); }
    void OnStateEnd() override;

private:
    void Fail(ShopItemManager* manager, std::int64_t code);
    std::optional<engine::CompositeDisposable> disposable;
    PendingTransition pending;
};

// Requests the lists again, refills the shop screen and follows completeState
// (errorState when the refill fails).
class ShopItemInfoUpdate : public engine::State {
public:
    InputSlotShopManager shopItemManagerSlot{this, "shopItemManagerSlot"};
    engine::StateLink completeState{this, "completeState"};
    engine::StateLink errorState{this, "errorState"};

    void OnStateBegin() override;
    void OnStateUpdate() override { pending.Retry(*this); }
    void OnStateEnd() override { pending.Clear(); }

private:
    engine::Task<> Run(std::shared_ptr<ShopItemManager> manager, std::uint64_t visit);
    PendingTransition pending;
};

// The exchange's result dialogue: "購入完了" or "購入失敗" with the context's text.
class ShowSuccessMessage : public engine::State {
public:
    static constexpr const char* SUCCESS_TITLE = "購入完了";
    static constexpr const char* FAILURE_TITLE = "購入失敗";
    static constexpr const char* NO_MESSAGE = "購入エラーです";

    InputSlotShopManager shopItemManagerSlot{this, "shopItemManagerSlot"};
    engine::Flexible<bool> isSuccess{this, "isSuccess"};
    engine::StateLink nextState{this, "nextState"};

    void OnStateBegin() override;
    void OnStateUpdate() override { pending.Retry(*this); }
    void OnStateEnd() override { pending.Clear(); }

private:
    PendingTransition pending;
};

}  // namespace mirova
