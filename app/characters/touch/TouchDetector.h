#pragma once

#include <memory>
#include <optional>

#include "app/characters/touch/DoubleTapGesture.h"
#include "app/characters/touch/GestureHost.h"
#include "app/characters/touch/PanGesture.h"
#include "app/characters/touch/PanGestureRecognizer.h"
#include "app/characters/touch/ScaleGesture.h"
#include "app/characters/touch/ScaleGestureRecognizer.h"
#include "app/characters/touch/TapGesture.h"
#include "app/characters/touch/TapGestureRecognizer.h"
#include "app/frame/SingletonComponent.h"
#include "engine/rx/Subject.h"

namespace mirova {

// The app's one source of touch gestures. Once its object starts it stays
// across scene loads, and the movers of every later scene find it with
// Instance(false). It runs four recognizers on the gesture host of its own
// object (added when the object has none) and forwards their updates as
// records on four streams:
//  - OnScaleUpdated: the pinch while executing;
//  - OnPanUpdated: the one-finger pan while executing;
//  - OnTapUpdated: the tap when ended;
//  - OnDoublePanUpdated: the two-finger pan when it begins and while executing.
// A stream is made on its first read; updates before that reach no one.
class TouchDetector : public SingletonComponent<TouchDetector> {
public:
    const engine::Subject<ScaleGesture>& OnScaleUpdated();
    const engine::Subject<PanGesture>& OnPanUpdated();
    const engine::Subject<TapGesture>& OnTapUpdated();
    const engine::Subject<DoubleTapGesture>& OnDoublePanUpdated();

    void Start() override;

    GestureHost* GetGestureHost() const { return gestureHost.Get(); }

private:
    std::shared_ptr<ScaleGestureRecognizer> MakeScaleGestureRecognizer();
    std::shared_ptr<PanGestureRecognizer> MakePanGestureRecognizer();
    std::shared_ptr<TapGestureRecognizer> MakeTapGestureRecognizer(
        const std::shared_ptr<PanGestureRecognizer>& pan);
    std::shared_ptr<PanGestureRecognizer> MakeDoublePanGestureRecognizer();
    void ScaleUpdated(GestureRecognizer& gestureRecognizer);
    void PanUpdated(GestureRecognizer& gestureRecognizer);
    void TapUpdated(GestureRecognizer& gestureRecognizer);
    void DoublePanUpdated(GestureRecognizer& gestureRecognizer);

    engine::Ref<GestureHost> gestureHost;
    std::shared_ptr<ScaleGestureRecognizer> scaleGesture;
    std::optional<engine::Subject<ScaleGesture>> scaleUpdatedSubject;
    std::shared_ptr<PanGestureRecognizer> panGesture;
    std::optional<engine::Subject<PanGesture>> panUpdatedSubject;
    std::shared_ptr<TapGestureRecognizer> tapGesture;
    std::optional<engine::Subject<TapGesture>> tapUpdatedSubject;
    std::shared_ptr<PanGestureRecognizer> doublePanGesture;
    std::optional<engine::Subject<DoubleTapGesture>> doublePanUpdatedSubject;
};

}  // namespace mirova
