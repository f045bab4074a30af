#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/rx/Subject.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

// Put next to a Text: a click on one of its links emits the link's id.
// (A Text alone takes no clicks, so the buttons it labels keep theirs.)
class LinkClickHandler : public Component, public IPointerClickHandler {
public:
    const Subject<std::string>& OnLinkClicked() const { return onLinkClicked_; }
    void OnPointerClick(PointerEventData& e) override;

private:
    Subject<std::string> onLinkClicked_;
};

}  // namespace engine
