/*
 * Turns footer presses into HomeMenuType values on one subject, and turns the provider's current
 * menu back into button highlights. The plain shop and video buttons are bound in Awake; the three
 * highlightable buttons are bound in Start, along with the watch on the provider. A press does not
 * touch the highlight itself: that changes when the provider's value does.
 */
#include "app/home/views/HomeComponentHomeMenu.h"

#include <memory>

#include "app/home/HomeDataProvider.h"
#include "app/home/views/HomeMenuButton.h"
#include "app/home/views/HomeUiNavigator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/rx/EveryValueChanged.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Button.h"

namespace mirova {

void HomeComponentHomeMenu::PushHomeButton(bool) {
    pushHomeMenuButtonSubject.Emit(HomeMenuType::InstanceForHome());
}
void HomeComponentHomeMenu::PushCharactersButton(bool) {
    pushHomeMenuButtonSubject.Emit(HomeMenuType::InstanceForCharacter());
}
void HomeComponentHomeMenu::PushShopButton(bool) {
    pushHomeMenuButtonSubject.Emit(HomeMenuType::InstanceForShop());
}
void HomeComponentHomeMenu::PushMenuButton(bool) {
    pushHomeMenuButtonSubject.Emit(HomeMenuType::InstanceForMenu());
}
// Goes straight to the navigator, so subscribers of the menu subject hear nothing and the
// highlight stays as it was.
void HomeComponentHomeMenu::PushVideoButton(bool) {
    HomeUiNavigator::GotoShowSelectScene();
}

// Updates all three buttons on every call, so the old highlight is cleared as the new one is set.
// With the menu type, for example, the menu button gets true while home and characters get false.
void HomeComponentHomeMenu::Prepare(const HomeMenuType& type) {
    if (auto* b = homeButton.Get()) b->Prepare(type.IsHome());
    if (auto* b = characterButton.Get()) b->Prepare(type.IsCharacter());
    if (auto* b = menuButton.Get()) b->Prepare(type.IsMenu());
}

void HomeComponentHomeMenu::Awake() {
    // The callbacks hold this reference instead of a bare this and check it before each call, so a
    // press does nothing once Get() yields null.
    engine::Ref<HomeComponentHomeMenu> self(this);
    auto bindPlain = [&](const engine::Ref<engine::Button>& control,
                         void (HomeComponentHomeMenu::*push)(bool)) {
        // An unset button is skipped, leaving the other one bound.
        if (auto* b = control.Get())
            b->OnClick()
                .Subscribe([self, push](const engine::Unit&) {
                    if (auto* m = self.Get()) (m->*push)(true);
                })
                .AddTo(this);
    };
    // Shop and video are plain engine buttons with no selected look, which is why they are not
    // part of Prepare.
    bindPlain(shopButton, &HomeComponentHomeMenu::PushShopButton);
    bindPlain(videoButton, &HomeComponentHomeMenu::PushVideoButton);
}

void HomeComponentHomeMenu::Start() {
    // Gives the buttons a defined look before the watch below delivers a type.
    Prepare(HomeMenuType::InstanceForDefault());
    engine::Ref<HomeComponentHomeMenu> self(this);
    auto bind = [&](const engine::Ref<HomeMenuButton>& button, void (HomeComponentHomeMenu::*push)(bool)) {
        if (auto* b = button.Get())
            b->OnButtonChanged()
                .Subscribe([self, push](const bool&) {
                    if (auto* m = self.Get()) (m->*push)(true);
                })
                .AddTo(this);
    };
    bind(homeButton, &HomeComponentHomeMenu::PushHomeButton);
    bind(characterButton, &HomeComponentHomeMenu::PushCharactersButton);
    bind(menuButton, &HomeComponentHomeMenu::PushMenuButton);
    // Read through Instance() each frame: the provider is replaced on each home visit.
    engine::ObserveEveryValueChanged(
        [] { return HomeDataProvider::Instance().HomeMenuTypeReactiveProperty().Value(); }, this)
        .Subscribe([self](const std::shared_ptr<const HomeMenuType>& type) {
            // A null type is ignored, so the last highlight stays until a real type arrives.
            if (auto* m = self.Get(); m && type) m->Prepare(*type);
        })
        .AddTo(this);
}

void HomeComponentHomeMenu::VisitFields(engine::FieldVisitor& v) {
    v.Field("homeButton", homeButton);
    v.Field("characterButton", characterButton);
    v.Field("menuButton", menuButton);
    v.Field("shopButton", shopButton);
    v.Field("videoButton", videoButton);
}

}  // namespace mirova
