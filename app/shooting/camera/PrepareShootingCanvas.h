#pragma once

#include <memory>

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

class ICameraCanvas;
class ICameraUiNavigator;

// The canvas preparation of a shooting scene: the drawer panel to its hidden position, the scene's
// canvas and a new navigator into the hub, the drawer opened on the facial list (the stored drawer
// tab is left as it is), then the scene's own step and the next state.
class PrepareShootingCanvas : public SingleStateBehaviour {
public:
    void OnStateBegin() override;

protected:
    virtual ICameraCanvas* SceneCanvas() const = 0;
    virtual std::shared_ptr<ICameraUiNavigator> MakeNavigator() const = 0;
    virtual void SceneStep(ICameraCanvas& canvas) = 0;
};

// The camera scene's: the drawer follows the displayed character from the start.
class PrepareCameraCanvas : public PrepareShootingCanvas {
protected:
    ICameraCanvas* SceneCanvas() const override;
    std::shared_ptr<ICameraUiNavigator> MakeNavigator() const override;
    void SceneStep(ICameraCanvas& canvas) override;
};

// The AR scene's: the background tab cannot be selected; the drawer follows the character from the
// first tab preparation on.
class PrepareARCanvas : public PrepareShootingCanvas {
protected:
    ICameraCanvas* SceneCanvas() const override;
    std::shared_ptr<ICameraUiNavigator> MakeNavigator() const override;
    void SceneStep(ICameraCanvas& canvas) override;
};

}  // namespace mirova
