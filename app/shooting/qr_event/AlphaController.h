#pragma once

#include "engine/rx/Subject.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace mirova {

// Fades the QR-event scene's mask: publishes one alpha value a frame from `from` to `to`.
class AlphaController {
public:
    const engine::Subject<float>& OnUpdateAlpha() const { return _onUpdateAlpha; }

    engine::Task<> FadeIn(float endTime, engine::CancellationToken token = {}) {
        return Update(0.0f, 1.0f, endTime, token);
    }
    engine::Task<> FadeOut(float endTime, engine::CancellationToken token = {}) {
        return Update(1.0f, 0.0f, endTime, token);
    }
    engine::Task<> Update(float from, float to, float endTime, engine::CancellationToken token = {});
    void Dispose() { _onUpdateAlpha.OnCompleted(); }

private:
    engine::Subject<float> _onUpdateAlpha;
};

}  // namespace mirova
