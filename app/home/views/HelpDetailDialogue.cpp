/*
 * Deactivates the help detail panel's own object as soon as the component starts, and reports its
 * text, image and scroll references to a field visitor.
 */
#include "app/home/views/HelpDetailDialogue.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace mirova {

void HelpDetailDialogue::Hide() {
    GetGameObject()->SetActive(false);
}

// Goes through Hide so that start-up and later hiding share one path.
void HelpDetailDialogue::Start() {
    Hide();
}

void HelpDetailDialogue::VisitFields(engine::FieldVisitor& v) {
    v.Field("dialogueTitleText", dialogueTitleText);
    v.Field("dialogueMainText", dialogueMainText);
    v.Field("dialogueMainImage", dialogueMainImage);
    v.Field("scrollRect", scrollRect);
}

}  // namespace mirova
