/*
 * Switches the UI to the recording menu, asks the scene's recorder to start and moves on within
 * the same call.
 */
#include "app/shooting/capture/MovieRecordingStart.h"

#include "app/frame/ICameraUiNavigator.h"
#include "app/shooting/capture/CaptureScene.h"
#include "app/shooting/capture/MovieGenerator.h"
#include "engine/core/Log.h"

namespace mirova {

void MovieRecordingStart::OnStateBegin() {
    if (auto* navigator = CaptureScene::Navigator()) navigator->GotoMovieRecordingMenu();
    if (auto* recorder = CaptureScene::Recorder())
        recorder->StartRecording();
    else
        engine::Log::Error("movie: the scene has no recorder");
    // Reached without a recorder too, so a later state cannot take its turn as proof that a
    // recording runs.
    TransitionNextState();
}

}  // namespace mirova
