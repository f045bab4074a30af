#pragma once

namespace mirova {

class CameraViewCommon;
class CameraViewShootMenu;
class CameraViewCharacterSelectMenu;
class CameraShootPreview;
class CameraMovieShootPreview;
class CameraDrawerMenu;
class HomeMenuMover;

// The running shooting scene's canvas: its views, and hiding and showing all
// of its UI for a capture. The camera and AR scenes' canvases implement it;
// CommonDataProvider holds the running one.
class ICameraCanvas {
public:
    virtual ~ICameraCanvas() = default;

    virtual CameraViewCommon* GetCameraViewCommon() = 0;
    virtual CameraViewShootMenu* GetCameraViewShootMenu() = 0;
    virtual CameraViewCharacterSelectMenu* GetCameraViewCharacterSelectMenu() = 0;
    virtual CameraShootPreview* GetCameraShootPreview() = 0;
    virtual CameraMovieShootPreview* GetCameraMovieShootPreview() = 0;
    virtual CameraDrawerMenu* GetCameraDrawerMenu() = 0;
    virtual HomeMenuMover* GetHomeMenuMover() = 0;
    virtual float GetScale() = 0;
    virtual void HideUiView() = 0;
    virtual void ShowUiView() = 0;
};

}  // namespace mirova
