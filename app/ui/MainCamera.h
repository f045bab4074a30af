#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace mirova {

// The scene's main camera, kept across scene loads and registered in
// CommonDataProvider when it starts.
class MainCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;

    engine::Camera* GetCamera() const { return camera.Get(); }

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
