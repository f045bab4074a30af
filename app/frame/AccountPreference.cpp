/*
 * Creates the iOS token's preference entry on first access and reuses it afterwards.
 */
#include "app/frame/AccountPreference.h"

namespace mirova {

PrefsDataString& AccountPreference::IosTokenInPrefs() {
    if (!iosTokenInPrefs) iosTokenInPrefs = std::make_unique<PrefsDataString>("it", "");
    return *iosTokenInPrefs;
}

}  // namespace mirova
