#pragma once

#include <string>

#include "app/assets/Character.h"

namespace mirova {

// The share text's hashtags: the app's own, a space, then the character's.
class MakeTweetTag {
public:
    static inline const std::string COMMON_TWEET_TAG = "#ミロヴァ";

    // A character without a tag gives the app's tag and the space alone.
    static std::string MakeByCharacter(const Character& character) {
        return COMMON_TWEET_TAG + " " + character.TweetTag().value_or(std::string());
    }
};

}  // namespace mirova
