/*
 * Owns one object per preference group, made in the constructor and never replaced, so the
 * references it hands out stay valid while the provider lives.
 */
#include "app/frame/PrefsDataProvider.h"

namespace mirova {

PrefsDataProvider::PrefsDataProvider()
    : displayCharacter(std::make_unique<mirova::DisplayCharacter>()),
      displayBackground(std::make_unique<mirova::DisplayBackground>()),
      soundPreference(std::make_unique<mirova::SoundPreference>()),
      visualPreference(std::make_unique<mirova::VisualPreference>()),
      newsPreference(std::make_unique<mirova::NewsPreference>()),
      accountPreference(std::make_unique<mirova::AccountPreference>()),
      favoritePreference(std::make_unique<mirova::FavoritePreference>()) {}

PrefsDataString& PrefsDataProvider::Account() {
    // The account entry is the one not made in the constructor; the first call makes it, with an
    // empty initial value.
    if (!account) account = std::make_unique<PrefsDataString>("account", "");
    return *account;
}

}  // namespace mirova
