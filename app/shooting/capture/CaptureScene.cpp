/*
 * Answers the capture states' questions about the current scene by asking the two shared providers
 * anew on each call. Nothing is cached here, so a changed canvas or display is seen by the next
 * call. Both preview lookups go through Canvas, and a missing canvas gives null.
 */
#include "app/shooting/capture/CaptureScene.h"

#include "app/assets/Character.h"
#include "app/assets/CharacterAssets.h"
#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorMessage.h"
#include "app/frame/ErrorStateSender.h"
#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/CameraMovieShootPreview.h"
#include "app/shooting/CameraShootPreview.h"
#include "app/shooting/capture/MovieGenerator.h"

namespace mirova::CaptureScene {

ICameraCanvas* Canvas() {
    return CommonDataProvider::Instance().CurrentCameraCanvas.Get();
}

ICameraUiNavigator* Navigator() {
    return CommonDataProvider::Instance().CurrentCameraUiNavigator.get();
}

// Null when there is no display, so callers need to check just the camera.
engine::Camera* ViewportCamera() {
    auto* display = CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get();
    return display ? display->GetCamera() : nullptr;
}

CameraShootPreview* ShootPreview() {
    auto* canvas = Canvas();
    return canvas ? canvas->GetCameraShootPreview() : nullptr;
}

CameraMovieShootPreview* MovieShootPreview() {
    auto* canvas = Canvas();
    return canvas ? canvas->GetCameraMovieShootPreview() : nullptr;
}

MovieGenerator* Recorder() {
    return CameraDataProvider::Instance().movieGenerator.Get();
}

std::shared_ptr<Character> DisplayedCharacter() {
    const auto& assets = CommonDataProvider::Instance().DisplayCharacterAssets();
    // Two things can be missing, the assets or the character within them; both cases fall through
    // to the empty character.
    if (assets && assets->GetCharacter()) return assets->GetCharacter();
    return Character::InstanceEmpty();
}

void SendCaptureError() {
    // The message is queued before the error state is signalled, so it is already waiting when the
    // signal goes out.
    CommonDataProvider::Instance().ErrorMessageQueue().EnqueueErrorMessage(
        ErrorMessage::InstanceByErrorCode(ErrorCode::Unknown));
    ErrorStateSender::Instance().SendMessageError();
}

}  // namespace mirova::CaptureScene
