/*
 * Fills two registries: the components go to ComponentRegistry and the one state,
 * DestroyCameraStatic, to StateRegistry, each under its class name. The function keeps nothing
 * itself, so its whole effect lies in those registries. PeopleOcclusionSwitcher is absent because
 * it is a plain class built through its constructor and not a component.
 */
#include "app/shooting/RegisterShootingComponents.h"

#include "app/shooting/ARAnchorPanel.h"
#include "app/shooting/ARCanvas.h"
#include "app/shooting/ARCharacterVrmDisplay.h"
#include "app/shooting/ARPlaneDetection.h"
#include "app/shooting/CameraCanvas.h"
#include "app/shooting/CameraCharacterVrmDisplay.h"
#include "app/shooting/CameraDrawerMenu.h"
#include "app/shooting/CameraMovieShootPreview.h"
#include "app/shooting/CameraShootPreview.h"
#include "app/shooting/CameraViewCharacterSelectMenu.h"
#include "app/shooting/CameraViewCommon.h"
#include "app/shooting/CameraViewDrawerTab.h"
#include "app/shooting/CameraViewDrawerTabs.h"
#include "app/shooting/CameraViewShootMenu.h"
#include "app/shooting/DestroyCameraStatic.h"
#include "app/shooting/DrawerMenuCharacterAsset.h"
#include "app/shooting/DrawerMenuSwitch.h"
#include "app/shooting/PlaneOcclusionSwitcher.h"
#include "app/shooting/ShootTypeSwitch.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

void RegisterShootingComponents() {
    using engine::ComponentRegistry;
    // The template argument picks the type and the string gives the name, and the compiler does
    // not compare the two. Renaming a class therefore leaves its old string in place, and a
    // misspelt string still builds. When adding a component, include its header above and add its
    // line here.
    ComponentRegistry::Register<CameraCanvas>("CameraCanvas");
    ComponentRegistry::Register<ARCanvas>("ARCanvas");
    ComponentRegistry::Register<CameraCharacterVrmDisplay>("CameraCharacterVrmDisplay");
    ComponentRegistry::Register<ARCharacterVrmDisplay>("ARCharacterVrmDisplay");
    ComponentRegistry::Register<CameraViewCommon>("CameraViewCommon");
    ComponentRegistry::Register<CameraViewShootMenu>("CameraViewShootMenu");
    ComponentRegistry::Register<CameraDrawerMenu>("CameraDrawerMenu");
    ComponentRegistry::Register<CameraViewDrawerTabs>("CameraViewDrawerTabs");
    ComponentRegistry::Register<CameraViewDrawerTab>("CameraViewDrawerTab");
    ComponentRegistry::Register<DrawerMenuCharacterAsset>("DrawerMenuCharacterAsset");
    ComponentRegistry::Register<CameraViewCharacterSelectMenu>("CameraViewCharacterSelectMenu");
    ComponentRegistry::Register<CameraShootPreview>("CameraShootPreview");
    ComponentRegistry::Register<CameraMovieShootPreview>("CameraMovieShootPreview");
    ComponentRegistry::Register<ARPlaneDetection>("ARPlaneDetection");
    ComponentRegistry::Register<ARAnchorPanel>("ARAnchorPanel");
    ComponentRegistry::Register<PlaneOcclusionSwitcher>("PlaneOcclusionSwitcher");
    ComponentRegistry::Register<ShootTypeSwitch>("ShootTypeSwitch");
    ComponentRegistry::Register<DrawerMenuSwitch>("DrawerMenuSwitch");
    // A state goes into the state registry and not among the components, so the two kinds of name
    // are kept apart.
    engine::StateRegistry::Register<DestroyCameraStatic>("DestroyCameraStatic");
}

}  // namespace mirova
