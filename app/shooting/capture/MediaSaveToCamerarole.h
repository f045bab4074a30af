#pragma once

#include <memory>

#include "engine/tasks/Task.h"

namespace mirova {

class MediaPath;

// Saves one recorded file (a photo or a movie) into the gallery. The source
// file stays where it is. Make a new one for every save.
class MediaSaveToCamerarole {
public:
    explicit MediaSaveToCamerarole(std::shared_ptr<MediaPath> mediaPath) : mediaPath(std::move(mediaPath)) {}

    // Completes on the main loop: true when the gallery took the file; false
    // when there is no file or the save failed (then nothing of it is in the gallery).
    engine::Task<bool> Invoke();

private:
    std::shared_ptr<MediaPath> mediaPath;
};

}  // namespace mirova
