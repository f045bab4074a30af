#pragma once

#include <string>

namespace mirova {

// Deletes a photo file of the frame-recorder road, and its frame folder once
// that is empty; a file that is already gone is no failure.
class ScreenShotDelete {
public:
    explicit ScreenShotDelete(std::string path) : recordingPhotoPath(std::move(path)) {}
    void DeleteScreenShot();

private:
    std::string recordingPhotoPath;
};

}  // namespace mirova
