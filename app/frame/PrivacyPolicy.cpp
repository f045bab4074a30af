/*
 * Loads the text resource once, in the constructor's initialiser list.
 */
#include "app/frame/PrivacyPolicy.h"

#include "app/frame/LegalTextResource.h"

namespace mirova {

PrivacyPolicy::PrivacyPolicy() : textAsset(LegalTextResource::Load(RESOURCE)) {}

}  // namespace mirova
