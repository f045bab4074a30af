#pragma once

#include <string>

namespace mirova {

// Plays a recorded movie in the full-screen player.
class MediaPlayback {
public:
    explicit MediaPlayback(std::string recordingPath) : recordingPath(std::move(recordingPath)) {}

    // False (and a warning in the log) when the movie cannot be played.
    bool PlaybackMovie();

private:
    std::string recordingPath;
};

}  // namespace mirova
