/*
 * Publishes presses on the AR, camera and close buttons of the scene selector. The first two only
 * emit on their streams; close also tells the navigator.
 */
#include "app/home/views/HomeViewSelectScene.h"

#include "app/home/views/BindClick.h"
#include "app/home/views/HomeUiNavigator.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void HomeViewSelectScene::PushCloseButton() {
    HomeUiNavigator::GotoHideSelectScene();
    pushCloseButtonSubject.Emit(true);
}

void HomeViewSelectScene::Awake() {
    BindClick(arButton, this, &HomeViewSelectScene::PushArButton);
    BindClick(cameraButton, this, &HomeViewSelectScene::PushCameraButton);
    // Bound to the method that hides the selector as well as emitting, unlike the two above.
    BindClick(closeButton, this, &HomeViewSelectScene::PushCloseButton);
}

void HomeViewSelectScene::VisitFields(engine::FieldVisitor& v) {
    v.Field("arButton", arButton);
    v.Field("cameraButton", cameraButton);
    v.Field("closeButton", closeButton);
}

}  // namespace mirova
