/*
 * Enters the scene's classes in the engine's registries, each under a string equal to its class
 * name. Components go to ComponentRegistry, while the one state goes to StateRegistry.
 */
#include "app/shooting/qr_event/RegisterShootingQrEventComponents.h"

#include "app/shooting/qr_event/ActiveEventChecker.h"
#include "app/shooting/qr_event/FollowTargetXZ.h"
#include "app/shooting/qr_event/LoadQrEventScene.h"
#include "app/shooting/qr_event/PanelImage.h"
#include "app/shooting/qr_event/QrEventController.h"
#include "app/shooting/qr_event/QrEventPresenter.h"
#include "app/shooting/qr_event/SceneLoadPresenter.h"
#include "app/shooting/qr_event/SimpleLoadScene.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

void RegisterShootingQrEventComponents() {
    // The string is the lookup key, separate from the C++ type: renaming a class leaves its key
    // unchanged, while editing the string breaks any data that still uses the old one.
    engine::ComponentRegistry::Register<QrEventController>("QrEventController");
    engine::ComponentRegistry::Register<QrEventPresenter>("QrEventPresenter");
    engine::ComponentRegistry::Register<PanelImage>("PanelImage");
    engine::ComponentRegistry::Register<FollowTargetXZ>("FollowTargetXZ");
    engine::ComponentRegistry::Register<SimpleLoadScene>("SimpleLoadScene");
    engine::ComponentRegistry::Register<SceneLoadPresenter>("SceneLoadPresenter");
    engine::ComponentRegistry::Register<ActiveEventChecker>("ActiveEventChecker");
    // Registered as a state, so it is not found among the components.
    engine::StateRegistry::Register<LoadQrEventScene>("LoadQrEventScene");
}

}  // namespace mirova
