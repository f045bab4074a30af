/*
 * Registers the AR shooting scene's classes under text names, in two groups: components go to
 * ComponentRegistry and graph states to StateRegistry. Each name is spelled exactly like its
 * class. A new class needs its header included above and a line in the group that fits its base
 * class.
 */
#include "app/shooting/ar/RegisterShootingArComponents.h"

#include "app/shooting/ar/ARBlackOut.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARController.h"
#include "app/shooting/ar/ARFocusSquare.h"
#include "app/shooting/ar/ApplyCharacterVrmARPosition.h"
#include "app/shooting/ar/CameraBlackOut.h"
#include "app/shooting/ar/CompletedARFocusSquare.h"
#include "app/shooting/ar/FadeUiController.h"
#include "app/shooting/ar/FollowARCamera.h"
#include "app/shooting/ar/HideCharacterVrmForAR.h"
#include "app/shooting/ar/InitializeARFocusSquare.h"
#include "app/shooting/ar/InitializePositionCharacterVrmForAR.h"
#include "app/shooting/ar/InstanceCharacterVrmForAR.h"
#include "app/shooting/ar/LightEstimationCustom.h"
#include "app/shooting/ar/OpenArCoreUrl.h"
#include "app/shooting/ar/PeopleOcclusionPostEffect.h"
#include "app/shooting/ar/PlaneDetectionEventListener.h"
#include "app/shooting/ar/PrepareARBlackOut.h"
#include "app/shooting/ar/PrepareARController.h"
#include "app/shooting/ar/PrepareARFocusSquare.h"
#include "app/shooting/ar/PrepareBlackOut.h"
#include "app/shooting/ar/PrepareLightEstimation.h"
#include "app/shooting/ar/PreparePeopleOcclusion.h"
#include "app/shooting/ar/PreparePlaneOcclusion.h"
#include "app/shooting/ar/PrepareVrmARMover.h"
#include "app/shooting/ar/SaveCharacterVrmARPosition.h"
#include "app/shooting/ar/ShowCanNotUseArDialogueForAndroid.h"
#include "app/shooting/ar/ShowCanNotUseArDialogueForIos.h"
#include "app/shooting/ar/ShowCharacterVrmForAR.h"
#include "app/shooting/ar/ShowDontAgreeCameraDialogue.h"
#include "app/shooting/ar/StartARFocusSquare.h"
#include "app/shooting/ar/SwitchARPlaneMaterial.h"
#include "app/shooting/ar/SwitchPeopleOcclusion.h"
#include "app/shooting/ar/SwitchPlaneOcclusion.h"
#include "app/shooting/ar/TestARAvailable.h"
#include "app/shooting/ar/ToggleManagers.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

void RegisterShootingArComponents() {
    using engine::ComponentRegistry;
    // This group takes classes built on engine::Component, such as LightEstimationCustom, which
    // live on scene objects and have enable and disable calls.
    ComponentRegistry::Register<ARComponents>("ARComponents");
    ComponentRegistry::Register<ARController>("ARController");
    ComponentRegistry::Register<ARFocusSquare>("ARFocusSquare");
    ComponentRegistry::Register<LightEstimationCustom>("LightEstimationCustom");
    ComponentRegistry::Register<PeopleOcclusionPostEffect>("PeopleOcclusionPostEffect");
    ComponentRegistry::Register<FadeUiController>("FadeUiController");
    ComponentRegistry::Register<FollowARCamera>("FollowARCamera");
    ComponentRegistry::Register<ARBlackOut>("ARBlackOut");
    ComponentRegistry::Register<CameraBlackOut>("CameraBlackOut");
    // These two Switch classes are components, while the similarly named PreparePeopleOcclusion
    // and PreparePlaneOcclusion are states in the group below; the two kinds must not be swapped
    // between registries.
    ComponentRegistry::Register<SwitchPeopleOcclusion>("SwitchPeopleOcclusion");
    ComponentRegistry::Register<SwitchPlaneOcclusion>("SwitchPlaneOcclusion");
    ComponentRegistry::Register<SwitchARPlaneMaterial>("SwitchARPlaneMaterial");
    ComponentRegistry::Register<TestARAvailable>("TestARAvailable");
    ComponentRegistry::Register<ToggleManagers>("ToggleManagers");

    using engine::StateRegistry;
    // This state does not have just one way on: it leaves through successToState, cantUseAr or
    // dontAgreeCamera, so a graph using it has three links to connect.
    StateRegistry::Register<PrepareARController>("PrepareARController");
    StateRegistry::Register<ShowCanNotUseArDialogueForAndroid>("ShowCanNotUseArDialogueForAndroid");
    StateRegistry::Register<ShowCanNotUseArDialogueForIos>("ShowCanNotUseArDialogueForIos");
    StateRegistry::Register<ShowDontAgreeCameraDialogue>("ShowDontAgreeCameraDialogue");
    StateRegistry::Register<OpenArCoreUrl>("OpenArCoreUrl");
    // Loads the character that PrepareLightEstimation, PrepareBlackOut and PrepareARBlackOut later
    // ask for, so a graph has to run it before them. The order of the lines here does not set that
    // order.
    StateRegistry::Register<InstanceCharacterVrmForAR>("InstanceCharacterVrmForAR");
    StateRegistry::Register<PrepareVrmARMover>("PrepareVrmARMover");
    StateRegistry::Register<PrepareARFocusSquare>("PrepareARFocusSquare");
    StateRegistry::Register<InitializeARFocusSquare>("InitializeARFocusSquare");
    StateRegistry::Register<StartARFocusSquare>("StartARFocusSquare");
    // Waits for a button event instead of moving on by itself, unlike the Prepare states around it
    // that finish within OnStateBegin.
    StateRegistry::Register<PlaneDetectionEventListener>("PlaneDetectionEventListener");
    StateRegistry::Register<CompletedARFocusSquare>("CompletedARFocusSquare");
    StateRegistry::Register<InitializePositionCharacterVrmForAR>("InitializePositionCharacterVrmForAR");
    StateRegistry::Register<ShowCharacterVrmForAR>("ShowCharacterVrmForAR");
    StateRegistry::Register<HideCharacterVrmForAR>("HideCharacterVrmForAR");
    StateRegistry::Register<SaveCharacterVrmARPosition>("SaveCharacterVrmARPosition");
    StateRegistry::Register<ApplyCharacterVrmARPosition>("ApplyCharacterVrmARPosition");
    StateRegistry::Register<PreparePeopleOcclusion>("PreparePeopleOcclusion");
    StateRegistry::Register<PreparePlaneOcclusion>("PreparePlaneOcclusion");
    StateRegistry::Register<PrepareLightEstimation>("PrepareLightEstimation");
    // Both black-out states pass on the same shown character but reach different views:
    // PrepareBlackOut uses a BlackOutUi set or found in the scene, PrepareARBlackOut the one held
    // by ARComponents.
    StateRegistry::Register<PrepareBlackOut>("PrepareBlackOut");
    StateRegistry::Register<PrepareARBlackOut>("PrepareARBlackOut");
}

}  // namespace mirova
