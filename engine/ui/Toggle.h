#pragma once

#include "engine/rx/Subject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off control. A click flips it (in a group that does not allow all
// off, clicking the toggle that is on does nothing); its graphic (the check
// mark) shows while it is on. Every change emits the new state.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    const Subject<bool>& OnValueChanged() const { return onValueChanged_; }

    Graphic* GetGraphic() const;
    void SetGraphic(Graphic* g);
    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    Subject<bool> onValueChanged_;
};

}  // namespace engine
