#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;

// What the pointer hit: the topmost raycast target under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    glm::vec2 screenPosition{0};
    int sortingOrder = 0;  // of the root canvas
    int depth = 0;         // drawing order within all canvases (higher is on top)
};

// One pointer (a finger, the mouse) as the UI follows it from press to
// release. Positions are screen pixels, y up.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0};       // where it is now
    glm::vec2 delta{0};          // moved since the last event
    glm::vec2 pressPosition{0};  // where it went down
    double clickTime = 0;        // unscaled time of the last press
    int clickCount = 0;          // presses in quick succession at the same object
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;     // a drag handler may clear this in OnInitializePotentialDrag
    Ref<GameObject> pointerPress;     // the object that took the press (its press or click handler)
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerDrag;      // the object that takes drags
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Set by a handler to stop the event from going further (not used for bubbling).
    bool used = false;
    glm::vec2 scrollDelta{0};  // for scroll events: wheel steps, y up
};

}  // namespace engine
