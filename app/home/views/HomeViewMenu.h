/*
 * Turns presses on the menu's buttons into streams that outside code can subscribe to. A caller
 * reads a stream through its accessor, and the matching push method, bound to a button in Awake,
 * emits on it. The streams are created on first read, so a subscriber has to fetch its stream
 * before the press it wants to see. Button visibility is set apart from the streams, through the
 * two setters.
 */
#pragma once

#include "app/home/views/LazySubject.h"
#include "app/ui/ViewWithCloseButton.h"

namespace engine {
class Button;
}

namespace mirova {

// The menu panel: settings, legal texts, help and the account entries. Each
// button publishes true per press on its own stream.
class HomeViewMenu : public ViewWithCloseButton {
public:
    // These references are handed to VisitFields by name and read again in Awake, so they need to
    // be filled before Awake runs for the clicks to be bound.
    engine::Ref<engine::Button> managementAccountButton;
    engine::Ref<engine::Button> settingButton;
    engine::Ref<engine::Button> licenseButton;
    engine::Ref<engine::Button> privacyPolicyButton;
    engine::Ref<engine::Button> helpButton;
    engine::Ref<engine::Button> termOfUseButton;
    engine::Ref<engine::Button> accountInfoButton;
    engine::Ref<engine::Button> accountConnectButton;
    engine::Ref<engine::Button> accountDisconnectButton;
    engine::Ref<engine::Button> deleteAccountButton;

    // The accessor is not const because the first call creates the subject. Later calls return
    // that same subject, so several readers share one stream.
    const engine::Subject<bool>& OnManagementAccountChanged() { return pushManagementAccountSubject.Get(); }
    const engine::Subject<bool>& OnVolumeChanged() { return pushVolumeSubject.Get(); }
    const engine::Subject<bool>& OnLisenseChanged() { return pushLisenseSubject.Get(); }
    const engine::Subject<bool>& OnPrivacyPolicyChanged() { return pushPrivacyPolicySubject.Get(); }
    const engine::Subject<bool>& OnHelpChanged() { return pushHelpSubject.Get(); }
    const engine::Subject<bool>& OnTermOfUseChanged() { return pushTermOfUseSubject.Get(); }
    const engine::Subject<bool>& OnAccountChanged() { return pushAccountSubject.Get(); }
    const engine::Subject<bool>& OnVellAccountConnect() { return vellAccountConnectSubject.Get(); }
    const engine::Subject<bool>& OnVellAccountDisconnect() { return vellAccountDisconnectSubject.Get(); }
    const engine::Subject<bool>& OnAccountDelete() { return accountDeleteSubject.Get(); }

    // The value true carries no state; the emission itself is the message. A second press emits
    // true again.
    void PushManagementAccount() { pushManagementAccountSubject.Emit(true); }
    void PushVolumeSetting() { pushVolumeSubject.Emit(true); }
    // Feeds OnLisenseChanged; the button and this method use another spelling than the stream, so
    // a text search needs both.
    void PushLicense() { pushLisenseSubject.Emit(true); }
    void PushPrivacyPolicy() { pushPrivacyPolicySubject.Emit(true); }
    void PushHelp() { pushHelpSubject.Emit(true); }
    void PushTermOfUse() { pushTermOfUseSubject.Emit(true); }
    void PushAccount() { pushAccountSubject.Emit(true); }
    void VellAccountConnect() { vellAccountConnectSubject.Emit(true); }
    void VellAccountDisconnect() { vellAccountDisconnectSubject.Emit(true); }
    // Despite its prefix this is a push method, not a stream accessor like the On methods above.
    // It only announces the press; subscribers of OnAccountDelete carry on from there.
    void OnDeleteAccont() { accountDeleteSubject.Emit(true); }

    // The account id and account deletion buttons, together.
    void VisibleAccountButtonGroup(bool visible);
    // Connect shows exactly when not connected, disconnect exactly when connected.
    void SetVellAccountConnectButton(bool isConnect);

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    LazySubject<bool> pushManagementAccountSubject;
    LazySubject<bool> pushVolumeSubject;
    LazySubject<bool> pushLisenseSubject;
    LazySubject<bool> pushPrivacyPolicySubject;
    LazySubject<bool> pushHelpSubject;
    LazySubject<bool> pushTermOfUseSubject;
    LazySubject<bool> pushAccountSubject;
    LazySubject<bool> vellAccountConnectSubject;
    LazySubject<bool> vellAccountDisconnectSubject;
    LazySubject<bool> accountDeleteSubject;
};

}  // namespace mirova
