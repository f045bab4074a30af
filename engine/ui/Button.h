#pragma once

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push button: a click (press and release on it, with no drag taken by
// something else) emits on OnClick while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    const Subject<Unit>& OnClick() const { return onClick_; }

    void OnPointerClick(PointerEventData& e) override;

private:
    Subject<Unit> onClick_;
};

}  // namespace engine
