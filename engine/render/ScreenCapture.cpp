/*
 * Copies the screen target's pixels into a new Texture, owned by the caller or by the World. The
 * deferred form queues the immediate one with the render system, and with no renderer it calls
 * back at once with nullptr.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

std::unique_ptr<Texture> ScreenCapture::ReadScreen(TextureFormat format) {
    auto& rs = render::RenderSystem::Current();
    int w = rs.ScreenWidth(), h = rs.ScreenHeight();
    auto tex = std::make_unique<Texture>(w, h, format);
    // Bytes per pixel serve as the channel count, so the buffer fits the texture's format.
    tex->SetPixels(rs.ReadPixels(nullptr, 0, 0, w, h, tex->BytesPerPixel()));
    tex->SetName("Screenshot");
    return tex;
}

Texture* ScreenCapture::CaptureScreenshotAsTexture(TextureFormat format) {
    return static_cast<Texture*>(World::Current().AdoptAsset(ReadScreen(format)));
}

void ScreenCapture::CaptureAtEndOfFrame(std::function<void(Texture*)> done, TextureFormat format) {
    auto* rs = render::RenderSystem::CurrentOrNull();
    if (!rs) {
        Log::Warning("screen capture asked for with no renderer");
        if (done) done(nullptr);
        return;
    }
    // The callback is moved into the task, which outlives this call.
    rs->AtEndOfFrame([done = std::move(done), format] {
        Texture* t = CaptureScreenshotAsTexture(format);
        if (done) done(t);
    });
}

}  // namespace engine
