#include "app/main/RegisterAppComponents.h"

#include "app/assets/RegisterAssetsComponents.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/EncrypterKeyData.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/title/RegisterTitleComponents.h"
#include "app/main/LoginOnHomeArrival.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RegisterUi.h"
#include "engine/uinav/UiNavigationData.h"

namespace mirova {

void RegisterAppComponents() {
    engine::RegisterUiComponents();
    engine::RegisterUiResourceLoaders();
    engine::RegisterUiNavComponents();
    engine::RegisterFsmComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAudioComponents();
    Tumbra::Encrypter::RegisterEncrypterComponents();
    Tumbra::Encrypter::RegisterEncrypterResourceLoaders();
    RegisterAssetsComponents();
    RegisterFrameComponents();
    RegisterAppUiComponents();
    RegisterTitleComponents();
    engine::StateRegistry::Register<LoginOnHomeArrival>("LoginOnHomeArrival");
}

}  // namespace mirova
