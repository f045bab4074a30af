#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

class HomeCanvas;
class HomeViewSelectCharacters;

// Fills every home panel once the start-up has its data, in this order: the characters panel
// (owned lists, label bound to the displayed character), the character select panel, the news
// list and the main panel's news button (bound to the shared news list), the settings panel, the
// help table and the headings of the two legal panels. Then moves on.
class PrepareCanvas : public SingleStateBehaviour {
public:
    void OnStateBegin() override;

    static void PrepareHomeViewCharacters(HomeCanvas& canvas);
    // The characters of the stored choice's groups, the preferred group's buttons and toggle.
    static void PrepareHomeViewSelectCharacters(HomeViewSelectCharacters& panel);
    static void PrepareHomeViewNews(HomeCanvas& canvas);
    static void PrepareHomeViewVolume(HomeCanvas& canvas);
    static void PrepareHelp(HomeCanvas& canvas);
    static void PrepareLicense(HomeCanvas& canvas);
    static void PreparePrivacyPolicy(HomeCanvas& canvas);

    static constexpr const char* LICENSE_TITLE = "ライセンス";
    static constexpr const char* PRIVACY_POLICY_TITLE = "プライバシーポリシー";
};

}  // namespace mirova
