#include "app/shooting/capture/PrepareMovieGenerator.h"

#include <memory>

#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/capture/CaptureScene.h"
#include "app/shooting/capture/MovieGenerator.h"
#include "engine/core/World.h"

namespace mirova {

void PrepareMovieGenerator::OnStateBegin() {
    auto& data = CameraDataProvider::Instance();
    // A recorder left from an earlier visit goes, unless it is still finishing its file.
    if (auto* old = data.movieGenerator.Get(); old && !old->IsRecording() && !old->IsFinishing())
        engine::Destroy(old);
    auto* made = static_cast<MovieGenerator*>(engine::World::Current().AdoptAsset(
        std::make_unique<MovieGenerator>(CaptureScene::ViewportCamera())));
    data.movieGenerator = engine::Ref<MovieGenerator>(made);
    TransitionNextState();
}

}  // namespace mirova
