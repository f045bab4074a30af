#pragma once

#include <string>

namespace mirova {

// Deletes a recorded movie file; a file that is already gone is no failure.
class MovieDelete {
public:
    static MovieDelete Instance(std::string path) { return MovieDelete(std::move(path)); }
    // True when a file was deleted.
    bool Invoke();

private:
    explicit MovieDelete(std::string path) : recordingMoviePath(std::move(path)) {}

    std::string recordingMoviePath;
};

}  // namespace mirova
