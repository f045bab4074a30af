#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Shows "version:" and the installed app's version (as the platform reports it, whatever the
// settings say) on the title screen, then moves on.
class PrepareTitleCanvas : public SingleStateBehaviour {
public:
    static constexpr const char* VERSION_PREFIX = "version:";

    // Connects the graph's provisioning state to the title's exit page.
    void OnStateAwake() override;
    void OnStateBegin() override;
};

}  // namespace mirova
