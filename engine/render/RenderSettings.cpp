/*
 * Keeps the ambient colour as a service of the running Application. Without one, reads give the
 * same 0.2 grey default and writes are dropped.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Application.h"

namespace engine {

namespace {
struct AmbientState {
    glm::vec3 color{0.2f};
};
}  // namespace

glm::vec3 RenderSettings::AmbientLight() {
    auto* app = Application::CurrentOrNull();
    return app ? app->GetService<AmbientState>().color : glm::vec3(0.2f);
}

void RenderSettings::SetAmbientLight(const glm::vec3& color) {
    if (auto* app = Application::CurrentOrNull()) app->GetService<AmbientState>().color = color;
}

}  // namespace engine
