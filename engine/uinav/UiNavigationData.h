#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace engine {

class FieldVisitor;

// Navigation data carried by an object rather than by a scene file, for
// canvases that live across scene loads. Its field "navigation" has the
// format of a scene file's "navigation" key, with object paths relative to
// this component's object ("" or "." for the object itself). It takes part
// from its Awake until it is destroyed.
class UiNavigationData : public Component {
public:
    nlohmann::json navigation = nlohmann::json::object();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    int mapId_ = 0;
};

// Registers UiNavigationData and UiPopup.
void RegisterUiNavComponents();

}  // namespace engine
