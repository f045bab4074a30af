/*
 * Connects the menu's buttons to the push methods declared in the header, so a click travels from
 * button to push method to stream. What a press leads to is left to the stream's subscribers. The
 * two setters only switch game objects on or off and publish nothing.
 */
#include "app/home/views/HomeViewMenu.h"

#include "app/home/views/BindClick.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace mirova {

namespace {
// A reference that yields null is skipped, so the setters also work on a panel that lacks some of
// these buttons. The button's whole game object is switched, not just the button component.
void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (auto* b = button.Get()) b->GetGameObject()->SetActive(shown);
}
}  // namespace

void HomeViewMenu::VisibleAccountButtonGroup(bool visible) {
    SetShown(accountInfoButton, visible);
    SetShown(deleteAccountButton, visible);
}

void HomeViewMenu::SetVellAccountConnectButton(bool isConnect) {
    SetShown(accountConnectButton, !isConnect);
    SetShown(accountDisconnectButton, isConnect);
}

void HomeViewMenu::Awake() {
    BindClick(managementAccountButton, this, &HomeViewMenu::PushManagementAccount);
    // This press comes out on OnVolumeChanged, as the stream is named differently from the button.
    BindClick(settingButton, this, &HomeViewMenu::PushVolumeSetting);
    BindClick(licenseButton, this, &HomeViewMenu::PushLicense);
    BindClick(privacyPolicyButton, this, &HomeViewMenu::PushPrivacyPolicy);
    BindClick(helpButton, this, &HomeViewMenu::PushHelp);
    BindClick(termOfUseButton, this, &HomeViewMenu::PushTermOfUse);
    BindClick(accountInfoButton, this, &HomeViewMenu::PushAccount);
    BindClick(accountConnectButton, this, &HomeViewMenu::VellAccountConnect);
    BindClick(accountDisconnectButton, this, &HomeViewMenu::VellAccountDisconnect);
    BindClick(deleteAccountButton, this, &HomeViewMenu::OnDeleteAccont);
}

void HomeViewMenu::VisitFields(engine::FieldVisitor& v) {
    // Without this call the visitor would miss whatever fields the base class visits.
    ViewWithCloseButton::VisitFields(v);
    // The string is separate from the member, so renaming the member alone leaves the visited name
    // as it was.
    v.Field("managementAccountButton", managementAccountButton);
    v.Field("settingButton", settingButton);
    v.Field("licenseButton", licenseButton);
    v.Field("privacyPolicyButton", privacyPolicyButton);
    v.Field("helpButton", helpButton);
    v.Field("termOfUseButton", termOfUseButton);
    v.Field("accountInfoButton", accountInfoButton);
    v.Field("accountConnectButton", accountConnectButton);
    v.Field("accountDisconnectButton", accountDisconnectButton);
    v.Field("deleteAccountButton", deleteAccountButton);
}

}  // namespace mirova
