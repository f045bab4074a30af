/*
 * Turns the camera scene's navigation requests into named events, passed to the static
 * UiNavigator::Send. It keeps no state and reports nothing back to the caller. The names are plain
 * strings, so the compiler will not notice a spelling that differs from the receiver's.
 */
#include "app/shooting/CameraUiNavigator.h"

#include "engine/uinav/UiNavigator.h"

namespace mirova {

void CameraUiNavigator::GotoOpenedDrawerMenu() {
    engine::UiNavigator::Send("OpenDrawerMenu");
}
void CameraUiNavigator::GotoMain() {
    engine::UiNavigator::Send("ToMain");
}
void CameraUiNavigator::GotoSelectCharacterMenu() {
    engine::UiNavigator::Send("SelectCharacterMenu");
}
void CameraUiNavigator::GotoSelectCostumeMenu() {
    engine::UiNavigator::Send("SelectCostumeMenu");
}
void CameraUiNavigator::GotoShootPreview() {
    engine::UiNavigator::Send("ShootPreview");
}
void CameraUiNavigator::GotoMovieShootPreview() {
    engine::UiNavigator::Send("MovieShootPreview");
}
void CameraUiNavigator::GotoMovieRecordingMenu() {
    // The event name differs from the method name here, so search for both.
    engine::UiNavigator::Send("ChangedVideoRecording");
}
void CameraUiNavigator::GotoPhotoSaved() {
    engine::UiNavigator::Send("PhotoSaved");
}
void CameraUiNavigator::GotoMovieSaved() {
    engine::UiNavigator::Send("MovieSaved");
}

}  // namespace mirova
