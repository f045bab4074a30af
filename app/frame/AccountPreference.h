/*
 * Owns the stored iOS token entry, which stays null until first asked for.
 */
#pragma once

#include <memory>

#include "app/frame/PrefsDataString.h"

namespace mirova {

class AccountPreference {
public:
    PrefsDataString& IosTokenInPrefs();

private:
    std::unique_ptr<PrefsDataString> iosTokenInPrefs;
};

}  // namespace mirova
