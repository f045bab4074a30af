#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace mirova {

class CameraViewShootMenu;

// Photo or movie: the shoot menu's switch button swaps its photo button for its movie button and
// back. The choice is put back after every navigation event but the one that starts a recording,
// which hides both, so the menu comes back with the button the user chose.
class ShootTypeSwitch : public engine::Component {
public:
    engine::Ref<CameraViewShootMenu> cameraViewShootMenu;
    // The event during which neither button shows.
    std::string recordingEvent = "ChangedVideoRecording";

    bool IsMovie() const { return isMovie_; }
    void SetMovie(bool movie);

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    void Apply();

    bool isMovie_ = false;
};

}  // namespace mirova
