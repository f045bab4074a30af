/*
 * Each update turns queued and polled pointer events into the list of touches for one frame.
 * Contacts that ended in the last update are dropped, the others record where they stood, the
 * events are applied in order, and then phases and deltas are worked out from the net movement. An
 * event that would change a contact's phase a second time goes back to queued_ and is read first
 * in the next update. Contacts live in a map keyed by id, so touches_ comes out sorted by finger
 * id.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine {

const char* ToString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

InputSystem::InputSystem() {
    if (auto* app = Application::CurrentOrNull()) {
        // The hook captures `this`, so the destructor has to remove it. Without an Application
        // hook_ stays 0 and Update runs only when called directly.
        hook_ = app->AddHook(Phase::Input, kHookOrder, [this] { Update(Time::UnscaledDeltaTime()); });
    }
}

InputSystem::~InputSystem() {
    if (hook_ != 0) {
        if (auto* app = Application::CurrentOrNull()) app->RemoveHook(hook_);
    }
}

InputSystem& InputSystem::Current() {
    return Application::Current().GetService<InputSystem>();
}

void InputSystem::AddSource(TouchSource* source) {
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void InputSystem::RemoveSource(TouchSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void InputSystem::Clear() {
    contacts_.clear();
    touches_.clear();
    queued_.clear();
}

void InputSystem::Update(float deltaTime) {
    // Contacts that reported Ended or Canceled last frame are gone now.
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        it = it->second.ended ? contacts_.erase(it) : std::next(it);
    }
    // The baseline for this frame's deltas, so it has to be taken before any event moves a
    // contact.
    for (auto& [id, c] : contacts_) c.framePosition = c.touch.position;

    // Deferred and pushed events go ahead of the freshly polled ones, which keeps each contact's
    // events in order. Emptying queued_ first lets the loop below fill it again for the next
    // frame.
    std::vector<PointerEvent> events = std::move(queued_);
    queued_.clear();
    for (auto* s : sources_) s->Poll(events);

    std::set<int> began;     // went down this frame
    std::set<int> deferred;  // changed phase already: the rest waits for the next frame
    for (const auto& e : events) {
        // Once one event of a contact is held back, its later ones must wait too or they would
        // overtake it. Down, Up, Down in one poll gives Began, then Ended, then Began again over
        // three frames.
        if (deferred.count(e.id)) {
            queued_.push_back(e);
            continue;
        }
        auto it = contacts_.find(e.id);
        bool live = it != contacts_.end() && !it->second.ended;
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                if (live) {
                    it->second.touch.position = e.position;  // a repeated down moves the finger
                    break;
                }
                if (it != contacts_.end()) {  // ended this frame: down again next frame
                    deferred.insert(e.id);
                    queued_.push_back(e);
                    break;
                }
                {
                    Contact c;
                    c.touch.fingerId = e.id;
                    c.touch.phase = TouchPhase::Began;
                    c.touch.position = c.touch.startPosition = e.position;
                    c.framePosition = e.position;
                    contacts_.emplace(e.id, c);
                    began.insert(e.id);
                }
                break;
            case PointerEvent::Kind::Move:
                if (live) it->second.touch.position = e.position;
                break;
            case PointerEvent::Kind::Up:
            case PointerEvent::Kind::Cancel:
                if (!live) break;
                if (began.count(e.id)) {  // keep Began visible for one frame
                    deferred.insert(e.id);
                    queued_.push_back(e);
                    break;
                }
                // A cancel keeps the last known position, because the sources send it with a
                // default one.
                if (e.kind == PointerEvent::Kind::Up) it->second.touch.position = e.position;
                it->second.touch.phase =
                    e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                it->second.ended = true;
                deferred.insert(e.id);
                break;
        }
    }

    touches_.clear();
    for (auto& [id, c] : contacts_) {
        Touch& t = c.touch;
        if (began.count(id)) {
            t.phase = TouchPhase::Began;
            // The delta is zero even if a move followed the down in this frame: down at 5 and
            // moved to 6 reports position 6, and the next frame measures from 6.
            t.deltaPosition = glm::vec2(0.0f);
        } else {
            // Compares only the start and end of the frame, so a finger that moves away and back
            // within it is Stationary. Ended and Canceled were set by the event and must not be
            // overwritten.
            if (!c.ended)
                t.phase = t.position != c.framePosition ? TouchPhase::Moved : TouchPhase::Stationary;
            t.deltaPosition = t.position - c.framePosition;
        }
        t.deltaTime = deltaTime;
        touches_.push_back(t);
    }
}

}  // namespace engine
