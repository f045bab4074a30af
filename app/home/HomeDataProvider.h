#pragma once

#include <memory>

#include "app/home/HomeMenuType.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

namespace mirova {

// The home scene's data: which menu is current and which one was current
// before the last change. One per home visit: made on first use, forgotten by
// Destroy() before another scene is loaded, so each visit starts on Home.
// Main thread only.
class HomeDataProvider {
public:
    using MenuProperty = engine::ReactiveProperty<std::shared_ptr<const mirova::HomeMenuType>>;

    static HomeDataProvider& Instance();
    // Ends the provider's own subscription and forgets it; the next Instance()
    // starts on Home again.
    static void Destroy();

    const mirova::HomeMenuType& HomeMenuType() const { return *homeMenuType.Value(); }
    // Every store notifies, even of the same kind (each value is a new object).
    void SetHomeMenuType(const mirova::HomeMenuType& value) {
        homeMenuType.SetValue(std::make_shared<const mirova::HomeMenuType>(value));
    }
    // Subscribers get the current menu at once, then every store.
    const MenuProperty& HomeMenuTypeReactiveProperty() const { return homeMenuType; }

    const mirova::HomeMenuType& PreviousHomeMenuType() const { return previousHomeMenuType; }
    void SetPreviousHomeMenuType(const mirova::HomeMenuType& value) { previousHomeMenuType = value; }

    // Back to the menu before the last change; the menu left becomes the previous one.
    void ReturnMenu() { SetHomeMenuType(previousHomeMenuType); }

    HomeDataProvider(const HomeDataProvider&) = delete;
    HomeDataProvider& operator=(const HomeDataProvider&) = delete;
    ~HomeDataProvider();

private:
    HomeDataProvider();

    MenuProperty homeMenuType;
    mirova::HomeMenuType previousHomeMenuType;
    engine::CompositeDisposable subscriptions;
};

}  // namespace mirova
