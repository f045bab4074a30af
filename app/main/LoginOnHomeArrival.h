#pragma once

#include "app/frame/SingleStateBehaviour.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The first server step on arriving in "Home" until the home scene's own login sequence takes
// over: makes the device's anonymous user when it has no identity yet, then logs in, then
// moves on. Failures go the app-wide way (the maintenance and error dialogues of the error
// target); the state then stays where it is.
class LoginOnHomeArrival : public SingleStateBehaviour {
public:
    void OnStateBegin() override;

private:
    engine::Task<> Login();
};

}  // namespace mirova
