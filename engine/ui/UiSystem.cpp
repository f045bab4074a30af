/*
 * Registers two frame hooks: one lays out the canvases and routes queued pointer events, the other
 * lays them out again ahead of drawing.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

UiSystem::UiSystem() {
    Application& app = Application::Current();
    app.AddHook(Phase::Input, kInputOrder, [&app] {
        auto& events = app.GetService<EventSystem>();
        // With nothing queued, the layout pass is skipped too.
        if (!events.HasPendingEvents()) return;
        Canvas::ForceUpdateCanvases();  // hit what is on screen now, changes since drawing included
        events.Process();
    });
    app.AddHook(Phase::Render, kLayoutOrder, [] { Canvas::ForceUpdateCanvases(); });
}

void UiSystem::Ensure() {
    Application::Current().GetService<UiSystem>();
}

}  // namespace engine
