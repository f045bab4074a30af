#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace mirova {

class HomeMenuMover;

// The drawer toggle of a shooting screen. A press opens the drawer ("OpenDrawerMenu") while it is
// closed and closes it ("ToMain") while it is open, through the running scene's navigator (the AR
// idle listener's drawer operation does the same through SwitchDrawerMenu). Whether the drawer is open
// follows the navigation events that slide it (the mover's moveInEvents and moveOutEvents), whoever sends
// them, so the toggle never disagrees with the panel; without a mover it only remembers its own presses.
class DrawerMenuSwitch : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<HomeMenuMover> drawerMenuMover;

    bool IsDrawerMenuOpen() const { return isDrawerMenuOpen_; }
    void PushSwitchDrawerButton();

    // Open: "OpenDrawerMenu"; closed: "ToMain", through the hub's current navigator (none: nothing).
    static void SwitchDrawerMenu(bool isDrawerMenuOpen);

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    void Follow(const std::string& event);

    bool isDrawerMenuOpen_ = false;
};

}  // namespace mirova
