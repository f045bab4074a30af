#include "engine/uinav/UiPopup.h"

#include "engine/core/GameObject.h"
#include "engine/uinav/UiNavigator.h"

namespace engine {

void UiPopup::Show() {
    UiNavigator::Current().ShowPopup(GetGameObject());
}

void UiPopup::Hide() {
    // A popup shown without the navigator is still hidden.
    if (!UiNavigator::Current().HidePopup(GetGameObject())) GetGameObject()->SetActive(false);
}

bool UiPopup::IsShown() const {
    return UiNavigator::Current().IsPopupShown(GetGameObject());
}

}  // namespace engine
