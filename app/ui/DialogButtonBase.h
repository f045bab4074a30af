#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

namespace mirova {

// A dialogue button. Its push stream (OnButtonPushed) is made on first read
// and publishes true on every push; the object template's button control
// calls PushButton on each click.
class DialogButtonBase : public engine::Component {
public:
    const engine::Subject<bool>& OnButtonPushed();

    // Sets the interactable flag of the first button control on or below it.
    virtual void SetInteractable(bool isInteractable);
    // Does nothing here; a general button shows its positive or negative picture.
    virtual void SetButtonType(bool isPositive);

    // Emits true when the push stream has been made (the argument is ignored).
    void PushButton(bool = true);
    // Destroys the button's object (at the end of the frame).
    void Destroy();
    // A replaced button: from now on its pushes reach no one, even before its
    // object is gone at the end of the frame.
    void Retire();
    bool IsRetired() const { return retired_; }

    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<engine::Subject<bool>> buttonPushSubject;
    engine::Disposable clickSubscription_;
    bool retired_ = false;
};

}  // namespace mirova
