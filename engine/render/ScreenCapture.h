#pragma once

#include <functional>
#include <memory>

#include "engine/ui/Texture.h"

namespace engine {

// The frame as drawn: the screen target holds it from the end of the render
// phase until the next frame renders, so these read what the screen shows
// when called from the end of the frame (a task after `co_await
// EndOfFrame()`, or CaptureAtEndOfFrame) or any time after rendering.
class ScreenCapture {
public:
    // The whole screen, screen-sized. Throws render::RenderError without a renderer.
    static std::unique_ptr<Texture> ReadScreen(TextureFormat format = TextureFormat::RGB8);
    // Like ReadScreen, owned by the World (released with Destroy or at the end of the app).
    static Texture* CaptureScreenshotAsTexture(TextureFormat format = TextureFormat::RGB8);
    // Grabs the screen in this frame's end-of-frame phase, before the tasks
    // awaiting the end of the frame resume, and hands the World-owned texture
    // to `done` (nullptr when there is no renderer).
    static void CaptureAtEndOfFrame(std::function<void(Texture*)> done,
                                    TextureFormat format = TextureFormat::RGB8);
};

}  // namespace engine
