#pragma once

#include "app/characters/CharacterVrm.h"
#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ICameraCanvas.h"
#include "app/shooting/CameraDrawerMenu.h"

namespace mirova {

// What the shared shooting states reach through the hub: the running scene's canvas, navigator,
// drawer and displayed character (each nullptr when the scene has none).
inline ICameraCanvas* CurrentShootingCanvas() {
    return CommonDataProvider::Instance().CurrentCameraCanvas.Get();
}
inline ICameraUiNavigator* CurrentShootingNavigator() {
    return CommonDataProvider::Instance().CurrentCameraUiNavigator.get();
}
inline CameraDrawerMenu* CurrentDrawer() {
    ICameraCanvas* canvas = CurrentShootingCanvas();
    return canvas ? canvas->GetCameraDrawerMenu() : nullptr;
}
inline CharacterVrm* CurrentCharacterVrm() {
    ICharacterVrmDisplay* display = CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get();
    return display ? display->GetCharacterVrm() : nullptr;
}

}  // namespace mirova
