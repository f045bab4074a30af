#pragma once

#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/TouchSource.h"

namespace engine {

// Touches played from a script, frame by frame, for tests and the headless
// walk of the app. Each call appends steps; every poll (one per frame) hands
// out the events of the next step. Registers itself with the running
// Application's InputSystem and removes itself when destroyed.
class ScriptedTouchSource : public TouchSource {
public:
    ScriptedTouchSource();
    ~ScriptedTouchSource() override;
    ScriptedTouchSource(const ScriptedTouchSource&) = delete;
    ScriptedTouchSource& operator=(const ScriptedTouchSource&) = delete;

    // Events in the next step that has not been played yet.
    ScriptedTouchSource& Down(int id, glm::vec2 position);
    ScriptedTouchSource& Move(int id, glm::vec2 position);
    ScriptedTouchSource& Up(int id, glm::vec2 position);
    ScriptedTouchSource& Cancel(int id);
    // Ends the current step: what follows plays one frame later.
    ScriptedTouchSource& NextFrame(int frames = 1);

    // Down in one frame, Up in the next.
    ScriptedTouchSource& Tap(int id, glm::vec2 position);
    // Down at `from`, `frames` moves in equal steps to `to` (one a frame), Up
    // in the frame after the last move.
    ScriptedTouchSource& Drag(int id, glm::vec2 from, glm::vec2 to, int frames);
    // Two fingers about `center`, their distance going from `startDistance`
    // to `endDistance` over `frames` frames (a pinch with ids id and id + 1).
    ScriptedTouchSource& Pinch(int id, glm::vec2 center, float startDistance, float endDistance, int frames);

    bool Finished() const { return steps_.empty() || (steps_.size() == 1 && steps_.front().empty()); }
    void Poll(std::vector<PointerEvent>& out) override;

private:
    std::vector<PointerEvent>& Current();
    std::deque<std::vector<PointerEvent>> steps_;
    bool registered_ = false;
};

}  // namespace engine
