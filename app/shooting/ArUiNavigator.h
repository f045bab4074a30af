#pragma once

#include "app/frame/ICameraUiNavigator.h"

namespace mirova {

// The AR scene's sender of UI-navigation events: the shared ones, and the
// AR placement's position reset and start.
class ArUiNavigator : public ICameraUiNavigator {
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

    void GotoPositionReset();  // "PositionReset"
    void GotoStartAR();        // "StartAR"
};

}  // namespace mirova
