#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace mirova {

// Loads a legal text from the content; an empty handle when it is missing or not a text.
class LegalTextResource {
public:
    static engine::Ref<engine::TextAsset> Load(std::string_view path);
};

}  // namespace mirova
