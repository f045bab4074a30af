#pragma once

#include <memory>

#include "app/frame/PrefsDataString.h"

namespace mirova {

// The player's stored id, shown with the version on the title.
class PlayerPreference {
public:
    PrefsDataString& PlayerIdInPrefs();

private:
    std::unique_ptr<PrefsDataString> playerIdInPrefs;
};

}  // namespace mirova
