/*
 * Turns the photo at photoPath into a sprite, stores it in CameraDataProvider and moves on.
 */
#include "app/shooting/capture/ConvertToSprite.h"

#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/capture/CaptureScene.h"
#include "app/shooting/capture/MediaPath.h"
#include "app/shooting/capture/ScreenShotConverter.h"
#include "engine/ui/Sprite.h"

namespace mirova {

void ConvertToSprite::OnStateBegin() {
    auto& data = CameraDataProvider::Instance();
    ScreenShotConverter converter(CaptureScene::ViewportCamera(),
                                  data.photoPath ? data.photoPath->GetRecordingPath() : std::string());
    converter.ConvertToSprite();
    // The converter ends with this method, so the result is kept in the shared data.
    data.imageSprite = engine::Ref<engine::Sprite>(converter.GetImageSprite());
    TransitionNextState();
}

}  // namespace mirova
