/*
 * Makes the AR start button usable or not, setting the button and its canvas group together so
 * that they change in step.
 */
#include "app/shooting/ARAnchorPanel.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace mirova {

// The references are tested one by one, so a missing one skips only its own half.
void ARAnchorPanel::FindingPlane() {
    if (auto* button = startUIButton.Get()) button->SetEnabled(false);
    if (auto* group = startCanvasGroupButton.Get()) group->SetInteractable(false);
}

void ARAnchorPanel::FoundPlane() {
    if (auto* button = startUIButton.Get()) button->SetEnabled(true);
    if (auto* group = startCanvasGroupButton.Get()) group->SetInteractable(true);
}

void ARAnchorPanel::VisitFields(engine::FieldVisitor& v) {
    v.Field("startUIButton", startUIButton);
    v.Field("startCanvasGroupButton", startCanvasGroupButton);
}

}  // namespace mirova
