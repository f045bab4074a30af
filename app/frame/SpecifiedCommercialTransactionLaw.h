#pragma once

#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace mirova {

// The text resource of the notice required of mail-order sellers, loaded when made (nullptr when it is
// missing or not a text).
class SpecifiedCommercialTransactionLaw {
public:
    static constexpr const char* RESOURCE = "Legal/SpecifiedCommercialTransactionLaw";
    static constexpr int CURRENT_VERSION = 1;

    SpecifiedCommercialTransactionLaw();

    int GetCurrentVersion() const { return CURRENT_VERSION; }
    engine::TextAsset* GetTextAsset() const { return textAsset.Get(); }

private:
    engine::Ref<engine::TextAsset> textAsset;
};

}  // namespace mirova
