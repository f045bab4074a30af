/*
 * Gives the home states one place from which to reach the panels, two character position markers
 * and the close-button panel now open. The references are public so that field visiting can reach
 * them, while other code can use the getters, which hand out plain pointers. The current
 * close-button panel is kept apart from these as private state with its own setter. The panel
 * types are merely declared here, so including this header does not pull in their definitions.
 */
#pragma once

#include "app/frame/SingletonComponent.h"
#include "engine/core/Object.h"

namespace engine {
// A caller that uses one of these types beyond passing its pointer must include that type's own
// header.
class GameObject;
class RectTransform;
}  // namespace engine

namespace mirova {

class HomeViewCharacters;
class HomeViewSelectCharacters;
class HomeViewMain;
class HomeViewMenu;
class HomeViewManagementAccount;
class HomeViewVolume;
class HomeViewDeleteCache;
class HomeViewLicense;
class HomeViewPrivacyPolicy;
class HomeViewSupport;
class HomeViewFooter;
class HomeViewNews;
class HomeViewNewsDetail;
class HomeViewSelectScene;
class HomeViewHelp;
class ViewWithCloseButton;

// The home scene's canvas with every home panel (all set in the scene). The
// states take it with Instance(false); it is never made on demand.
class HomeCanvas : public SingletonComponent<HomeCanvas> {
public:
    // A reference added here also needs an entry in VisitFields, and by the pattern of this class
    // a getter below.
    engine::Ref<HomeViewCharacters> homeViewCharacters;
    engine::Ref<HomeViewSelectCharacters> homeViewSelectCharacters;
    engine::Ref<HomeViewMain> homeViewMain;
    engine::Ref<HomeViewMenu> homeViewMenu;
    engine::Ref<HomeViewManagementAccount> homeViewManagementAccount;
    engine::Ref<HomeViewVolume> homeViewVolume;
    engine::Ref<HomeViewDeleteCache> homeViewDeleteCache;
    engine::Ref<HomeViewLicense> homeViewLicense;
    engine::Ref<HomeViewPrivacyPolicy> homeViewPrivacyPolicy;
    engine::Ref<HomeViewSupport> homeViewSupport;
    engine::Ref<HomeViewFooter> homeViewFooter;
    engine::Ref<HomeViewNews> homeViewNews;
    engine::Ref<HomeViewNewsDetail> homeViewNewsDetail;
    // These two are bare rectangles rather than panels, so they carry a position in the canvas and
    // no view component.
    engine::Ref<engine::RectTransform> characterHeadPosition;
    engine::Ref<engine::RectTransform> characterVrmScalePosition;
    engine::Ref<HomeViewSelectScene> homeViewSelectScene;
    engine::Ref<HomeViewHelp> homeViewHelp;
    // The shop panel's object (its view lives with the shop).
    engine::Ref<engine::GameObject> homeViewShop;

    // The getters return whatever Get() yields without a check, so a caller must be ready for null
    // when a reference is unset.
    HomeViewCharacters* GetHomeViewCharacters() const { return homeViewCharacters.Get(); }
    HomeViewSelectCharacters* GetHomeViewSelectCharacters() const { return homeViewSelectCharacters.Get(); }
    HomeViewMain* GetHomeViewMain() const { return homeViewMain.Get(); }
    HomeViewMenu* GetHomeViewMenu() const { return homeViewMenu.Get(); }
    HomeViewManagementAccount* GetHomeViewManagementAccount() const {
        return homeViewManagementAccount.Get();
    }
    HomeViewVolume* GetHomeViewVolume() const { return homeViewVolume.Get(); }
    HomeViewDeleteCache* GetHomeViewDeleteCache() const { return homeViewDeleteCache.Get(); }
    HomeViewLicense* GetHomeViewLicense() const { return homeViewLicense.Get(); }
    HomeViewPrivacyPolicy* GetHomeViewPrivacyPolicy() const { return homeViewPrivacyPolicy.Get(); }
    HomeViewSupport* GetHomeViewSupport() const { return homeViewSupport.Get(); }
    HomeViewFooter* GetHomeViewFooter() const { return homeViewFooter.Get(); }
    HomeViewNews* GetHomeViewNews() const { return homeViewNews.Get(); }
    HomeViewNewsDetail* GetHomeViewNewsDetail() const { return homeViewNewsDetail.Get(); }
    engine::RectTransform* GetCharacterHeadPosition() const { return characterHeadPosition.Get(); }
    engine::RectTransform* GetCharacterVrmScalePosition() const { return characterVrmScalePosition.Get(); }
    HomeViewSelectScene* GetHomeViewSelectScene() const { return homeViewSelectScene.Get(); }
    HomeViewHelp* GetHomeViewHelp() const { return homeViewHelp.Get(); }
    engine::GameObject* GetHomeViewShop() const { return homeViewShop.Get(); }
    // The close-button panel now open (written by the Show states; none at start).
    ViewWithCloseButton* GetActiveCloseButton() const { return activeCloseButton.Get(); }
    // Takes a plain pointer and wraps it in a reference; no ownership passes to the canvas.
    void SetActiveCloseButton(ViewWithCloseButton* view);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    // Typed as the shared base so that any panel derived from ViewWithCloseButton can be recorded,
    // whichever one is open.
    engine::Ref<ViewWithCloseButton> activeCloseButton;
};

}  // namespace mirova
