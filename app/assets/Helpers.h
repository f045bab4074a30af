#pragma once

#include <locale>

namespace mirova {

// The culture-independent formatting rules (the classic "C" locale).
class Helpers {
public:
    static const std::locale& InvariantCulture() {
        static const std::locale invariant = std::locale::classic();
        return invariant;
    }
};

}  // namespace mirova
