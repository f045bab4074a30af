#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/assets/RegisterAssetsComponents.h"
#include "app/characters/RegisterCharactersComponents.h"
#include "app/characters/props/RegisterPropComponents.h"
#include "app/characters/special/RegisterSpecialComponents.h"
#include "app/characters/touch/RegisterCharactersTouchComponents.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/title/RegisterTitleComponents.h"
#include "app/home/RegisterHomeComponents.h"
#include "app/home/states/RegisterHomeStatesComponents.h"
#include "app/shooting/ARDataProvider.h"
#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/RegisterShootingComponents.h"
#include "app/shooting/ar/RegisterShootingArComponents.h"
#include "app/shooting/camera/RegisterShootingCameraComponents.h"
#include "app/shooting/capture/RegisterShootingCaptureComponents.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/ar/RegisterArComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/StateMachine.h"
#include "engine/render/RenderComponents.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/uinav/UiNavigationData.h"

namespace shootingtest {

// Tests of the scene's parts one by one hold the scene's own flow (its graph, which needs the
// app's resident objects and data); that flow is tested by the camera flow's tests.
// What the scene files name besides the shooting views: the AR session origin and its parts, the
// black-out views and the states of the capture, the AR start and the home scene that the graphs use.
inline void RegisterSceneFileComponents() {
    engine::ar::RegisterArComponents();
    mirova::RegisterShootingCaptureComponents();
    mirova::RegisterShootingArComponents();
    mirova::RegisterHomeStatesComponents();
}

inline void HoldSceneFlow() {
    for (auto* graph : engine::GameObject::FindObjectsOfType<engine::StateMachine>())
        graph->GetGameObject()->SetActive(false);
}

// The app's own content, every component the shooting scenes name, and a
// 1080 x 1920 screen, so the scenes lay out at their base size.
class ShootingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        engine::RegisterRenderComponents();
        mirova::RegisterFrameComponents();
        mirova::RegisterAppUiComponents();
        mirova::RegisterThumbnailComponents();
        mirova::RegisterCharactersComponents();
        mirova::RegisterCharactersTouchComponents();
        mirova::RegisterHomeComponents();
        mirova::RegisterShootingComponents();
        // The scene files also carry the camera flow's graph and select menu, and the
        // asset and performance parts those name.
        mirova::RegisterTitleComponents();
        mirova::RegisterAssetsComponents();
        mirova::RegisterSelectComponents();
        mirova::RegisterPropComponents();
        mirova::RegisterSpecialComponents();
        mirova::RegisterShootingCameraComponents();
        RegisterSceneFileComponents();
        mirova::CommonDataProvider::ResetInstanceForTests();
        mirova::CameraDataProvider::Destroy();
        mirova::ARDataProvider::Destroy();
        engine::Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        if (auto* c = mirova::ThumbnailContainer::Instance(false))
            engine::DestroyImmediate(c->GetGameObject());
        mirova::CameraDataProvider::Destroy();
        mirova::ARDataProvider::Destroy();
        mirova::CommonDataProvider::ResetInstanceForTests();
    }

    void LoadScene(const std::string& name) {
        if (!engine::SceneManager::LoadSceneNow(name)) throw std::runtime_error("no scene " + name);
        HoldSceneFlow();
        app.StepFrames(1);
        engine::Canvas::ForceUpdateCanvases();
    }

    // A touch at the centre of the button, pressed and released.
    void Tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        engine::Canvas::ForceUpdateCanvases();
        const auto centre =
            button->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        auto& events = engine::EventSystem::Current();
        events.PointerDown(0, centre);
        events.PointerUp(0, centre);
        app.StepFrames(1);
    }

    engine::testing::HeadlessApp app;
};

}  // namespace shootingtest
