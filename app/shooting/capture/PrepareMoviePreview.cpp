/*
 * Chooses the picture for the movie preview panel: the one in the input slot, else a texture
 * decoded from the movie's first frame. A decoded texture is handed to the World and remembered in
 * firstPicture_, so the next decode can destroy it. The state moves on whether or not a picture
 * was found.
 */
#include "app/shooting/capture/PrepareMoviePreview.h"

#include <exception>
#include <memory>

#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/CameraMovieShootPreview.h"
#include "app/shooting/capture/MediaPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/VideoDecoder.h"
#include "engine/ui/Texture.h"

namespace mirova {

namespace {
// Returns null for no movie, no readable frame or a decoder that throws, so a broken file costs
// the picture but does not stop the graph.
engine::Texture* FirstPictureOf(const std::shared_ptr<MediaPath>& movie) {
    if (!movie) return nullptr;
    try {
        engine::media::VideoDecoder decoder(movie->GetRecordingPath());
        engine::media::VideoDecoder::Frame frame;
        if (!decoder.ReadFrame(frame)) return nullptr;
        auto texture = std::make_unique<engine::Texture>(decoder.Width(), decoder.Height());
        texture->SetPixels(std::move(frame.pixels));
        return static_cast<engine::Texture*>(engine::World::Current().AdoptAsset(std::move(texture)));
    } catch (const std::exception& e) {
        engine::Log::Warning("preview: no picture of the movie: {}", e.what());
        return nullptr;
    }
}
}  // namespace

void PrepareMoviePreview::OnStateBegin() {
    engine::Texture* picture = makedPreviewTexture.Get().Get();
    if (!picture) {
        // firstPicture_ holds only textures decoded here, so a picture from the slot is not
        // destroyed by this line.
        if (auto* previous = firstPicture_.Get()) engine::Destroy(previous);
        picture = FirstPictureOf(CameraDataProvider::Instance().moviePath);
        firstPicture_ = TextureRef(picture);
    }
    if (auto* panel = CaptureScene::MovieShootPreview())
        panel->SetPreviewImage(picture);
    else
        engine::Log::Error("preview: the scene has no movie preview");
    TransitionNextState();
}

}  // namespace mirova
