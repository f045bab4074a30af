#pragma once

#include <memory>

#include "app/frame/AccountPreference.h"
#include "app/frame/DisplayBackground.h"
#include "app/frame/DisplayCharacter.h"
#include "app/frame/FavoritePreference.h"
#include "app/frame/NewsPreference.h"
#include "app/frame/PrefsDataString.h"
#include "app/frame/SoundPreference.h"
#include "app/frame/VisualPreference.h"

namespace mirova {

// The user's preference entries, grouped by topic. Held by CommonDataProvider
// for the whole process; the values themselves live in the preference store.
class PrefsDataProvider {
public:
    PrefsDataProvider();

    PrefsDataString& Account();
    // Accessors named after their groups; the types are spelled out in full
    // because the member names hide them inside the class.
    mirova::DisplayCharacter& DisplayCharacter() { return *displayCharacter; }
    mirova::DisplayBackground& DisplayBackground() { return *displayBackground; }
    mirova::SoundPreference& SoundPreference() { return *soundPreference; }
    mirova::VisualPreference& VisualPreference() { return *visualPreference; }
    mirova::NewsPreference& NewsPreference() { return *newsPreference; }
    mirova::AccountPreference& AccountPreference() { return *accountPreference; }
    mirova::FavoritePreference& FavoritePreference() { return *favoritePreference; }

private:
    std::unique_ptr<PrefsDataString> account;
    std::unique_ptr<mirova::DisplayCharacter> displayCharacter;
    std::unique_ptr<mirova::DisplayBackground> displayBackground;
    std::unique_ptr<mirova::SoundPreference> soundPreference;
    std::unique_ptr<mirova::VisualPreference> visualPreference;
    std::unique_ptr<mirova::NewsPreference> newsPreference;
    std::unique_ptr<mirova::AccountPreference> accountPreference;
    std::unique_ptr<mirova::FavoritePreference> favoritePreference;
};

}  // namespace mirova
