/*
 * One-shot state that asks the navigator for the movie preview and goes on even without a
 * navigator.
 */
#include "app/shooting/capture/ShowMovieShootPreview.h"

#include "app/frame/ICameraUiNavigator.h"
#include "app/shooting/capture/CaptureScene.h"

namespace mirova {

void ShowMovieShootPreview::OnStateBegin() {
    if (auto* navigator = CaptureScene::Navigator()) navigator->GotoMovieShootPreview();
    TransitionNextState();
}

}  // namespace mirova
