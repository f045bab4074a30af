#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace mirova {

class HomeComponentHomeMenu;

// The home footer; it holds the footer menu.
class HomeViewFooter : public engine::Component {
public:
    engine::Ref<HomeComponentHomeMenu> homeComponentHomeMenu;

    HomeComponentHomeMenu* GetHomeComponentHomeMenu() const { return homeComponentHomeMenu.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
