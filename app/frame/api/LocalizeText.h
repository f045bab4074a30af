#pragma once

#include <string>

namespace mirova {

// One language's text of a news title or message ("def" is the default language).
struct LocalizeText {
    std::string Lang;
    std::string Text;
};

}  // namespace mirova
