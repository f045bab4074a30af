#include "app/home/states/RegisterHomeStatesComponents.h"

#include "app/home/states/CheckMaintenance.h"
#include "app/home/states/CheckSelectedBg.h"
#include "app/home/states/DestroyCharacterVrm.h"
#include "app/home/states/DestroyHomeStatic.h"
#include "app/home/states/InstanceCharacterVrm.h"
#include "app/home/states/LoginProcessState.h"
#include "app/home/states/PrepareEvents.h"
#include "app/home/states/SaveDisplayCharacterToPrefs.h"
#include "app/home/states/ShowWebView.h"
#include "app/home/states/WebRequestGetCharacterAssets.h"
#include "app/home/states/WebRequestGetCharacters.h"
#include "app/home/states/WebRequestGetHome.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

void RegisterHomeStatesComponents() {
    engine::StateRegistry::Register<LoginProcessState>("LoginProcessState");
    engine::StateRegistry::Register<WebRequestGetCharacters>("WebRequestGetCharacters");
    engine::StateRegistry::Register<WebRequestGetCharacterAssets>("WebRequestGetCharacterAssets");
    engine::StateRegistry::Register<WebRequestGetHome>("WebRequestGetHome");
    engine::StateRegistry::Register<CheckMaintenance>("CheckMaintenance");
    engine::StateRegistry::Register<InstanceCharacterVrm>("InstanceCharacterVrm");
    engine::StateRegistry::Register<PrepareEvents>("PrepareEvents");
    engine::StateRegistry::Register<ShowWebView>("ShowWebView");
    engine::StateRegistry::Register<DestroyCharacterVrm>("DestroyCharacterVrm");
    engine::StateRegistry::Register<DestroyCharacterVrmForCamera>("DestroyCharacterVrmForCamera");
    engine::StateRegistry::Register<DestroyHomeStatic>("DestroyHomeStatic");
    engine::StateRegistry::Register<CheckSelectedBg>("CheckSelectedBg");
    engine::StateRegistry::Register<SaveDisplayCharacterToPrefs>("SaveDisplayCharacterToPrefs");
}

}  // namespace mirova
