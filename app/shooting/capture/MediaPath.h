#pragma once

#include <memory>
#include <string>

namespace mirova {

// One recorded file: a photo or a movie, by its full path.
class MediaPath {
public:
    static inline const std::string JPGExtension = ".jpg";

    // A photo: basePath followed by ".jpg".
    static std::shared_ptr<MediaPath> InstanceForPhoto(const std::string& basePath) {
        return std::shared_ptr<MediaPath>(new MediaPath(basePath + JPGExtension));
    }
    // A movie: the recorder's path as it is.
    static std::shared_ptr<MediaPath> InstanceForMovie(const std::string& basePath) {
        return std::shared_ptr<MediaPath>(new MediaPath(basePath));
    }

    const std::string& GetRecordingPath() const { return recordingPath; }

private:
    explicit MediaPath(std::string path) : recordingPath(std::move(path)) {}

    std::string recordingPath;
};

}  // namespace mirova
