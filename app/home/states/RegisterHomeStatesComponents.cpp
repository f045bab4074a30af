/*
 * Connects the names written in the graph files to the C++ classes of the home scene. State
 * classes go to the state registry, and the types of values passed between states go to the
 * variable type registry. No call uses the result of another, and nothing here enters a state; the
 * order in which states run comes from the graph. The function therefore has to run before a home
 * graph that uses these names is built.
 */
#include "app/home/states/RegisterHomeStatesComponents.h"

#include "app/frame/api/News.h"
#include "app/home/states/ApplySystemSettings.h"
#include "app/home/states/CheckMaintenance.h"
#include "app/home/states/CheckSelectedBg.h"
#include "app/home/states/CloseSelectCharacters.h"
#include "app/home/states/DestroyCharacterVrm.h"
#include "app/home/states/DestroyHomeStatic.h"
#include "app/home/states/HelpIdleListener.h"
#include "app/home/states/HomeCharactersIdleEventListener.h"
#include "app/home/states/HomeIdleEventListener.h"
#include "app/home/states/HomeMenuIdleEventListener.h"
#include "app/home/states/HomeSelectCharactersIdleEventListener.h"
#include "app/home/states/InstanceCharacterVrm.h"
#include "app/home/states/LoginProcessState.h"
#include "app/home/states/MoveVrmToCharacterViewPosition.h"
#include "app/home/states/NewsDetailIdleEventListener.h"
#include "app/home/states/NewsListIdleEventListener.h"
#include "app/home/states/PrepareCanvas.h"
#include "app/home/states/PrepareEvents.h"
#include "app/home/states/PrepareHomeCharacters.h"
#include "app/home/states/PrepareSettingCanvas.h"
#include "app/home/states/SaveDisplayCharacterToPrefs.h"
#include "app/home/states/SelectSceneEventListener.h"
#include "app/home/states/SettingIdleListener.h"
#include "app/home/states/ShowHelpDetail.h"
#include "app/home/states/ShowHome.h"
#include "app/home/states/ShowHomeCamera.h"
#include "app/home/states/ShowHomeCharacters.h"
#include "app/home/states/ShowHomeDeleteCache.h"
#include "app/home/states/ShowHomeHelp.h"
#include "app/home/states/ShowHomeLicense.h"
#include "app/home/states/ShowHomeManagementAccount.h"
#include "app/home/states/ShowHomeMenu.h"
#include "app/home/states/ShowHomeNews.h"
#include "app/home/states/ShowHomePrivacyPolicy.h"
#include "app/home/states/ShowHomeSupport.h"
#include "app/home/states/ShowHomeVolume.h"
#include "app/home/states/ShowNewsDetail.h"
#include "app/home/states/ShowNewsList.h"
#include "app/home/states/ShowSelectCharacters.h"
#include "app/home/states/ShowSelectScene.h"
#include "app/home/states/ShowWebView.h"
#include "app/home/states/SwitchBgAndCharacter.h"
#include "app/home/states/UpdateHomeCharactersBgList.h"
#include "app/home/states/WebRequestGetCharacterAssets.h"
#include "app/home/states/WebRequestGetCharacters.h"
#include "app/home/states/WebRequestGetHome.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/fsm/VariableTypes.h"

namespace mirova {

void RegisterHomeStatesComponents() {
    // The compiler checks the template argument but not the string. A misspelt string still
    // builds, and renaming a class must leave the string as the graph files have it, or those
    // files must change too.
    engine::StateRegistry::Register<LoginProcessState>("LoginProcessState");
    engine::StateRegistry::Register<WebRequestGetCharacters>("WebRequestGetCharacters");
    engine::StateRegistry::Register<WebRequestGetCharacterAssets>("WebRequestGetCharacterAssets");
    engine::StateRegistry::Register<WebRequestGetHome>("WebRequestGetHome");
    engine::StateRegistry::Register<CheckMaintenance>("CheckMaintenance");
    // Its OnStateBegin sets the current viewport that CurrentHomeViewport looks up. A graph has to
    // pass through it before states such as MoveVrmToCharacterViewPosition, which otherwise log a
    // warning and move nothing.
    engine::StateRegistry::Register<InstanceCharacterVrm>("InstanceCharacterVrm");
    // Moves on from OnStateUpdate, unlike the Prepare states below that transition in
    // OnStateBegin, so the two kinds are not interchangeable in a graph.
    engine::StateRegistry::Register<PrepareEvents>("PrepareEvents");
    engine::StateRegistry::Register<ShowWebView>("ShowWebView");
    engine::StateRegistry::Register<DestroyCharacterVrm>("DestroyCharacterVrm");
    // A separate class with its own name; it has no include of its own above and comes in through
    // another state header.
    engine::StateRegistry::Register<DestroyCharacterVrmForCamera>("DestroyCharacterVrmForCamera");
    engine::StateRegistry::Register<DestroyHomeStatic>("DestroyHomeStatic");
    engine::StateRegistry::Register<CheckSelectedBg>("CheckSelectedBg");
    engine::StateRegistry::Register<SaveDisplayCharacterToPrefs>("SaveDisplayCharacterToPrefs");
    engine::StateRegistry::Register<HomeMenuIdleEventListener>("HomeMenuIdleEventListener");
    engine::StateRegistry::Register<ShowHomeMenu>("ShowHomeMenu");
    engine::StateRegistry::Register<ShowHomeHelp>("ShowHomeHelp");
    engine::StateRegistry::Register<ShowHelpDetail>("ShowHelpDetail");
    engine::StateRegistry::Register<SettingIdleListener>("SettingIdleListener");
    engine::StateRegistry::Register<HelpIdleListener>("HelpIdleListener");
    engine::StateRegistry::Register<NewsDetailIdleEventListener>("NewsDetailIdleEventListener");
    engine::StateRegistry::Register<SelectSceneEventListener>("SelectSceneEventListener");
    // The registered type is the shared_ptr, while the graph name is the bare class name. Code
    // that declares a slot for it has to use the pointer type.
    engine::VariableTypes::Register<std::shared_ptr<HelpSubContentData>>("HelpSubContentData");
    // Fills the settings panel alone. PrepareCanvas, registered further down, does the same step
    // together with the other panels.
    engine::StateRegistry::Register<PrepareSettingCanvas>("PrepareSettingCanvas");
    engine::StateRegistry::Register<ApplySystemSettings>("ApplySystemSettings");
    engine::StateRegistry::Register<ShowHomeVolume>("ShowHomeVolume");
    engine::StateRegistry::Register<ShowHomeDeleteCache>("ShowHomeDeleteCache");
    engine::StateRegistry::Register<ShowHomeLicense>("ShowHomeLicense");
    engine::StateRegistry::Register<ShowHomePrivacyPolicy>("ShowHomePrivacyPolicy");
    engine::StateRegistry::Register<ShowHomeSupport>("ShowHomeSupport");
    engine::StateRegistry::Register<ShowHomeManagementAccount>("ShowHomeManagementAccount");
    engine::StateRegistry::Register<ShowHomeNews>("ShowHomeNews");
    engine::StateRegistry::Register<ShowNewsList>("ShowNewsList");
    engine::StateRegistry::Register<ShowSelectScene>("ShowSelectScene");
    engine::StateRegistry::Register<CloseSelectCharacters>("CloseSelectCharacters");
    engine::StateRegistry::Register<ShowHomeCamera>("ShowHomeCamera");
    // Reads the hub's characters and news, so a graph should place it after the requests that load
    // them; placed earlier, it would fill those panels from empty lists.
    engine::StateRegistry::Register<PrepareCanvas>("PrepareCanvas");
    engine::StateRegistry::Register<ShowHome>("ShowHome");
    engine::StateRegistry::Register<ShowHomeCharacters>("ShowHomeCharacters");
    engine::StateRegistry::Register<ShowNewsDetail>("ShowNewsDetail");
    engine::StateRegistry::Register<ShowSelectCharacters>("ShowSelectCharacters");
    engine::StateRegistry::Register<HomeIdleEventListener>("HomeIdleEventListener");
    // Its output slot holds a shared_ptr to News, the type registered under "News" at the end of
    // this function.
    engine::StateRegistry::Register<NewsListIdleEventListener>("NewsListIdleEventListener");
    engine::StateRegistry::Register<HomeCharactersIdleEventListener>("HomeCharactersIdleEventListener");
    // Has two output slots, the character and its first costume, which a graph can pass on along
    // the submit link.
    engine::StateRegistry::Register<HomeSelectCharactersIdleEventListener>(
        "HomeSelectCharactersIdleEventListener");
    engine::StateRegistry::Register<PrepareHomeCharacters>("PrepareHomeCharacters");
    // Adds no code to PrepareHomeCharacters, but it needs its own entry because graphs refer to it
    // by this second name. A change to the base class reaches both.
    engine::StateRegistry::Register<PrepareHomeCharactersContent>("PrepareHomeCharactersContent");
    engine::StateRegistry::Register<UpdateHomeCharactersBgList>("UpdateHomeCharactersBgList");
    engine::StateRegistry::Register<SwitchBgAndCharacter>("SwitchBgAndCharacter");
    // Only starts the move, so the state after it in the graph can begin while the character is
    // still gliding.
    engine::StateRegistry::Register<MoveVrmToCharacterViewPosition>("MoveVrmToCharacterViewPosition");
    // Pointer type under a bare name, as with HelpSubContentData. It matches the slot that
    // NewsListIdleEventListener fills, so the two have to change together.
    engine::VariableTypes::Register<std::shared_ptr<News>>("News");
}

}  // namespace mirova
