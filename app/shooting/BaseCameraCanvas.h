#pragma once

#include <vector>

#include "app/frame/ICameraCanvas.h"
#include "app/frame/SingletonComponent.h"
#include "app/home/HomeMenuMover.h"
#include "app/shooting/CameraDrawerMenu.h"
#include "app/shooting/CameraMovieShootPreview.h"
#include "app/shooting/CameraShootPreview.h"
#include "app/shooting/CameraViewCharacterSelectMenu.h"
#include "app/shooting/CameraViewCommon.h"
#include "app/shooting/CameraViewShootMenu.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace mirova {

// The canvas of a shooting scene (T is the scene's canvas class): hands out
// the scene's views and hides or shows all of its UI around a capture. Every
// field is set in the scene; code never writes them.
template <class T>
class BaseCameraCanvas : public SingletonComponent<T>, public ICameraCanvas {
public:
    engine::Ref<CameraViewCommon> cameraViewCommon;
    engine::Ref<CameraViewShootMenu> cameraViewShootMenu;
    engine::Ref<CameraViewCharacterSelectMenu> cameraViewCharacterSelectMenu;
    engine::Ref<CameraShootPreview> cameraShootPreview;
    engine::Ref<CameraMovieShootPreview> cameraMovieShootPreview;
    engine::Ref<CameraDrawerMenu> cameraDrawerMenu;
    engine::Ref<HomeMenuMover> homeMenuMover;
    // The UI hidden while a photo is grabbed.
    std::vector<engine::Ref<engine::GameObject>> uiViewObjects;

    CameraViewCommon* GetCameraViewCommon() override { return cameraViewCommon.Get(); }
    CameraViewShootMenu* GetCameraViewShootMenu() override { return cameraViewShootMenu.Get(); }
    CameraViewCharacterSelectMenu* GetCameraViewCharacterSelectMenu() override {
        return cameraViewCharacterSelectMenu.Get();
    }
    CameraShootPreview* GetCameraShootPreview() override { return cameraShootPreview.Get(); }
    CameraMovieShootPreview* GetCameraMovieShootPreview() override { return cameraMovieShootPreview.Get(); }
    CameraDrawerMenu* GetCameraDrawerMenu() override { return cameraDrawerMenu.Get(); }
    HomeMenuMover* GetHomeMenuMover() override { return homeMenuMover.Get(); }

    // The x of the local scale of the canvas object's own rectangle.
    float GetScale() override { return this->GetTransform()->LocalScale().x; }

    void HideUiView() override {
        for (auto& view : uiViewObjects)
            if (auto* go = view.Get()) go->SetActive(false);
    }
    void ShowUiView() override {
        for (auto& view : uiViewObjects)
            if (auto* go = view.Get()) go->SetActive(true);
    }

    void VisitFields(engine::FieldVisitor& v) override {
        SingletonComponent<T>::VisitFields(v);
        v.Field("cameraViewCommon", cameraViewCommon);
        v.Field("cameraViewShootMenu", cameraViewShootMenu);
        v.Field("cameraViewCharacterSelectMenu", cameraViewCharacterSelectMenu);
        v.Field("cameraShootPreview", cameraShootPreview);
        v.Field("cameraMovieShootPreview", cameraMovieShootPreview);
        v.Field("cameraDrawerMenu", cameraDrawerMenu);
        v.Field("homeMenuMover", homeMenuMover);
        v.Field("uiViewObjects", uiViewObjects);
    }
};

}  // namespace mirova
