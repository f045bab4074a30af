#pragma once

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/PointerEventData.h"

namespace engine {

// Routes touches and the mouse to the UI. Input arrives as pointer events
// (down, move, up, cancel, with a pointer id and a screen position in
// pixels, y up) and is queued; in the frame's input phase each event is
// raycast against the canvases (topmost root canvas first, then the later
// in the hierarchy) and delivered: press, release, click, and drag begin /
// drag / drag end once the pointer has moved past the drag threshold.
// Graphics under a CanvasGroup that does not block raycasts are not hit; a
// graphic that is hit hides everything below it, whether or not something
// on it handles the event. One per Application.
class EventSystem {
public:
    static EventSystem& Current();

    void PointerDown(int pointerId, glm::vec2 position);
    void PointerMove(int pointerId, glm::vec2 position);
    void PointerUp(int pointerId, glm::vec2 position);
    // The touch was taken away (by the system): release without a click.
    void PointerCancel(int pointerId);
    // Wheel steps over a point (y up).
    void Scroll(glm::vec2 position, glm::vec2 delta);

    // Delivers what is queued (the input phase calls this).
    void Process();
    bool HasPendingEvents() const { return !queue_.empty(); }

    // Every raycast target under a point, topmost first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;
    std::optional<RaycastResult> Raycast(glm::vec2 screenPoint) const;
    // True while the pointer is down over a UI object (or, when it is not
    // down, when its last position is over one).
    bool IsPointerOverGameObject(int pointerId) const;
    const PointerEventData* Pointer(int pointerId) const;

    // Movement (in pixels) before a press becomes a drag.
    float PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float px) { dragThreshold_ = px < 0 ? 0 : px; }

private:
    enum class Kind { Down, Move, Up, Cancel, Scroll };
    struct Event {
        Kind kind;
        int pointerId;
        glm::vec2 position;
        glm::vec2 delta;
    };
    void HandleDown(const Event& e);
    void HandleMove(const Event& e);
    void HandleUp(const Event& e);
    void HandleCancel(int pointerId);
    void HandleScroll(const Event& e);
    void ProcessDrag(PointerEventData& data);
    void CancelPress(PointerEventData& data);

    std::deque<Event> queue_;
    std::map<int, PointerEventData> pointers_;
    std::map<int, glm::vec2> lastPositions_;
    std::map<int, PointerEventData> lastPress_;  // for counting quick repeated presses
    float dragThreshold_ = 10;
};

}  // namespace engine
