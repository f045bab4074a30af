#pragma once

#include <chrono>
#include <string>

#include "engine/core/Component.h"

namespace mirova {

// Development tool: when it starts, downloads one VRM file, imports it under
// its own object (meshes shown) and logs how many milliseconds that took.
// No feature uses it; it is registered in development builds only.
class TestVrmLoad : public engine::Component {
public:
    // The file to fetch. Empty: "TestVrm/test.vrm" under the asset server of
    // the current provisioning.
    std::string url;

    // Set once the model is built (or the attempt failed).
    bool IsDone() const { return done; }
    engine::GameObject* GetModel() const { return model.Get(); }
    double GetElapsedMilliseconds() const { return elapsedMilliseconds; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    std::string ResolveUrl() const;

    engine::Ref<engine::GameObject> model;
    bool done = false;
    double elapsedMilliseconds = 0;
};

}  // namespace mirova
