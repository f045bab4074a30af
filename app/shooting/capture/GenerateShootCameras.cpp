/*
 * Builds the ordered camera list for a capture from the registered main camera and the character's
 * camera, skipping those that are null.
 */
#include "app/shooting/capture/GenerateShootCameras.h"

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "app/ui/MainCamera.h"
#include "engine/render/Camera.h"

namespace mirova {

// With no main camera and a valid vrmCamera the list has one entry; with neither it is empty.
GenerateShootCameras GenerateShootCameras::InstanceForScreenShot(engine::Camera* vrmCamera) {
    std::vector<engine::Ref<engine::Camera>> list;
    if (auto* main = CommonDataProvider::Instance().MainCamera.Get())
        if (auto* camera = main->GetCamera()) list.emplace_back(camera);
    if (vrmCamera) list.emplace_back(vrmCamera);
    return GenerateShootCameras(std::move(list));
}

GenerateShootCameras GenerateShootCameras::InstanceByCharacterVrm(ICharacterVrmDisplay* display) {
    return InstanceForScreenShot(display ? display->GetCamera() : nullptr);
}

// Checks each reference again, so a camera destroyed since the list was built is dropped and the
// result can be shorter than GetList.
std::vector<engine::Camera*> GenerateShootCameras::GetArray() const {
    std::vector<engine::Camera*> out;
    for (auto& camera : cameras)
        if (auto* c = camera.Get()) out.push_back(c);
    return out;
}

}  // namespace mirova
