#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

class HomeCanvas;
class ViewWithCloseButton;

// Base of the states that show one home panel: each sends its navigation event (none for a state
// that only passes through), makes its panel the one whose close button the next listener waits
// for when it has one, and moves on at once.
class ShowHomePanelState : public SingleStateBehaviour {
public:
    using PanelOf = ViewWithCloseButton* (*)(HomeCanvas&);

    void OnStateBegin() override;

protected:
    ShowHomePanelState(const char* event, PanelOf panel) : event_(event), panel_(panel) {}
    // What a panel needs after its event, before the state moves on.
    virtual void PreparePanel(HomeCanvas&) {}
    // What the state does besides the panel (the home character), canvas or not.
    virtual void AfterEvent() {}

private:
    const char* event_;
    PanelOf panel_;
};

}  // namespace mirova
