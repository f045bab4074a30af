#pragma once

namespace mirova {

// The running shooting scene's sender of UI-navigation events: each
// operation sends one named event to the navigation bus.
class ICameraUiNavigator {
public:
    virtual ~ICameraUiNavigator() = default;

    virtual void GotoOpenedDrawerMenu() = 0;     // "OpenDrawerMenu"
    virtual void GotoMain() = 0;                 // "ToMain"
    virtual void GotoSelectCharacterMenu() = 0;  // "SelectCharacterMenu"
    virtual void GotoSelectCostumeMenu() = 0;    // "SelectCostumeMenu"
    virtual void GotoShootPreview() = 0;         // "ShootPreview"
    virtual void GotoMovieShootPreview() = 0;    // "MovieShootPreview"
    virtual void GotoMovieRecordingMenu() = 0;   // "ChangedVideoRecording"
    virtual void GotoPhotoSaved() = 0;           // "PhotoSaved"
    virtual void GotoMovieSaved() = 0;           // "MovieSaved"
};

}  // namespace mirova
