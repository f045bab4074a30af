#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Loads "Title" in place of the current scenes (at the end of the frame), then moves on.
class LoadTitleScene : public SingleStateBehaviour {
public:
    static constexpr const char* SCENE_NAME = "Title";

    void OnStateBegin() override;
};

}  // namespace mirova
