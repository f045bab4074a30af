#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Makes the scene's movie recorder for the viewport's camera and keeps it in
// CameraDataProvider; next. Runs before the scene's idle state first asks
// whether a recording is under way.
class PrepareMovieGenerator : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
