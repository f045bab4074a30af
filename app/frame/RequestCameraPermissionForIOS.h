#pragma once

#include "app/frame/SingleStateBehaviour.h"
#include "engine/tasks/Task.h"

namespace mirova {

// iOS: asks for camera authorisation when it is missing and moves on whatever the answer.
class RequestCameraPermissionForIOS : public SingleStateBehaviour {
public:
    void OnStateBegin() override;

private:
    engine::Task<> AskThenMoveOn();
};

}  // namespace mirova
