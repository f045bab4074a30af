/*
 * Fills the home panels from data that the shared hub already holds, then moves on. The entry
 * method finds the canvas once and passes it to static helpers, which keep no state and skip a
 * panel that is absent. Some helpers only hand over a snapshot, while the characters and news ones
 * also bind a shared property, so those views can follow later changes. The hub's characters and
 * news should be loaded before this state is entered, since missing ones are shown as empty lists.
 */
#include "app/home/states/PrepareCanvas.h"

#include <memory>
#include <vector>

#include "app/assets/Characters.h"
#include "app/assets/MakeCharacterIdByPrefs.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/characters/CharacterSelectThumbnailButtonDataList.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/LicenseData.h"
#include "app/frame/PrivacyPolicyData.h"
#include "app/frame/api/NewsForListViewList.h"
#include "app/home/states/PrepareSettingCanvas.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewCharacters.h"
#include "app/home/views/HomeViewHelp.h"
#include "app/home/views/HomeViewLicense.h"
#include "app/home/views/HomeViewMain.h"
#include "app/home/views/HomeViewNews.h"
#include "app/home/views/HomeViewPrivacyPolicy.h"
#include "app/home/views/HomeViewSelectCharacters.h"
#include "app/home/views/OpenNewsButton.h"
#include "app/ui/help/HelpContentDataList.h"
#include "engine/core/Log.h"

namespace mirova {

void PrepareCanvas::OnStateBegin() {
    if (auto* canvas = HomeCanvas::Instance(false)) {
        PrepareHomeViewCharacters(*canvas);
        // This helper takes the panel and not the canvas, so the null check has to happen here.
        if (auto* select = canvas->GetHomeViewSelectCharacters()) PrepareHomeViewSelectCharacters(*select);
        PrepareHomeViewNews(*canvas);
        PrepareHomeViewVolume(*canvas);
        PrepareHelp(*canvas);
        PrepareLicense(*canvas);
        PreparePrivacyPolicy(*canvas);
    } else {
        engine::Log::Warning("{}: the home canvas is missing", Label());
    }
    // Reached with or without a canvas, so a missing one costs the panel contents but does not
    // stop the start-up.
    TransitionNextState();
}

void PrepareCanvas::PrepareHomeViewCharacters(HomeCanvas& canvas) {
    auto* panel = canvas.GetHomeViewCharacters();
    if (!panel) return;
    // With no models the content is left as it was, yet the property below is still bound.
    if (const auto models = PlayerObtainedCharacterAssetForListViews::CreateInstanceForCurrentData(nullptr))
        panel->PrepareContent(*models);
    panel->PrepareCharacterVrmReactiveProperty(
        CommonDataProvider::Instance().DisplayCharacterAssetsReactiveProperty);
}

void PrepareCanvas::PrepareHomeViewSelectCharacters(HomeViewSelectCharacters& panel) {
    auto& hub = CommonDataProvider::Instance();
    // One snapshot supplies both character ids and the group type, so the buttons and the toggle
    // agree on the same stored choice.
    const auto snapshot = MakeCharacterIdByPrefs::Instance(hub.PrefsDataProvider().DisplayCharacter());
    // Stands in when the hub has no characters, and must live until Prepare returns because the
    // reference below may bind to it.
    const Characters none(std::vector<std::shared_ptr<Character>>{});
    const Characters& characters = hub.Characters ? *hub.Characters : none;
    const auto first = characters.GetCharacterByCharacterId(snapshot.CharacterIdForVellcast(), true);
    const auto second = characters.GetCharacterByCharacterId(snapshot.CharacterIdForBrightune(), false);
    // Takes raw pointers, so the locals above keep the looked-up results alive during the call.
    const auto data = CharacterSelectThumbnailButtonDataList::Instance(characters, first.get(), second.get());
    panel.Prepare(*data, snapshot.GetGroupType());
}

void PrepareCanvas::PrepareHomeViewNews(HomeCanvas& canvas) {
    auto& hub = CommonDataProvider::Instance();
    auto& property = hub.NewsForListViewListReactiveProperty;
    if (auto* news = canvas.GetHomeViewNews()) {
        // A missing list becomes an empty one so that the property is still passed on; a list set
        // later, as ReadNews does after a tap, can then reach the panel.
        const NewsForListViewList empty{std::vector<NewsForListView>{}};
        const auto& list = hub.NewsForListViewList();
        news->GenerateNewsListButton(list ? *list : empty, property);
    }
    // Independent of the news panel: the button is bound to the same property even when that panel
    // is absent.
    if (auto* main = canvas.GetHomeViewMain())
        if (auto* button = main->GetOpenNewsButton()) button->Prepare(property);
}

void PrepareCanvas::PrepareHomeViewVolume(HomeCanvas& canvas) {
    // Shares the static step with PrepareSettingCanvas, so both states fill the settings panel in
    // the same way.
    if (auto* volume = canvas.GetHomeViewVolume()) PrepareSettingCanvas::PrepareVolumePanel(*volume);
}

void PrepareCanvas::PrepareHelp(HomeCanvas& canvas) {
    // The table may be null as well as the panel, and either case leaves the help panel unfilled.
    if (auto* help = canvas.GetHomeViewHelp())
        if (const auto table = HelpContentDataList::Instance()) help->Prepare(*table);
}

void PrepareCanvas::PrepareLicense(HomeCanvas& canvas) {
    // Only the heading is supplied here; the same holds for the privacy policy below.
    if (auto* license = canvas.GetHomeViewLicense()) license->Prepare(LicenseData(LICENSE_TITLE));
}

void PrepareCanvas::PreparePrivacyPolicy(HomeCanvas& canvas) {
    if (auto* policy = canvas.GetHomeViewPrivacyPolicy())
        policy->Prepare(PrivacyPolicyData(PRIVACY_POLICY_TITLE));
}

}  // namespace mirova
