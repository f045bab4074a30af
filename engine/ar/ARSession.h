#pragma once

#include <string>

#include "engine/ar/ARSessionState.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"

namespace engine::ar {

// The AR session of a scene: while it is enabled the device's AR service
// runs and tracks. The state is the service's, shared by every session of
// the app.
//
// When it is enabled and no AR service has been given to the AR system, it
// starts the simulated one with the scene file `simulatedScene` (a resource
// path; empty: none), so AR scenes run on a desktop and in tests.
class ARSession : public Component {
public:
    std::string simulatedScene = "ar/SimulatedRoom";

    // The service's state (None without a running Application).
    static ARSessionState State();
    // Every change of the state, in the frame it happens.
    static Subject<ARSessionState> OnStateChanged();
    // Asks whether AR is available without starting a session.
    static void CheckAvailability();
    // Installs the AR service when the state is NeedsInstall.
    static void Install();

    // Forgets every tracked plane and starts tracking afresh.
    void Reset();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    bool counted_ = false;
};

}  // namespace engine::ar
