/*
 * Queues pointer input and turns it into handler calls on UI objects. Process takes events in
 * arrival order, and each handler raycasts to find the object under the pointer, then looks
 * upwards from it for a component that handles the event. Between a down and its up or cancel,
 * pointers_ holds that pointer's press and drag state. What outlives the press is its last
 * position, for hover queries, and a copy of a finished press, for counting repeated clicks.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGraphics.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Measured from press to press, not from release to press.
constexpr double kDoubleClickSeconds = 0.3;

// Returns references rather than raw pointers so that a caller can notice a component destroyed by
// an earlier handler.
template <class H>
std::vector<Ref<Component>> HandlersOn(GameObject* go) {
    std::vector<Ref<Component>> out;
    if (!go) return out;
    for (auto& c : go->Components())
        if (dynamic_cast<H*>(c.get()) && c->Alive() && c->IsActiveAndEnabled()) out.emplace_back(c.get());
    return out;
}

// The first object from `go` upwards with an enabled handler of kind H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (; go; go = go->Parent())
        if (!HandlersOn<H>(go).empty()) return go;
    return nullptr;
}

// Calls every handler of kind H on `go` (and only there). The list is taken
// first: a handler may destroy components or the object itself.
template <class H, class F>
bool Execute(GameObject* go, F&& call) {
    // Each handler is checked again just before its call, since the one before may have disabled
    // or destroyed it. The result says whether there were handlers at the start, not whether one
    // ran.
    auto handlers = HandlersOn<H>(go);
    for (auto& h : handlers)
        if (auto* c = h.Get(); c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
    return !handlers.empty();
}

// Delivers to the nearest object that has a handler and returns it, or null when none up to the
// root does.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, std::forward<F>(call));
    return target;
}

}  // namespace

EventSystem& EventSystem::Current() {
    UiSystem::Ensure();
    return Application::Current().GetService<EventSystem>();
}

void EventSystem::PointerDown(int id, glm::vec2 p) {
    queue_.push_back({Kind::Down, id, p, {}});
}
void EventSystem::PointerMove(int id, glm::vec2 p) {
    queue_.push_back({Kind::Move, id, p, {}});
}
void EventSystem::PointerUp(int id, glm::vec2 p) {
    queue_.push_back({Kind::Up, id, p, {}});
}
void EventSystem::PointerCancel(int id) {
    queue_.push_back({Kind::Cancel, id, {}, {}});
}
void EventSystem::Scroll(glm::vec2 p, glm::vec2 d) {
    queue_.push_back({Kind::Scroll, -1, p, d});
}

void EventSystem::Process() {
    while (!queue_.empty()) {
        // The event is copied and removed before delivery, so a handler may queue more input. Such
        // events are delivered in this same loop.
        Event e = queue_.front();
        queue_.pop_front();
        switch (e.kind) {
            case Kind::Down:
                HandleDown(e);
                break;
            case Kind::Move:
                HandleMove(e);
                break;
            case Kind::Up:
                HandleUp(e);
                break;
            case Kind::Cancel:
                HandleCancel(e.pointerId);
                break;
            case Kind::Scroll:
                HandleScroll(e);
                break;
        }
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 p) const {
    std::vector<RaycastResult> hits;
    // Counts on across canvases and includes graphics that are not hit, so depths are unique and
    // follow drawing order. If the bottom canvas has three graphics and the next two, they get 1
    // to 3 and 4 to 5, and 5 is topmost.
    int depth = 0;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        for (auto& entry : CanvasGraphics::Collect(*canvas)) {
            ++depth;
            Graphic* g = entry.graphic;
            if (!g->RaycastTarget() || !entry.group.blocksRaycasts) continue;
            if (entry.clip && !entry.clip->Contains(p)) continue;
            if (!g->Raycast(p)) continue;
            hits.push_back(
                {Ref<GameObject>(g->GetGameObject()), Ref<Graphic>(g), p, canvas->SortingOrder(), depth});
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    return hits;
}

std::optional<RaycastResult> EventSystem::Raycast(glm::vec2 p) const {
    auto hits = RaycastAll(p);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    // While pressed, the answer comes from the raycast of the latest down or move, with no new
    // one. A pointer not seen before gives false.
    if (auto it = pointers_.find(id); it != pointers_.end())
        return static_cast<bool>(it->second.pointerCurrentRaycast.gameObject);
    auto last = lastPositions_.find(id);
    return last != lastPositions_.end() && Raycast(last->second).has_value();
}

// The returned pointer is good until this pointer's up or cancel has been processed, which erases
// the entry.
const PointerEventData* EventSystem::Pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::HandleDown(const Event& e) {
    if (pointers_.count(e.pointerId))
        HandleCancel(e.pointerId);  // a down without its up: end the old one first
    lastPositions_[e.pointerId] = e.position;
    PointerEventData previous;
    if (auto it = lastPress_.find(e.pointerId); it != lastPress_.end()) previous = it->second;

    // Map references survive insertions and removals of other entries, so d stays usable while
    // handlers run.
    PointerEventData& d = pointers_[e.pointerId];
    d.pointerId = e.pointerId;
    d.position = d.pressPosition = e.position;
    d.eligibleForClick = true;
    auto hit = Raycast(e.position);
    d.pointerCurrentRaycast = d.pointerPressRaycast = hit.value_or(RaycastResult{});
    GameObject* target = hit ? hit->gameObject.Get() : nullptr;

    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles only clicks still becomes the pressed object, or the release would
    // have nothing to click.
    if (!press) press = GetEventHandler<IPointerClickHandler>(target);
    double now = Time::UnscaledTime();
    // The comparison is with the preceding press. Completed presses on one object at 1.00, 1.20
    // and 1.45 seconds count 1, 2 and 3, and a further one at 1.80 starts again at 1.
    if (press && previous.pointerPress.Get() == press && now - previous.clickTime < kDoubleClickSeconds) {
        d.clickCount = previous.clickCount + 1;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = now;
    d.pointerPress = Ref<GameObject>(press);
    d.rawPointerPress = Ref<GameObject>(target);
    // The drag target is looked up separately and may be an ancestor of the pressed object, such
    // as a scrolling area around a button.
    GameObject* drag = GetEventHandler<IDragHandler>(target);
    d.pointerDrag = Ref<GameObject>(drag);
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::HandleMove(const Event& e) {
    lastPositions_[e.pointerId] = e.position;
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;  // hovering: nothing to route
    PointerEventData& d = it->second;
    // Must come before the position is overwritten, as the delta is taken from the previous event.
    d.delta = e.position - d.position;
    d.position = e.position;
    d.pointerCurrentRaycast = Raycast(e.position).value_or(RaycastResult{});
    ProcessDrag(d);
}

// The up goes out while pointerPress is still set. Clearing it afterwards makes HandleUp skip both
// up and click for this press.
void EventSystem::CancelPress(PointerEventData& d) {
    if (GameObject* press = d.pointerPress.Get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    // Distance is measured from the press position, not from the last event. With the threshold at
    // 10, an offset of (6, 8) has length 10 and starts the drag, while (6, 7) does not.
    if (!d.dragging && (!d.useDragThreshold || glm::length(d.position - d.pressPosition) >= dragThreshold_)) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    if (!d.dragging) return;
    // Another object taking the drag ends the press: no click for it.
    if (d.pointerPress.Get() != drag) CancelPress(d);
    // Fetched again because the handlers called above may have destroyed the object or changed the
    // drag target.
    if ((drag = d.pointerDrag.Get())) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::HandleUp(const Event& e) {
    lastPositions_[e.pointerId] = e.position;
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;
    PointerEventData& d = it->second;
    d.delta = e.position - d.position;
    d.position = e.position;
    d.pointerCurrentRaycast = Raycast(e.position).value_or(RaycastResult{});
    // A release away from the last known position counts as a final drag step, so a down at (0, 0)
    // followed directly by an up at (20, 0) can still begin, move and end a drag.
    if (d.delta != glm::vec2(0)) ProcessDrag(d);

    GameObject* target = d.pointerCurrentRaycast.gameObject.Get();
    if (GameObject* press = d.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(target);
        // The click needs the nearest click handler above the release point to be the pressed
        // object. Releasing on a different child of the same button still clicks.
        if (d.pointerPress.Get() == clickHandler && d.eligibleForClick)
            Execute<IPointerClickHandler>(clickHandler,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    // Copied before the erase, which destroys the data d refers to.
    lastPress_[e.pointerId] = d;
    pointers_.erase(e.pointerId);
}

void EventSystem::HandleCancel(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerEventData& d = it->second;
    // Sends the up without a click. The press is not stored in lastPress_, so it does not add to a
    // click count.
    CancelPress(d);
    if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    pointers_.erase(id);
}

void EventSystem::HandleScroll(const Event& e) {
    // Scrolling uses throwaway data and leaves the pointer's press state and last position alone.
    PointerEventData d;
    d.pointerId = e.pointerId;
    d.position = e.position;
    d.scrollDelta = e.delta;
    auto hit = Raycast(e.position);
    d.pointerCurrentRaycast = hit.value_or(RaycastResult{});
    GameObject* target = hit ? hit->gameObject.Get() : nullptr;
    ExecuteHierarchy<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(d); });
}

}  // namespace engine
