/*
 * Loads the notice text once, in the constructor, and holds a reference to it.
 */
#include "app/frame/SpecifiedCommercialTransactionLaw.h"

#include "app/frame/LegalTextResource.h"

namespace mirova {

SpecifiedCommercialTransactionLaw::SpecifiedCommercialTransactionLaw()
    : textAsset(LegalTextResource::Load(RESOURCE)) {}

}  // namespace mirova
