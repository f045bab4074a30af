/*
 * Writes the currency total into a text element as plain decimal digits, skipping the write while
 * none is bound.
 */
#include "app/home/shop/MaterialWalletUI.h"

#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace mirova {

void MaterialWalletUI::SetWalletNumber(int value) {
    if (auto* text = walletText.Get()) text->SetText(std::to_string(value));
}

void MaterialWalletUI::VisitFields(engine::FieldVisitor& v) {
    v.Field("walletText", walletText);
}

}  // namespace mirova
