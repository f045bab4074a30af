/*
 * Commits the background held in its input slot by writing the id to the preferences and sharing
 * the asset through the hub, then moves on at once, chosen or not.
 */
#include "app/assets/SaveDisplayBackgroundToPrefs.h"

#include "app/frame/CommonDataProvider.h"
#include "engine/core/Log.h"

namespace mirova {

void SaveDisplayBackgroundToPrefs::OnStateBegin() {
    const AssetPtr asset = selectedBackgroundAsset.Get();
    if (asset) {
        auto& hub = CommonDataProvider::Instance();
        hub.PrefsDataProvider().DisplayBackground().BackGroundAssetId().SetValue(asset->GetAssetId());
        hub.SetCurrentBackgroundAsset(asset);
    } else {
        engine::Log::Warning("no background was chosen; the stored one stays");
    }
    TransitionNextState();
}

}  // namespace mirova
