/*
 * Lists the authored layout sizes, the ignore flag and the priority under fixed field names, so a
 * FieldVisitor can carry them in or out.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void LayoutElement::VisitFields(FieldVisitor& v) {
    v.Field("ignoreLayout", ignoreLayout_);
    v.Field("minWidth", minWidth_);
    v.Field("minHeight", minHeight_);
    v.Field("preferredWidth", preferredWidth_);
    v.Field("preferredHeight", preferredHeight_);
    v.Field("flexibleWidth", flexibleWidth_);
    v.Field("flexibleHeight", flexibleHeight_);
    v.Field("layoutPriority", layoutPriority_);
}

}  // namespace engine
