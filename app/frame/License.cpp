/*
 * Loads the text once, at construction, and keeps the handle.
 */
#include "app/frame/License.h"

#include "app/frame/LegalTextResource.h"

namespace mirova {

License::License() : textAsset(LegalTextResource::Load(RESOURCE)) {}

}  // namespace mirova
