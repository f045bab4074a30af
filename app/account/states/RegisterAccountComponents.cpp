/*
 * Fills two registries with pairs of a name and a type: components in one, graph states in the
 * other. The strings are lookup keys for data outside the code, so they have to stay as they are
 * even if a class is renamed.
 */
#include "app/account/states/RegisterAccountComponents.h"

#include "app/account/signin/FlowVellAccountLogin.h"
#include "app/account/states/AccountIdDialogContent.h"
#include "app/account/states/CheckAnonymousUser.h"
#include "app/account/states/CheckLoggedIn.h"
#include "app/account/states/ConnectVellAccount.h"
#include "app/account/states/GoToTitle.h"
#include "app/account/states/LogInVellAccount.h"
#include "app/account/states/PrepareVellAccountConnectParameter.h"
#include "app/account/states/SNSConnectivityDialog.h"
#include "app/account/states/SuccessParameter.h"
#include "app/account/states/VellAccountConnectDialogContent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

// Has to run before a scene or graph that uses these names is loaded, since a name can be found
// only once it is registered.
void RegisterAccountComponents() {
    engine::ComponentRegistry::Register<FlowVellAccountLogin>("FlowVellAccountLogin");
    engine::ComponentRegistry::Register<VellAccountConnectDialogContent>("VellAccountConnectDialogContent");
    // Declared in VellAccountConnectDialogContent.h; the base class of the two bodies is not
    // registered.
    engine::ComponentRegistry::Register<VellAccountDescDialogContent>("VellAccountDescDialogContent");
    engine::ComponentRegistry::Register<AccountIdDialogContent>("AccountIdDialogContent");
    engine::ComponentRegistry::Register<SuccessParameter>("SuccessParameter");
    // The types from here on derive from engine::State and go to the state registry.
    engine::StateRegistry::Register<CheckLoggedIn>("CheckLoggedIn");
    engine::StateRegistry::Register<SNSConnectivityDialog>("SNSConnectivityDialog");
    engine::StateRegistry::Register<LogInVellAccount>("LogInVellAccount");
    engine::StateRegistry::Register<PrepareVellAccountConnectParameter>("PrepareVellAccountConnectParameter");
    engine::StateRegistry::Register<CheckAnonymousUser>("CheckAnonymousUser");
    engine::StateRegistry::Register<ConnectVellAccount>("ConnectVellAccount");
    engine::StateRegistry::Register<GoToTitle>("GoToTitle");
    // Declared in GoToTitle.h, so it has no include of its own.
    engine::StateRegistry::Register<ClearDeeplinkInfo>("ClearDeeplinkInfo");
}

}  // namespace mirova
