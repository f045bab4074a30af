#pragma once

#include "app/home/HomeMenuType.h"
#include "app/home/views/LazySubject.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace mirova {

class HomeMenuButton;

// The footer menu: each press of the home, characters, shop and menu buttons
// publishes the chosen menu; the video button opens the scene selector
// instead. The highlighted button follows the home scene's current menu.
class HomeComponentHomeMenu : public engine::Component {
public:
    engine::Ref<HomeMenuButton> homeButton;
    engine::Ref<HomeMenuButton> characterButton;
    engine::Ref<HomeMenuButton> menuButton;
    // Plain controls (scene data) bound to PushShopButton and PushVideoButton.
    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::Button> videoButton;

    const engine::Subject<HomeMenuType>& OnHomeMenuButtonChanged() { return pushHomeMenuButtonSubject.Get(); }

    // The argument is ignored (the controls report a flag).
    void PushHomeButton(bool = true);
    void PushCharactersButton(bool = true);
    void PushShopButton(bool = true);
    void PushMenuButton(bool = true);
    // Sends "ShowSelectScene"; publishes nothing.
    void PushVideoButton(bool = true);

    // Home, characters and menu are highlighted for their own menus; the
    // others highlight nothing.
    void Prepare(const HomeMenuType& selectedHomeMenuType);

    void Awake() override;
    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    LazySubject<HomeMenuType> pushHomeMenuButtonSubject;
};

}  // namespace mirova
