/*
 * Merges the presses of the five tabs into one stream of menu types and sets the tabs' looks as a
 * group. Start subscribes to the tabs, and each subscription carries the type its tab stands for.
 * The looks change through the SwitchTo methods, which the press handler does not call.
 */
#include "app/shooting/CameraViewDrawerTabs.h"

#include "engine/core/FieldVisitor.h"

namespace mirova {

const engine::Subject<CameraDrawerMenuType>& CameraViewDrawerTabs::OnDrawerTabButtonChanged() {
    // Made once, on the first read. A second emplace would replace the subject and lose its
    // subscribers.
    if (!pushDrawerTabButtonSubject) pushDrawerTabButtonSubject.emplace();
    return *pushDrawerTabButtonSubject;
}

// If the wanted tab is unset, `selected` is null and the tabs that exist all become unselected. A
// tab marked unselectable ignores both calls and keeps its look.
void CameraViewDrawerTabs::SwitchTo(CameraViewDrawerTab* selected) {
    for (auto* tab : {faceTab.Get(), poseTab.Get(), motionTab.Get(), specialTab.Get(), backGroundTab.Get()}) {
        if (!tab) continue;
        if (tab == selected) {
            tab->ToSelected();
        } else {
            tab->ToUnSelected();
        }
    }
}

void CameraViewDrawerTabs::ToBackGroundTabCanNotSelect() {
    if (auto* tab = backGroundTab.Get()) tab->ToCanNotSelect();
}

void CameraViewDrawerTabs::Subscribe(CameraViewDrawerTab* tab, ECameraDrawerMenuType type) {
    if (!tab) return;
    engine::Ref<CameraViewDrawerTabs> self(this);
    // Reading the tab's stream here also creates it, so the tab publishes its presses from now on.
    // AddTo ties the subscription to this component.
    tab->OnButtonChanged()
        .Subscribe([self, type](const bool&) {
            auto* tabs = self.Get();
            // Until someone has read OnDrawerTabButtonChanged there is no subject, and the press
            // is dropped rather than stored.
            if (tabs && tabs->pushDrawerTabButtonSubject)
                tabs->pushDrawerTabButtonSubject->OnNext(CameraDrawerMenuType(type));
        })
        .AddTo(this);
}

void CameraViewDrawerTabs::Start() {
    Subscribe(faceTab.Get(), ECameraDrawerMenuType::Facial);
    Subscribe(poseTab.Get(), ECameraDrawerMenuType::Pose);
    Subscribe(motionTab.Get(), ECameraDrawerMenuType::Motion);
    Subscribe(specialTab.Get(), ECameraDrawerMenuType::Special);
    Subscribe(backGroundTab.Get(), ECameraDrawerMenuType::BackGround);
}

void CameraViewDrawerTabs::VisitFields(engine::FieldVisitor& v) {
    v.Field("faceTab", faceTab);
    v.Field("poseTab", poseTab);
    v.Field("motionTab", motionTab);
    v.Field("specialTab", specialTab);
    v.Field("backGroundTab", backGroundTab);
}

}  // namespace mirova
