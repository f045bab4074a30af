/*
 * Works in two steps: on awake it walks the state graph from the outermost one down and gives
 * provisioning states an exit handler, and on begin it fills in the version label. A missing
 * canvas, view or label skips the text but not the transition.
 */
#include "app/frame/title/PrepareTitleCanvas.h"

#include <functional>

#include "app/frame/ApplicationConfigs.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/PlayerInformation.h"
#include "app/frame/PlayerPreference.h"
#include "app/frame/TitleUiNavigator.h"
#include "app/frame/api/GetProvisioningForS3.h"
#include "app/frame/title/TitleCanvasBehaviour.h"
#include "engine/fsm/StateGraph.h"
#include "engine/platform/DeviceProfile.h"

namespace mirova {

namespace {
void ConnectExitPage(engine::StateGraph& graph) {
    for (const auto& state : graph.States()) {
        // A handler that is already set is kept, so walking the graph again changes nothing.
        if (auto* provisioning = dynamic_cast<GetProvisioningForS3*>(state.get());
            provisioning && !provisioning->gotoExitAppInfo) {
            provisioning->gotoExitAppInfo = [] { TitleUiNavigator::GotoExitAppInfo(); };
        }
        // A provisioning state may sit inside a nested graph, so the search goes down into each
        // one.
        if (auto* nested = state->NestedGraph()) ConnectExitPage(*nested);
    }
}
}  // namespace

void PrepareTitleCanvas::OnStateAwake() {
    ConnectExitPage(Graph().Outermost());
}

void PrepareTitleCanvas::OnStateBegin() {
    // This value stays in use when there are no application configs to build a PlayerInformation
    // from.
    std::string version = engine::DeviceProfile::Current().appVersion;
    if (auto* configs = CommonDataProvider::Instance().ApplicationConfigs()) {
        PlayerPreference preference;
        version = PlayerInformation::Instance(*configs, preference).GetApplicationVersionForView();
    }
    auto* canvas = TitleCanvasBehaviour::Find("PrepareTitleCanvas");
    auto* main = canvas ? canvas->GetTitleMainViewBehaviour() : nullptr;
    if (auto* label = main ? main->GetPlayerInformationView() : nullptr)
        label->SetText(VERSION_PREFIX + version);
    TransitionNextState();
}

}  // namespace mirova
