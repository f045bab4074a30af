#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks its object as a popup of the UI-navigation bus, so code holding a
// reference to it (a dialogue's button) can show or hide it.
class UiPopup : public Component {
public:
    void Show();
    void Hide();
    bool IsShown() const;
};

}  // namespace engine
