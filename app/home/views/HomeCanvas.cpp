/*
 * Records which close-button panel is current and lists the canvas's panel references for a field
 * visitor. The panels are visited by name after the base class's fields, while the current panel
 * is run-time state that is set through SetActiveCloseButton and left out of the visit.
 */
#include "app/home/views/HomeCanvas.h"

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
#include "app/home/views/HomeViewVolume.h"
#include "app/ui/ViewWithCloseButton.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

// Replaces the stored reference and does nothing else: neither the previous panel nor the new one
// is shown, hidden or notified here.
void HomeCanvas::SetActiveCloseButton(ViewWithCloseButton* view) {
    activeCloseButton = engine::Ref<ViewWithCloseButton>(view);
}

void HomeCanvas::VisitFields(engine::FieldVisitor& v) {
    // The singleton base is visited first so that its own fields are not lost by this override.
    SingletonComponent<HomeCanvas>::VisitFields(v);
    // Each string equals the member's name. A new panel needs a line here as well as a member in
    // the class, or the visitor will not see it.
    v.Field("homeViewCharacters", homeViewCharacters);
    v.Field("homeViewSelectCharacters", homeViewSelectCharacters);
    v.Field("homeViewMain", homeViewMain);
    v.Field("homeViewMenu", homeViewMenu);
    v.Field("homeViewManagementAccount", homeViewManagementAccount);
    v.Field("homeViewVolume", homeViewVolume);
    v.Field("homeViewDeleteCache", homeViewDeleteCache);
    v.Field("homeViewLicense", homeViewLicense);
    v.Field("homeViewPrivacyPolicy", homeViewPrivacyPolicy);
    v.Field("homeViewSupport", homeViewSupport);
    v.Field("homeViewFooter", homeViewFooter);
    v.Field("homeViewNews", homeViewNews);
    v.Field("homeViewNewsDetail", homeViewNewsDetail);
    v.Field("characterHeadPosition", characterHeadPosition);
    v.Field("characterVrmScalePosition", characterVrmScalePosition);
    v.Field("homeViewSelectScene", homeViewSelectScene);
    v.Field("homeViewHelp", homeViewHelp);
    v.Field("homeViewShop", homeViewShop);
}

}  // namespace mirova
