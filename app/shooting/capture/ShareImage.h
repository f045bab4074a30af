#pragma once

#include <memory>

#include "app/assets/Character.h"
#include "engine/core/Object.h"
#include "engine/ui/Texture.h"

namespace mirova {

// Hands a photo to the share sheet with the app's hashtag and the character's.
class ShareImage {
public:
    static ShareImage Instance(engine::Texture* texture, std::shared_ptr<Character> character) {
        return ShareImage(texture, std::move(character));
    }
    // Opens the share sheet and returns at once; what the user does there is not reported back.
    void Invoke();

private:
    ShareImage(engine::Texture* texture, std::shared_ptr<Character> character)
        : texture(texture), character(std::move(character)) {}

    engine::Ref<engine::Texture> texture;
    std::shared_ptr<Character> character;
};

}  // namespace mirova
