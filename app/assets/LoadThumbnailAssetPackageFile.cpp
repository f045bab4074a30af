/*
 * Loads the thumbnail package's manifest and leaves the state only on success; the callback tests
 * its reference first, as the state may be gone by then.
 */
#include "app/assets/LoadThumbnailAssetPackageFile.h"

#include "app/assets/ThumbnailLoader.h"
#include "app/frame/GenerateErrorMessageByErrorCode.h"

namespace mirova {

void LoadThumbnailAssetPackageFile::OnStateBegin() {
    engine::Ref<LoadThumbnailAssetPackageFile> self(this);
    ThumbnailLoader::LoadPackageFile(
        [self](engine::Object*) {
            if (auto* s = self.Get()) s->TransitionNextState();
        },
        [](ErrorCode code) { GenerateErrorMessageByErrorCode::Send(code); });
}

}  // namespace mirova
