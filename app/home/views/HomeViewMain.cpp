/*
 * Binds the touch control over the character to the panel's push stream and reports its two button
 * references to a field visitor.
 */
#include "app/home/views/HomeViewMain.h"

#include "app/home/views/BindClick.h"
#include "app/home/views/OpenNewsButton.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void HomeViewMain::Awake() {
    BindClick(characterTouchButton, this, &HomeViewMain::PushTouchCharacterButton);
}

void HomeViewMain::VisitFields(engine::FieldVisitor& v) {
    v.Field("openNewsButton", openNewsButton);
    v.Field("characterTouchButton", characterTouchButton);
}

}  // namespace mirova
