/*
 * Fills two separate registries, which tie a text name to a class: one for components, which sit
 * on objects, and one for states, which run in a graph. A class must go to the registry of its own
 * kind. Nothing is returned, and the two kinds are mixed in the list, so look at the registry's
 * name on a line and not at its neighbours.
 */
#include "app/frame/RegisterFrameComponents.h"

#include "app/frame/AudioManager.h"
#include "app/frame/AutoMessagePopup.h"
#include "app/frame/CauseErrorForDebug.h"
#include "app/frame/ChangeScene.h"
#include "app/frame/DeleteAssetCacheAll.h"
#include "app/frame/DontDestroyObject.h"
#include "app/frame/EnableDebugConsole.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/ForceUpdateShowInfoPrefs.h"
#include "app/frame/FsmBehaviour.h"
#include "app/frame/GotoNextState.h"
#include "app/frame/HideLoading.h"
#include "app/frame/InstanceErrorStateSender.h"
#include "app/frame/IsDebug.h"
#include "app/frame/IsOffline.h"
#include "app/frame/LoadTitleScene.h"
#include "app/frame/NextState.h"
#include "app/frame/OpenInquireUrl.h"
#include "app/frame/RequestCameraPermissionForAndroid.h"
#include "app/frame/RequestCameraPermissionForIOS.h"
#include "app/frame/RequestPermissionForCamera.h"
#include "app/frame/RequestPermissionForNotification.h"
#include "app/frame/SetUpAssetSystem.h"
#include "app/frame/ShowCommunicationLoading.h"
#include "app/frame/ShowErrorPopup.h"
#include "app/frame/ShowGeneralDialogOneButton.h"
#include "app/frame/ShowGeneralDialogTwoButton.h"
#include "app/frame/ShowIfDebugBuild.h"
#include "app/frame/ShowLoading.h"
#include "app/frame/ShowSimpleLoading.h"
#include "app/frame/ShowUpdatePopupForAndroid.h"
#include "app/frame/ShowUpdatePopupForIos.h"
#include "app/frame/SingleButtonPopup.h"
#include "app/frame/SwitchMyPlatformType.h"
#include "app/frame/SwitchToOffline.h"
#include "app/frame/ToDontDestroyFsm.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

void RegisterFrameComponents() {
    // The text is a literal of its own and doesn't follow the class: renaming a class here leaves
    // the registered name as it was. Scene and graph files find the class by this text, so
    // changing it means changing those files too.
    engine::ComponentRegistry::Register<ErrorStateSender>("ErrorStateSender");
    engine::ComponentRegistry::Register<FsmBehaviour>("FsmBehaviour");
    engine::ComponentRegistry::Register<AutoMessagePopup>("AutoMessagePopup");
    engine::ComponentRegistry::Register<SingleButtonPopup>("SingleButtonPopup");
    // States start here. Similar names don't mean the same kind: ShowErrorPopup is a state with a
    // next link, while SingleButtonPopup above is a component that runs a stored action.
    engine::StateRegistry::Register<NextState>("NextState");
    engine::StateRegistry::Register<ShowErrorPopup>("ShowErrorPopup");
    engine::ComponentRegistry::Register<AudioManager>("AudioManager");
    engine::ComponentRegistry::Register<ChangeScene>("ChangeScene");
    engine::ComponentRegistry::Register<DontDestroyObject>("DontDestroyObject");
    engine::ComponentRegistry::Register<ShowIfDebugBuild>("ShowIfDebugBuild");
    // The overlay states differ in timing: ShowLoading asks for its transition one frame later,
    // while ShowCommunicationLoading and ShowSimpleLoading ask in the same call that shows the
    // overlay.
    engine::StateRegistry::Register<ShowCommunicationLoading>("ShowCommunicationLoading");
    engine::StateRegistry::Register<ShowLoading>("ShowLoading");
    engine::StateRegistry::Register<ShowSimpleLoading>("ShowSimpleLoading");
    engine::StateRegistry::Register<HideLoading>("HideLoading");
    // The two general dialogue states derive from engine::State directly. They have links of their
    // own, named after the buttons, and no `nextState`, so a refused transition isn't retried for
    // them as it is in SingleStateBehaviour.
    engine::StateRegistry::Register<ShowGeneralDialogOneButton>("ShowGeneralDialogOneButton");
    engine::StateRegistry::Register<ShowGeneralDialogTwoButton>("ShowGeneralDialogTwoButton");
    engine::StateRegistry::Register<ShowUpdatePopupForAndroid>("ShowUpdatePopupForAndroid");
    engine::StateRegistry::Register<ShowUpdatePopupForIos>("ShowUpdatePopupForIos");
    engine::StateRegistry::Register<SwitchMyPlatformType>("SwitchMyPlatformType");
    engine::StateRegistry::Register<SwitchToOffline>("SwitchToOffline");
    engine::StateRegistry::Register<IsOffline>("IsOffline");
    engine::StateRegistry::Register<ToDontDestroyFsm>("ToDontDestroyFsm");
    engine::StateRegistry::Register<GotoNextState>("GotoNextState");
    engine::StateRegistry::Register<IsDebug>("IsDebug");
    engine::StateRegistry::Register<CauseErrorForDebug>("CauseErrorForDebug");
    engine::StateRegistry::Register<DeleteAssetCacheAll>("DeleteAssetCacheAll");
    engine::StateRegistry::Register<ForceUpdateShowInfoPrefs>("ForceUpdateShowInfoPrefs");
    engine::StateRegistry::Register<OpenInquireUrl>("OpenInquireUrl");
    engine::StateRegistry::Register<EnableDebugConsole>("EnableDebugConsole");
    engine::StateRegistry::Register<InstanceErrorStateSender>("InstanceErrorStateSender");
    // RequestPermissionForCamera picks the platform itself at run time. The next two are for a
    // single platform and make no such check, so the graph has to choose between them.
    engine::StateRegistry::Register<RequestPermissionForCamera>("RequestPermissionForCamera");
    engine::StateRegistry::Register<RequestCameraPermissionForAndroid>("RequestCameraPermissionForAndroid");
    engine::StateRegistry::Register<RequestCameraPermissionForIOS>("RequestCameraPermissionForIOS");
    engine::StateRegistry::Register<RequestPermissionForNotification>("RequestPermissionForNotification");
    // Registered although the class has no behaviour of its own: a graph that rests in this state
    // still refers to it by name.
    engine::StateRegistry::Register<SetUpAssetSystem>("SetUpAssetSystem");
    engine::StateRegistry::Register<LoadTitleScene>("LoadTitleScene");
}

}  // namespace mirova
