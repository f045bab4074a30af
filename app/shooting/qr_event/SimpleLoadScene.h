#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The way out of a scene: shows the loading overlay, waits a frame and loads `sceneName`.
class SimpleLoadScene : public engine::Component {
public:
    std::string sceneName;

    void Load();

    void VisitFields(engine::FieldVisitor& v) override { v.Field("sceneName", sceneName); }

private:
    engine::Task<> LoadAsync();
};

}  // namespace mirova
