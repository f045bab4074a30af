#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Texture.h"

namespace mirova {

class Character;
class CameraShootPreview;
class CameraMovieShootPreview;
class ICameraCanvas;
class ICameraUiNavigator;
class MovieGenerator;

// The running shooting scene as the capture states see it: only through the
// hub's current canvas, navigator and viewport, so the same state works in
// the camera and the AR scene. Each answer may be none.
namespace CaptureScene {

ICameraCanvas* Canvas();
ICameraUiNavigator* Navigator();
engine::Camera* ViewportCamera();
CameraShootPreview* ShootPreview();
CameraMovieShootPreview* MovieShootPreview();
MovieGenerator* Recorder();
// The displayed character (the empty one when none is displayed).
std::shared_ptr<Character> DisplayedCharacter();
// A capture that cannot go on: the common error (code 9999) through the app's error target.
void SendCaptureError();

}  // namespace CaptureScene

// The graph variable type of a grabbed picture.
using TextureRef = engine::Ref<engine::Texture>;

}  // namespace mirova
