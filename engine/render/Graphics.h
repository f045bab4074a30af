#pragma once

#include "engine/ui/Rect.h"

namespace engine {

class Material;
class Object;
class RenderTexture;
class Texture;

// Drawing outside cameras.
class Graphics {
public:
    // Draws `source` (a Texture or RenderTexture) over all of `destination`
    // through `material` (it receives the source as "_MainTex"; nullptr: a
    // plain copy). destination nullptr: inside a camera effect, the camera's
    // output; elsewhere the whole screen. Does nothing without a renderer.
    static void Blit(Object* source, RenderTexture* destination, Material* material = nullptr);

    // Copies pixels of the active render texture (RenderTexture::Active(); the
    // screen when none) into `destination`: the rectangle `source` (pixels
    // from the lower-left corner) lands with its lower-left corner at
    // (destX, destY) of the texture, measured from its bottom row up. Pixels
    // outside either are skipped. The texture's format decides RGB or RGBA.
    // Throws render::RenderError without a renderer.
    static void ReadPixels(Texture& destination, const Rect& source, int destX = 0, int destY = 0);
};

}  // namespace engine
