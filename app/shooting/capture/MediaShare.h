#pragma once

#include <memory>
#include <string>

#include "app/assets/Character.h"

namespace mirova {

// Hands a recorded file to the share sheet with the app's hashtag and the character's.
class MediaShare {
public:
    MediaShare(std::string recordingPath, std::shared_ptr<Character> character)
        : recordingPath(std::move(recordingPath)), character(std::move(character)) {}

    // Opens the share sheet and returns at once.
    void ShareMedia();

private:
    std::string recordingPath;
    std::shared_ptr<Character> character;
};

}  // namespace mirova
