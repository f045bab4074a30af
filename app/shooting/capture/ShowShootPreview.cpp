/*
 * One-shot state that asks the navigator for the photo preview and goes on even without a
 * navigator.
 */
#include "app/shooting/capture/ShowShootPreview.h"

#include "app/frame/ICameraUiNavigator.h"
#include "app/shooting/capture/CaptureScene.h"

namespace mirova {

void ShowShootPreview::OnStateBegin() {
    if (auto* navigator = CaptureScene::Navigator()) navigator->GotoShootPreview();
    TransitionNextState();
}

}  // namespace mirova
