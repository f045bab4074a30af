/*
 * Deletes the file that moviePath names, if one is set, and moves on whether or not anything was
 * deleted.
 */
#include "app/shooting/capture/DeleteTmpMovie.h"

#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/capture/MediaPath.h"
#include "app/shooting/capture/MovieDelete.h"

namespace mirova {

void DeleteTmpMovie::OnStateBegin() {
    if (const auto& movie = CameraDataProvider::Instance().moviePath)
        MovieDelete::Instance(movie->GetRecordingPath()).Invoke();
    TransitionNextState();
}

}  // namespace mirova
