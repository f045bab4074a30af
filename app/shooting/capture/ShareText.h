#pragma once

#include <memory>
#include <string>

#include "app/assets/Character.h"
#include "app/characters/MakeTweetTag.h"

namespace mirova {

// The text shared with a photo or a movie; a missing character counts as the empty one.
inline std::string MakeShareText(const std::shared_ptr<Character>& character) {
    return MakeTweetTag::MakeByCharacter(character ? *character : *Character::InstanceEmpty());
}

}  // namespace mirova
