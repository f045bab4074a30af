/*
 * Links the engine's input phase to a list of recognizers. While the component is enabled, a hook
 * hands each frame's touches to the recognizers, which in turn ask CanBegin before they start.
 */
#include "app/characters/touch/GestureHost.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace mirova {

void GestureHost::AddGesture(std::shared_ptr<GestureRecognizer> gesture) {
    // A recognizer added twice would be fed twice a frame, so null and duplicates are ignored.
    if (!gesture || std::find(gestures_.begin(), gestures_.end(), gesture) != gestures_.end()) return;
    gestures_.push_back(std::move(gesture));
}

void GestureHost::RemoveGesture(const GestureRecognizer* gesture) {
    std::erase_if(gestures_, [&](const std::shared_ptr<GestureRecognizer>& g) { return g.get() == gesture; });
}

bool GestureHost::CanBegin(const GestureRecognizer& gesture) const {
    for (const auto& other : gestures_)
        if (other.get() != &gesture && other->IsRunning() && !gesture.CanRunWith(*other)) return false;
    return true;
}

// The copy also keeps a removed recognizer alive until the loop ends. The second lookup skips one
// that an earlier callback removed; one added meanwhile waits for the next frame.
void GestureHost::ProcessFrame(const std::vector<engine::Touch>& touches) {
    // A callback may add or remove recognizers: work from a copy.
    auto snapshot = gestures_;
    for (const auto& g : snapshot)
        if (std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end()) g->Process(touches, *this);
}

void GestureHost::OnEnable() {
    // Zero means no hook is held, which prevents a second one.
    if (auto* app = engine::Application::CurrentOrNull(); app && hook_ == 0)
        hook_ = app->AddHook(engine::Phase::Input, kHookOrder,
                             [this] { ProcessFrame(engine::Input::Touches()); });
}

void GestureHost::OnDisable() {
    if (hook_ != 0) {
        if (auto* app = engine::Application::CurrentOrNull()) app->RemoveHook(hook_);
        hook_ = 0;
    }
    // Touches that go on while the host is off must not finish a gesture later.
    for (const auto& g : gestures_) g->Reset();
}

}  // namespace mirova
