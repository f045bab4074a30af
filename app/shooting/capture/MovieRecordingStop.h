#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Stops the recorder and waits for its file. Next once the file is finished
// and kept as the movie path; a movie that could not be finished leaves no
// path, sends the common error and follows errorToState (when connected).
class MovieRecordingStop : public SingleStateBehaviour {
public:
    engine::StateLink errorToState{this, "errorToState"};

    void OnStateBegin() override;
    // The recorder's result step.
    void MovieShootSuccess();
};

}  // namespace mirova
