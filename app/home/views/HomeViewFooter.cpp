/*
 * Reports the footer's single reference, the menu component, to a field visitor.
 */
#include "app/home/views/HomeViewFooter.h"

#include "app/home/views/HomeComponentHomeMenu.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void HomeViewFooter::VisitFields(engine::FieldVisitor& v) {
    v.Field("homeComponentHomeMenu", homeComponentHomeMenu);
}

}  // namespace mirova
