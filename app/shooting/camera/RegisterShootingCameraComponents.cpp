/*
 * Ties each state class that the camera and AR scenes share to the string a graph file gives in a
 * state's "class" entry, so that loading a graph can create the state by name. It creates no state
 * itself and keeps no data; the registry holds the result. It has to run before a scene whose
 * graph names these states is loaded, and it brings in the select components as well.
 */
#include "app/shooting/camera/RegisterShootingCameraComponents.h"

#include "app/shooting/camera/CharacterStates.h"
#include "app/shooting/camera/DefaultARIdleListener.h"
#include "app/shooting/camera/DefaultCameraIdleListener.h"
#include "app/shooting/camera/GetSelectedCharacterAssetStates.h"
#include "app/shooting/camera/PlayStates.h"
#include "app/shooting/camera/PrepareDrawerMenuStates.h"
#include "app/shooting/camera/PrepareShootingCanvas.h"
#include "app/shooting/camera/SwitchStates.h"
#include "app/shooting/select/RegisterShootingSelectComponents.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

// The strings are the contract with the graph files: a class can be renamed in C++ without
// touching a graph, but a changed string leaves graphs that carry the old one without their state.
void RegisterShootingCameraComponents() {
    // Called from here so that a caller setting up the camera states gets the select components
    // too and need not know of them.
    RegisterShootingSelectComponents();
    using engine::StateRegistry;
    StateRegistry::Register<DefaultCameraIdleListener>("DefaultCameraIdleListener");
    StateRegistry::Register<DefaultARIdleListener>("DefaultARIdleListener");
    // Their common base PrepareShootingCanvas has pure virtual methods and cannot be created, so
    // the two scenes' own classes are registered.
    StateRegistry::Register<PrepareCameraCanvas>("PrepareCameraCanvas");
    StateRegistry::Register<PrepareARCanvas>("PrepareARCanvas");
    StateRegistry::Register<PrepareDrawerMenuFacial>("PrepareDrawerMenuFacial");
    StateRegistry::Register<PrepareDrawerMenuPose>("PrepareDrawerMenuPose");
    StateRegistry::Register<PrepareDrawerMenuMotion>("PrepareDrawerMenuMotion");
    StateRegistry::Register<PrepareDrawerMenuSpecial>("PrepareDrawerMenuSpecial");
    StateRegistry::Register<PrepareDrawerMenuBackGround>("PrepareDrawerMenuBackGround");
    // Four branches, by pressed tab and by asset kind for the two scenes, because the camera and
    // AR scenes keep their selection in separate data providers.
    StateRegistry::Register<SwitchToSelectedCameraDrawerMenuType>("SwitchToSelectedCameraDrawerMenuType");
    StateRegistry::Register<SwitchToSelectedArDrawerMenuType>("SwitchToSelectedArDrawerMenuType");
    StateRegistry::Register<SwitchToSelectedCharacterAsset>("SwitchToSelectedCharacterAsset");
    StateRegistry::Register<SwitchToSelectedCharacterAssetForAr>("SwitchToSelectedCharacterAssetForAr");
    StateRegistry::Register<GetSelectedCharacterAssetForCamera>("GetSelectedCharacterAssetForCamera");
    StateRegistry::Register<GetSelectedCharacterAssetForAr>("GetSelectedCharacterAssetForAr");
    StateRegistry::Register<PlayFacialForCamera>("PlayFacialForCamera");
    StateRegistry::Register<PlayPoseForCamera>("PlayPoseForCamera");
    StateRegistry::Register<PlayMotionForCamera>("PlayMotionForCamera");
    StateRegistry::Register<PlaySpecialForCamera>("PlaySpecialForCamera");
    StateRegistry::Register<ChangeFacialForCamera>("ChangeFacialForCamera");
    StateRegistry::Register<ChangePoseForCamera>("ChangePoseForCamera");
    StateRegistry::Register<ChangeMotionForCamera>("ChangeMotionForCamera");
    StateRegistry::Register<ChangeSpecialForCamera>("ChangeSpecialForCamera");
    StateRegistry::Register<ResetCharacterPosition>("ResetCharacterPosition");
    StateRegistry::Register<StopSpecialForCamera>("StopSpecialForCamera");
    StateRegistry::Register<ShowCameraMain>("ShowCameraMain");
    StateRegistry::Register<InstanceCharacterVrmForCamera>("InstanceCharacterVrmForCamera");
    StateRegistry::Register<PrepareUpdateCharacter>("PrepareUpdateCharacter");
    StateRegistry::Register<SaveDisplayBackgroundToPrefsForCamera>("SaveDisplayBackgroundToPrefsForCamera");
    StateRegistry::Register<RebuildDisplayCharacterAssets>("RebuildDisplayCharacterAssets");
}

}  // namespace mirova
