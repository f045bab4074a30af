#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Shows the recording menu ("ChangedVideoRecording") and starts the recorder; next.
class MovieRecordingStart : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
