/*
 * Starts the thumbnail preload as a detached task and moves on when it reports success.
 */
#include "app/assets/LoadThumbnailToMemory.h"

#include <exception>

#include "app/assets/ThumbnailLoader.h"
#include "app/frame/GenerateErrorMessageByErrorCode.h"
#include "engine/core/Log.h"

namespace mirova {

void LoadThumbnailToMemory::OnStateBegin() {
    // Nobody awaits this task, so Run catches standard exceptions itself and holds the state by a
    // reference it can test.
    Run(engine::Ref<LoadThumbnailToMemory>(this)).Forget();
}

engine::Task<> LoadThumbnailToMemory::Run(engine::Ref<LoadThumbnailToMemory> self) {
    ThumbnailLoader::PreloadCallback onResult = [self](bool done) {
        // A result of false leaves the state where it is.
        if (auto* s = self.Get(); s && done) s->TransitionNextState();
    };
    ThumbnailLoader::ErrorCallback onError = [](ErrorCode code) {
        GenerateErrorMessageByErrorCode::Send(code);
    };
    try {
        auto preload = ThumbnailLoader::LoadMemoryAll(onResult, onError);
        co_await preload;
    } catch (const std::exception& e) {
        // The package's manifest was not read in this run: nothing can be preloaded.
        engine::Log::Error("the thumbnails were not preloaded: {}", e.what());
    }
}

}  // namespace mirova
