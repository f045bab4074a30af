/*
 * Gathers the registration functions of the engine and app modules into one call, so that the
 * start-up code needs to know a single name. The engine's basic modules come first, then the
 * encrypter, then the app's frame, characters, account, home and shooting modules. Each module
 * keeps its own list, and the one state that lives beside this code is registered directly.
 */
#include "app/main/RegisterAppComponents.h"

#include "app/account/states/RegisterAccountComponents.h"
#include "app/assets/RegisterAssetsComponents.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/EncrypterKeyData.h"
#include "app/characters/RegisterCharactersComponents.h"
#include "app/characters/props/RegisterPropComponents.h"
#include "app/characters/rig/RegisterRigComponents.h"
#include "app/characters/special/RegisterSpecialComponents.h"
#include "app/characters/touch/RegisterCharactersTouchComponents.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/title/RegisterTitleComponents.h"
#include "app/home/RegisterHomeComponents.h"
#include "app/home/banner/RegisterHomeBannerComponents.h"
#include "app/home/display/RegisterHomeDisplayComponents.h"
#include "app/home/shop/RegisterHomeShopComponents.h"
#include "app/home/states/RegisterHomeStatesComponents.h"
#include "app/home/views/RegisterHomeViewsComponents.h"
#include "app/main/LoginOnHomeArrival.h"
#include "app/shooting/RegisterShootingComponents.h"
#include "app/shooting/ar/RegisterShootingArComponents.h"
#include "app/shooting/camera/RegisterShootingCameraComponents.h"
#include "app/shooting/capture/RegisterShootingCaptureComponents.h"
#include "app/shooting/qr_event/RegisterShootingQrEventComponents.h"
#include "app/shooting/select/RegisterShootingSelectComponents.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/help/RegisterHelpComponents.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "engine/ar/RegisterArComponents.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RegisterUi.h"
#include "engine/uinav/UiNavigationData.h"

namespace mirova {

// main() calls this once, after the Application is built and before the first scene is loaded,
// because loading looks things up by their registered names. A new module has to be added here, or
// its names stay unknown to the scenes and graphs.
void RegisterAppComponents() {
    engine::RegisterUiComponents();
    engine::RegisterUiResourceLoaders();
    engine::RegisterUiNavComponents();
    engine::RegisterFsmComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAudioComponents();
    // These two have to run before EncrypterStarter::Init(), which main() calls after this
    // function returns.
    Tumbra::Encrypter::RegisterEncrypterComponents();
    Tumbra::Encrypter::RegisterEncrypterResourceLoaders();
    RegisterAssetsComponents();
    RegisterFrameComponents();
    RegisterAppUiComponents();
    RegisterTitleComponents();
    engine::ar::RegisterArComponents();
    RegisterCharactersComponents();
    RegisterPropComponents();
    RegisterSpecialComponents();
    RegisterRigComponents();
    RegisterCharactersTouchComponents();
    RegisterSelectComponents();
    RegisterHelpComponents();
    RegisterAccountComponents();
    RegisterHomeComponents();
    RegisterHomeViewsComponents();
    RegisterHomeDisplayComponents();
    RegisterHomeBannerComponents();
    RegisterHomeShopComponents();
    RegisterHomeStatesComponents();
    RegisterShootingComponents();
    RegisterShootingSelectComponents();
    RegisterShootingCameraComponents();
    RegisterShootingCaptureComponents();
    RegisterShootingArComponents();
    RegisterShootingQrEventComponents();
    // The string is the name a state graph uses, and it is separate from the class name: renaming
    // the class must leave it alone unless the graphs change too.
    engine::StateRegistry::Register<LoginOnHomeArrival>("LoginOnHomeArrival");
}

}  // namespace mirova
