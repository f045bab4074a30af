#pragma once

#include "app/frame/title/PlayerInformationView.h"
#include "app/frame/title/PushStream.h"
#include "app/frame/title/TitleLogoAnimator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace mirova {

// The title screen: the version label, the logo, and the start (a tap anywhere on the screen),
// support and takeover buttons, published as streams.
class TitleMainViewBehaviour : public engine::Component {
public:
    engine::Ref<PlayerInformationView> playerInformationView;
    engine::Ref<TitleLogoAnimator> titleLogoAnimator;
    // The layout's buttons, bound to the push operations below.
    engine::Ref<engine::Button> loginButton;
    engine::Ref<engine::Button> supportButton;
    engine::Ref<engine::Button> takeoverButton;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

    PlayerInformationView* GetPlayerInformationView() const { return playerInformationView.Get(); }
    TitleLogoAnimator* GetTitleLogoAnimator() const { return titleLogoAnimator.Get(); }

    const engine::Subject<bool>& OnLoginButtonChanged() { return pushLoginButtonSubject.Get(); }
    const engine::Subject<bool>& OnSupportButtonChanged() { return pushSupportButtonSubject.Get(); }
    const engine::Subject<bool>& OnTakeoverButtonChanged() { return pushTakeoverButtonSubject.Get(); }
    void PushLoginButton() { pushLoginButtonSubject.Push(); }
    void PushSupportButton() { pushSupportButtonSubject.Push(); }
    void PushTakeoverButton() { pushTakeoverButtonSubject.Push(); }

private:
    PushStream pushLoginButtonSubject;
    PushStream pushSupportButtonSubject;
    PushStream pushTakeoverButtonSubject;
};

}  // namespace mirova
