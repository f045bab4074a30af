/*
 * Registers the home view components with the engine's component registry, pairing each class with
 * a string name. It is a single function with no conditions and no state of its own, so calling it
 * is all a start-up sequence has to do for these views. A new component in this group needs both
 * its include above and a line in the function.
 */
#include "app/home/views/RegisterHomeViewsComponents.h"

#include "app/home/views/HelpContent.h"
#include "app/home/views/HelpDetailDialogue.h"
#include "app/home/views/HelpSubContent.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeComponentHomeMenu.h"
#include "app/home/views/HomeMenuButton.h"
#include "app/home/views/HomeViewCharacters.h"
#include "app/home/views/HomeViewDeleteCache.h"
#include "app/home/views/HomeViewFooter.h"
#include "app/home/views/HomeViewHelp.h"
#include "app/home/views/HomeViewLicense.h"
#include "app/home/views/HomeViewMain.h"
#include "app/home/views/HomeViewManagementAccount.h"
#include "app/home/views/HomeViewMenu.h"
#include "app/home/views/HomeViewNews.h"
#include "app/home/views/HomeViewNewsDetail.h"
#include "app/home/views/HomeViewPrivacyPolicy.h"
#include "app/home/views/HomeViewSelectCharacters.h"
#include "app/home/views/HomeViewSelectScene.h"
#include "app/home/views/HomeViewSupport.h"
#include "app/home/views/HomeViewVellAccountConnect.h"
#include "app/home/views/HomeViewVolume.h"
#include "app/home/views/NewsButton.h"
#include "app/home/views/OpenNewsButton.h"
#include "app/home/views/SoundSettingGroup.h"
#include "app/home/views/VisualSettingGroup.h"
#include "app/home/views/VolumeSlider.h"
#include "engine/core/ComponentRegistry.h"

namespace mirova {

// The names are written by hand and match the class names letter for letter. The compiler checks
// the type in the angle brackets but not the string, so a typing slip in the name would still
// build.
void RegisterHomeViewsComponents() {
    engine::ComponentRegistry::Register<HelpContent>("HelpContent");
    engine::ComponentRegistry::Register<HelpDetailDialogue>("HelpDetailDialogue");
    engine::ComponentRegistry::Register<HelpSubContent>("HelpSubContent");
    engine::ComponentRegistry::Register<HomeCanvas>("HomeCanvas");
    engine::ComponentRegistry::Register<HomeComponentHomeMenu>("HomeComponentHomeMenu");
    engine::ComponentRegistry::Register<HomeMenuButton>("HomeMenuButton");
    engine::ComponentRegistry::Register<HomeViewCharacters>("HomeViewCharacters");
    engine::ComponentRegistry::Register<HomeViewDeleteCache>("HomeViewDeleteCache");
    engine::ComponentRegistry::Register<HomeViewFooter>("HomeViewFooter");
    engine::ComponentRegistry::Register<HomeViewHelp>("HomeViewHelp");
    engine::ComponentRegistry::Register<HomeViewLicense>("HomeViewLicense");
    engine::ComponentRegistry::Register<HomeViewMain>("HomeViewMain");
    engine::ComponentRegistry::Register<HomeViewManagementAccount>("HomeViewManagementAccount");
    engine::ComponentRegistry::Register<HomeViewMenu>("HomeViewMenu");
    // The news list and the news detail are separate components that do not refer to each other.
    // The list publishes the selected item, and some other code has to pass it to the detail's
    // PrepareView.
    engine::ComponentRegistry::Register<HomeViewNews>("HomeViewNews");
    engine::ComponentRegistry::Register<HomeViewNewsDetail>("HomeViewNewsDetail");
    engine::ComponentRegistry::Register<HomeViewPrivacyPolicy>("HomeViewPrivacyPolicy");
    engine::ComponentRegistry::Register<HomeViewSelectCharacters>("HomeViewSelectCharacters");
    engine::ComponentRegistry::Register<HomeViewSelectScene>("HomeViewSelectScene");
    engine::ComponentRegistry::Register<HomeViewSupport>("HomeViewSupport");
    engine::ComponentRegistry::Register<HomeViewVellAccountConnect>("HomeViewVellAccountConnect");
    engine::ComponentRegistry::Register<HomeViewVolume>("HomeViewVolume");
    // The row class that InstantiateAndPrepare looks for on the instantiated template; when it
    // finds none, it logs an error and returns null.
    engine::ComponentRegistry::Register<NewsButton>("NewsButton");
    // Not a variant of NewsButton: this one opens the news and emits true, while a row emits the
    // news item it shows.
    engine::ComponentRegistry::Register<OpenNewsButton>("OpenNewsButton");
    engine::ComponentRegistry::Register<SoundSettingGroup>("SoundSettingGroup");
    engine::ComponentRegistry::Register<VisualSettingGroup>("VisualSettingGroup");
    engine::ComponentRegistry::Register<VolumeSlider>("VolumeSlider");
}

}  // namespace mirova
