#pragma once

#include <optional>

#include "app/frame/SingleStateBehaviour.h"
#include "app/shooting/capture/CaptureScene.h"
#include "engine/fsm/StateSlot.h"
#include "engine/tasks/Task.h"

namespace mirova {

// Saves the frame-recorder photo into the gallery: "PhotoSaved" and next
// when the gallery took it; errorToState when the save failed, was
// cancelled or answered false.
class SaveScreenShot : public SingleStateBehaviour {
public:
    engine::StateLink errorToState{this, "errorToState"};
    // Bound like the other photo states; the file is what is saved.
    engine::InputSlot<TextureRef> makedPreviewTexture{this, "makedPreviewTexture"};

    void OnStateBegin() override;
    void OnStateUpdate() override;

private:
    std::optional<engine::Task<bool>> task_;
    bool errorPending_ = false;  // a refused errorToState, asked again each frame
};

}  // namespace mirova
