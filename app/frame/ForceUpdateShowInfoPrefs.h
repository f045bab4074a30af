#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Asks the home scene to show its notice page once: writes 1 to "STARTUP_SHOW_INFO" (the
// home scene clears it when it has shown the page), then moves on.
class ForceUpdateShowInfoPrefs : public SingleStateBehaviour {
public:
    static constexpr const char* STARTUP_SHOW_INFO_KEY = "STARTUP_SHOW_INFO";

    void OnStateBegin() override;
};

}  // namespace mirova
