/*
 * Turns a click into a link id by asking the Text on the same object, and emits nothing without a
 * Text or a link hit.
 */
#include "engine/ui/LinkClickHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace engine {

void LinkClickHandler::OnPointerClick(PointerEventData& e) {
    auto* text = GetGameObject()->GetComponent<Text>();
    if (!text) return;
    if (auto id = text->GetLinkAt(e.position)) onLinkClicked_.OnNext(*id);
}

}  // namespace engine
