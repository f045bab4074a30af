/*
 * Turns each navigation request of the AR scene into one named event sent through the engine's
 * UiNavigator. It keeps no state and does not check which screen is showing. The string is what
 * gets sent, and it need not match the method name: GotoMain sends "ToMain" and
 * GotoMovieRecordingMenu sends "ChangedVideoRecording".
 */
#include "app/shooting/ArUiNavigator.h"

#include "engine/uinav/UiNavigator.h"

namespace mirova {

void ArUiNavigator::GotoOpenedDrawerMenu() {
    engine::UiNavigator::Send("OpenDrawerMenu");
}
void ArUiNavigator::GotoMain() {
    engine::UiNavigator::Send("ToMain");
}
void ArUiNavigator::GotoSelectCharacterMenu() {
    engine::UiNavigator::Send("SelectCharacterMenu");
}
void ArUiNavigator::GotoSelectCostumeMenu() {
    engine::UiNavigator::Send("SelectCostumeMenu");
}
void ArUiNavigator::GotoShootPreview() {
    engine::UiNavigator::Send("ShootPreview");
}
void ArUiNavigator::GotoMovieShootPreview() {
    engine::UiNavigator::Send("MovieShootPreview");
}
void ArUiNavigator::GotoMovieRecordingMenu() {
    engine::UiNavigator::Send("ChangedVideoRecording");
}
void ArUiNavigator::GotoPhotoSaved() {
    engine::UiNavigator::Send("PhotoSaved");
}
void ArUiNavigator::GotoMovieSaved() {
    engine::UiNavigator::Send("MovieSaved");
}
void ArUiNavigator::GotoPositionReset() {
    engine::UiNavigator::Send("PositionReset");
}
void ArUiNavigator::GotoStartAR() {
    engine::UiNavigator::Send("StartAR");
}

}  // namespace mirova
