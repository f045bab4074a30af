#pragma once

#include "app/frame/ICameraUiNavigator.h"

namespace mirova {

// The camera scene's sender of UI-navigation events. A new one is made each
// time the scene's canvas is prepared.
class CameraUiNavigator : public ICameraUiNavigator {
public:
    void GotoOpenedDrawerMenu() override;
    void GotoMain() override;
    void GotoSelectCharacterMenu() override;
    void GotoSelectCostumeMenu() override;
    void GotoShootPreview() override;
    void GotoMovieShootPreview() override;
    void GotoMovieRecordingMenu() override;
    void GotoPhotoSaved() override;
    void GotoMovieSaved() override;
};

}  // namespace mirova
