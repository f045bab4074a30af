#pragma once

#include "app/frame/IAutoMessage.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace mirova {

// A popup label that shows an automatic message's text.
class AutoMessagePopup : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    void SetAutoMessage(const IAutoMessage& autoMessage);
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
