/*
 * Moves a drawer by easing its anchored y from wherever it stands to a target, one step per
 * Update. Navigation events subscribed in Awake, or direct calls, choose the target, and MoveTo
 * records the start, the target and the elapsed time. Update and OnDisable act only while moving_
 * is set, so code that places the panel directly has to clear that flag.
 */
#include "app/home/HomeMenuMover.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/uinav/UiNavigator.h"

namespace mirova {

// At t = 0.5, OutQuart has u = 0.5 and returns 1 - 0.0625 = 0.9375, so the drawer covers nearly
// the whole distance in the first half.
float HomeMenuMover::Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::OutQuart: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
    }
    return t;
}

engine::RectTransform* HomeMenuMover::MyRectTransform() {
    if (!myRectTransform)
        myRectTransform =
            engine::Ref<engine::RectTransform>(GetGameObject()->GetComponent<engine::RectTransform>());
    return myRectTransform.Get();
}

float HomeMenuMover::HiddenY() const {
    auto* drawer = drawerMenuTransform.Get();
    if (!drawer) {
        engine::Log::Warning("HomeMenuMover on \"{}\" has no drawerMenuTransform; it slides by 0",
                             GetGameObject()->HierarchyPath());
        return 0.0f;
    }
    return -drawer->Size().y;
}

void HomeMenuMover::SetY(float y) {
    auto* rect = MyRectTransform();
    if (!rect) return;
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

void HomeMenuMover::SetDefaultPosition() {
    // Drops a slide under way; otherwise the next Update would overwrite the position set here.
    moving_ = false;
    SetY(HiddenY());
}

void HomeMenuMover::MoveInDrawerMenu() {
    MoveTo(0.0f);
}

void HomeMenuMover::MoveOutDrawerMenu() {
    MoveTo(HiddenY());
}

void HomeMenuMover::MoveTo(float y) {
    auto* rect = MyRectTransform();
    if (!rect) return;
    // Starting from the present y lets a slide reversed midway turn round without a jump.
    fromY_ = rect->AnchoredPosition().y;
    toY_ = y;
    elapsed_ = 0.0f;
    moving_ = true;
    // An inactive panel gets no updates: it is placed at once.
    if (!IsActiveAndEnabled()) {
        moving_ = false;
        SetY(toY_);
    }
}

void HomeMenuMover::Update() {
    if (!moving_) return;
    elapsed_ += engine::Time::DeltaTime();
    // Capped at 1, so a long last frame ends at the target and not beyond it.
    const float t = std::min(1.0f, elapsed_ / MOVE_DURATION);
    SetY(fromY_ + (toY_ - fromY_) * Evaluate(MOVE_EASE, t));
    if (t >= 1.0f) moving_ = false;
}

void HomeMenuMover::OnDisable() {
    if (!moving_) return;
    moving_ = false;
    SetY(toY_);
}

void HomeMenuMover::Awake() {
    if (moveInEvents.empty() && moveOutEvents.empty()) return;
    engine::Ref<HomeMenuMover> self(this);
    engine::UiNavigator::Current()
        .OnEventSent()
        .Subscribe([self](const std::string& event) {
            auto* mover = self.Get();
            if (!mover) return;
            auto named = [&event](const std::vector<std::string>& names) {
                return std::find(names.begin(), names.end(), event) != names.end();
            };
            // A name present in both lists slides the drawer in, since this test comes first.
            if (named(mover->moveInEvents)) {
                mover->MoveInDrawerMenu();
            } else if (named(mover->moveOutEvents)) {
                mover->MoveOutDrawerMenu();
            }
        })
        .AddTo(this);
}

void HomeMenuMover::VisitFields(engine::FieldVisitor& v) {
    v.Field("drawerMenuTransform", drawerMenuTransform);
    v.Field("moveInEvents", moveInEvents);
    v.Field("moveOutEvents", moveOutEvents);
}

}  // namespace mirova
