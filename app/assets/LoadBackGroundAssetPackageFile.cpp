/*
 * Loads the background package's manifest and leaves the state only on success; the callback tests
 * its reference first, as the state may be gone by then.
 */
#include "app/assets/LoadBackGroundAssetPackageFile.h"

#include "app/assets/BackGroundLoader.h"
#include "app/frame/GenerateErrorMessageByErrorCode.h"

namespace mirova {

void LoadBackGroundAssetPackageFile::OnStateBegin() {
    engine::Ref<LoadBackGroundAssetPackageFile> self(this);
    BackGroundLoader::LoadPackageFile(
        [self](engine::Object*) {
            if (auto* s = self.Get()) s->TransitionNextState();
        },
        [](ErrorCode code) { GenerateErrorMessageByErrorCode::Send(code); });
}

}  // namespace mirova
