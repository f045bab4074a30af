/*
 * Binds the title scene's classes to string names in two registries, one for components and one
 * for states, after running the API registration. The two groups meet at run time: states such as
 * ShowPopupAgreeTermOfService get the canvas component through TitleCanvasBehaviour and act on the
 * pages it holds. Each entry pairs a type with a string equal to its class name, and the compiler
 * does not check that the two agree, so a renamed class needs both changed here.
 */
#include "app/frame/title/RegisterTitleComponents.h"

#include "app/frame/api/RegisterApiComponents.h"
#include "app/frame/title/CheckDeeplinkLaunch.h"
#include "app/frame/title/CheckTakeOver.h"
#include "app/frame/title/CheckTermsOfUseVersion.h"
#include "app/frame/title/ConfirmByPlatformSignInDialogue.h"
#include "app/frame/title/ConfirmDeleteCache.h"
#include "app/frame/title/ConfirmOpenInquireUrl.h"
#include "app/frame/title/DeeplinkManager.h"
#include "app/frame/title/HasAccount.h"
#include "app/frame/title/InitializeAnalyticsService.h"
#include "app/frame/title/LoadARScene.h"
#include "app/frame/title/LoadCameraScene.h"
#include "app/frame/title/LoadHomeScene.h"
#include "app/frame/title/PlayTapAnimation.h"
#include "app/frame/title/PlayerInformationView.h"
#include "app/frame/title/PrepareTitleCanvas.h"
#include "app/frame/title/ShowPopupAgreeTermOfService.h"
#include "app/frame/title/ShowTitleMain.h"
#include "app/frame/title/ShowTitleSupport.h"
#include "app/frame/title/ShowTitleTakeover.h"
#include "app/frame/title/ShowVellAccountDescDialog.h"
#include "app/frame/title/TitleAgreeTermOfService.h"
#include "app/frame/title/TitleCanvasBehaviour.h"
#include "app/frame/title/TitleExitAppInfo.h"
#include "app/frame/title/TitleIdleEventListener.h"
#include "app/frame/title/TitleLogoAnimator.h"
#include "app/frame/title/TitleMainViewBehaviour.h"
#include "app/frame/title/TitleSupportEventListener.h"
#include "app/frame/title/TitleSupportView.h"
#include "app/frame/title/TitleTakeoverEventListener.h"
#include "app/frame/title/TitleTakeoverViewBehaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

void RegisterTitleComponents() {
    // Comes first, so the API registrations are done before the title states that work with them;
    // PrepareTitleCanvas, for one, searches its graph for GetProvisioningForS3 from the API
    // folder.
    RegisterApiComponents();
    engine::ComponentRegistry::Register<DeeplinkManager>("DeeplinkManager");
    engine::ComponentRegistry::Register<PlayerInformationView>("PlayerInformationView");
    engine::ComponentRegistry::Register<TitleAgreeTermOfService>("TitleAgreeTermOfService");
    // The canvas refers to four of the page components registered around it: the main view,
    // support, takeover and terms agreement. TitleExitAppInfo is a component too, but the canvas
    // keeps no reference to it.
    engine::ComponentRegistry::Register<TitleCanvasBehaviour>("TitleCanvasBehaviour");
    engine::ComponentRegistry::Register<TitleExitAppInfo>("TitleExitAppInfo");
    // States reach the animator through the main view: PlayTapAnimation starts its pulse and
    // TitleIdleEventListener its idle motion.
    engine::ComponentRegistry::Register<TitleLogoAnimator>("TitleLogoAnimator");
    engine::ComponentRegistry::Register<TitleMainViewBehaviour>("TitleMainViewBehaviour");
    engine::ComponentRegistry::Register<TitleSupportView>("TitleSupportView");
    engine::ComponentRegistry::Register<TitleTakeoverViewBehaviour>("TitleTakeoverViewBehaviour");
    // From here on the entries are states and go to the other registry; a new class has to be
    // added to the group that suits its base class.
    engine::StateRegistry::Register<CheckDeeplinkLaunch>("CheckDeeplinkLaunch");
    engine::StateRegistry::Register<CheckTakeOver>("CheckTakeOver");
    engine::StateRegistry::Register<CheckTermsOfUseVersion>("CheckTermsOfUseVersion");
    engine::StateRegistry::Register<ConfirmByPlatformSignInDialogue>("ConfirmByPlatformSignInDialogue");
    engine::StateRegistry::Register<ConfirmDeleteCache>("ConfirmDeleteCache");
    engine::StateRegistry::Register<ConfirmOpenInquireUrl>("ConfirmOpenInquireUrl");
    engine::StateRegistry::Register<HasAccount>("HasAccount");
    engine::StateRegistry::Register<InitializeAnalyticsService>("InitializeAnalyticsService");
    // The three scene loaders behave alike and differ in their SCENE_NAME, so a mixed-up pair of
    // type and name here would open the wrong scene.
    engine::StateRegistry::Register<LoadARScene>("LoadARScene");
    engine::StateRegistry::Register<LoadCameraScene>("LoadCameraScene");
    engine::StateRegistry::Register<LoadHomeScene>("LoadHomeScene");
    engine::StateRegistry::Register<PlayTapAnimation>("PlayTapAnimation");
    engine::StateRegistry::Register<PrepareTitleCanvas>("PrepareTitleCanvas");
    engine::StateRegistry::Register<ShowPopupAgreeTermOfService>("ShowPopupAgreeTermOfService");
    // These three show a page and move straight on; waiting for a button is the work of separate
    // states such as TitleIdleEventListener.
    engine::StateRegistry::Register<ShowTitleMain>("ShowTitleMain");
    engine::StateRegistry::Register<ShowTitleSupport>("ShowTitleSupport");
    engine::StateRegistry::Register<ShowTitleTakeover>("ShowTitleTakeover");
    engine::StateRegistry::Register<ShowVellAccountDescDialog>("ShowVellAccountDescDialog");
    engine::StateRegistry::Register<TitleIdleEventListener>("TitleIdleEventListener");
    engine::StateRegistry::Register<TitleSupportEventListener>("TitleSupportEventListener");
    engine::StateRegistry::Register<TitleTakeoverEventListener>("TitleTakeoverEventListener");
}

}  // namespace mirova
