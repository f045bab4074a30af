/*
 * Opens the link under a pointer press in the system browser; a press that hits no link does
 * nothing, and a failed launch is only logged.
 */
#include "app/ui/help/HyperLinkText.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ExternalBrowser.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace mirova {

void HyperLinkText::Awake() {
    // A text already bound is kept; otherwise the object's own Text is taken. While neither
    // exists, UpdateMessage and OnPointerDown do nothing.
    if (!_textMessage)
        _textMessage = engine::Ref<engine::Text>(GetGameObject()->GetComponent<engine::Text>());
}

void HyperLinkText::VisitFields(engine::FieldVisitor& v) {
    v.Field("_textMessage", _textMessage);
}

void HyperLinkText::UpdateMessage(const std::string& message) {
    if (_textMessage) _textMessage->SetText(message);
}

void HyperLinkText::OnPointerDown(engine::PointerEventData& e) {
    if (!_textMessage) return;
    // The text maps the screen point through its own canvas (camera or overlay).
    const auto link = _textMessage->GetLinkAt(e.position);
    if (!link) return;
    const auto result = engine::ExternalBrowser::Open(*link);
    if (!result.started) engine::Log::Warning("a link is not opened: {}", result.error);
}

}  // namespace mirova
