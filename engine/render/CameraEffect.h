#pragma once

#include "engine/core/Component.h"

namespace engine {

class RenderTexture;

// A post effect: a component on a camera's object that gets the camera's
// picture after it is drawn and puts the result into the destination,
// usually with Graphics::Blit through a material. With several effects on
// one camera they run in component order, each reading the one before.
// The source carries the camera's depth: materials read it as
// "_CameraDepthTexture" when the camera's depth texture mode asks for it.
class CameraEffect : public Component {
public:
    // `destination` nullptr: the camera's own output (its part of the screen).
    // An effect that draws nothing leaves that output black.
    virtual void OnRenderImage(RenderTexture& source, RenderTexture* destination) = 0;
};

}  // namespace engine
