/*
 * Builder calls add events to the last entry of steps_, while each poll takes the first entry
 * away, so a script can be extended while it is playing. NextFrame opens a new last entry; one
 * without events still uses up a poll and gives a frame in which nothing is reported.
 */
#include "engine/input/ScriptedTouchSource.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"

namespace engine {

ScriptedTouchSource::ScriptedTouchSource() {
    if (Application::CurrentOrNull()) {
        InputSystem::Current().AddSource(this);
        // Stays false when no Application is running; the script then plays only if something else
        // polls it.
        registered_ = true;
    }
}

ScriptedTouchSource::~ScriptedTouchSource() {
    if (registered_) {
        if (auto* app = Application::CurrentOrNull()) {
            if (auto* input = app->FindService<InputSystem>()) input->RemoveSource(this);
        }
    }
}

std::vector<PointerEvent>& ScriptedTouchSource::Current() {
    // Covers both a new script and one that has played out; the new step is handed out by the next
    // poll.
    if (steps_.empty()) steps_.emplace_back();
    return steps_.back();
}

ScriptedTouchSource& ScriptedTouchSource::Down(int id, glm::vec2 position) {
    Current().push_back({id, PointerEvent::Kind::Down, position});
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Move(int id, glm::vec2 position) {
    Current().push_back({id, PointerEvent::Kind::Move, position});
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Up(int id, glm::vec2 position) {
    Current().push_back({id, PointerEvent::Kind::Up, position});
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Cancel(int id) {
    Current().push_back({id, PointerEvent::Kind::Cancel, {}});
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::NextFrame(int frames) {
    // Makes sure the step being closed exists. On an empty script NextFrame() therefore leaves two
    // steps, and what follows plays one frame late. A count of zero or less adds no step.
    Current();
    for (int i = 0; i < frames; ++i) steps_.emplace_back();
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Tap(int id, glm::vec2 position) {
    Down(id, position).NextFrame();
    // The last NextFrame leaves an empty step open, so calls chained after a tap play in the frame
    // after the Up. Finished() treats that lone empty step as done.
    return Up(id, position).NextFrame();
}

ScriptedTouchSource& ScriptedTouchSource::Drag(int id, glm::vec2 from, glm::vec2 to, int frames) {
    // With zero or less the loop would not run and the finger would lift at `to` without a Move.
    frames = std::max(frames, 1);
    Down(id, from).NextFrame();
    for (int i = 1; i <= frames; ++i) {
        // Each position is computed from `from`, so rounding does not add up. From 0 to 30 in 3
        // frames gives 10, 20 and 30, five steps in all with the Down and the Up.
        Move(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames))).NextFrame();
    }
    return Up(id, to).NextFrame();
}

ScriptedTouchSource& ScriptedTouchSource::Pinch(int id, glm::vec2 center, float startDistance,
                                                float endDistance, int frames) {
    frames = std::max(frames, 1);
    auto place = [&](float d, int finger) { return center + glm::vec2(finger == 0 ? -d / 2 : d / 2, 0.0f); };
    Down(id, place(startDistance, 0)).Down(id + 1, place(startDistance, 1)).NextFrame();
    float d = startDistance;
    for (int i = 1; i <= frames; ++i) {
        // From 20 to 60 in 2 frames gives 40, then 60. The last value is kept after the loop so
        // the fingers lift where they stopped.
        d = startDistance +
            (endDistance - startDistance) * (static_cast<float>(i) / static_cast<float>(frames));
        Move(id, place(d, 0)).Move(id + 1, place(d, 1)).NextFrame();
    }
    return Up(id, place(d, 0)).Up(id + 1, place(d, 1)).NextFrame();
}

void ScriptedTouchSource::Poll(std::vector<PointerEvent>& out) {
    if (steps_.empty()) return;
    auto& step = steps_.front();
    // The events are copied before pop_front, which destroys the step that `step` refers to.
    out.insert(out.end(), step.begin(), step.end());
    steps_.pop_front();
}

}  // namespace engine
