/*
 * Makes the preference entry on first access and returns the same object afterwards, with 40004 as
 * its initial value.
 */
#include "app/frame/DisplayBackground.h"

namespace mirova {

PrefsDataInt& DisplayBackground::BackGroundAssetId() {
    if (!backGroundAssetId)
        backGroundAssetId = std::make_unique<PrefsDataInt>("DisplayBackground-backgroundAssetId", 40004);
    return *backGroundAssetId;
}

}  // namespace mirova
