/*
 * Compares the agreed terms version kept in the preferences with the configured one, and stores
 * the configured one on agreement.
 */
#include "app/frame/TermsOfUse.h"

#include "app/frame/ApplicationConfigs.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/LegalTextResource.h"
#include "engine/storage/Preferences.h"

namespace mirova {

TermsOfUse::TermsOfUse() : textAsset(LegalTextResource::Load(RESOURCE)) {}

int TermsOfUse::ConfiguredVersion() {
    auto* configs = CommonDataProvider::Instance().ApplicationConfigs();
    return configs ? configs->termsOfUseVersion : 1;
}

// CurrentVersion is not touched here; it keeps its old value until CheckNeedOptin reads the
// preferences again.
void TermsOfUse::SaveOptin() {
    engine::Preferences::SetInt(TermsOfUseVersionPrefsKey, ConfiguredVersion());
    engine::Preferences::Save();
}

bool TermsOfUse::CheckNeedOptin() {
    CurrentVersion = engine::Preferences::GetInt(TermsOfUseVersionPrefsKey, -1);
    return CurrentVersion != ConfiguredVersion();
}

}  // namespace mirova
