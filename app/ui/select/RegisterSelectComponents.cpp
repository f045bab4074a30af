/*
 * Enters the component classes of the selection screens in the engine's registry, each under a
 * string equal to its class name, together with the thumbnail components.
 */
#include "app/ui/select/RegisterSelectComponents.h"

#include "app/ui/select/BackGroundContentList.h"
#include "app/ui/select/CharacterContentList.h"
#include "app/ui/select/ClothContentList.h"
#include "app/ui/select/ClothContentListForPushThumbnail.h"
#include "app/ui/select/ContentToggle.h"
#include "app/ui/select/FavoriteSwitchButton.h"
#include "app/ui/select/GroupToggle.h"
#include "app/ui/select/PushThumbnailButton.h"
#include "app/ui/select/SelectTextImage.h"
#include "app/ui/select/SelectThumbnailButton.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "engine/core/ComponentRegistry.h"

namespace mirova {

void RegisterSelectComponents() {
    using engine::ComponentRegistry;
    // The select and push buttons get their pictures through the thumbnail code, so one call to
    // this function registers both sets.
    RegisterThumbnailComponents();
    // The key is a plain string, separate from the template argument: renaming a class does not
    // change it, and a new component needs its own line here.
    ComponentRegistry::Register<FavoriteSwitchButton>("FavoriteSwitchButton");
    ComponentRegistry::Register<SelectThumbnailButton>("SelectThumbnailButton");
    ComponentRegistry::Register<PushThumbnailButton>("PushThumbnailButton");
    ComponentRegistry::Register<CharacterContentList>("CharacterContentList");
    ComponentRegistry::Register<ClothContentList>("ClothContentList");
    ComponentRegistry::Register<ClothContentListForPushThumbnail>("ClothContentListForPushThumbnail");
    ComponentRegistry::Register<BackGroundContentList>("BackGroundContentList");
    ComponentRegistry::Register<SelectTextImage>("SelectTextImage");
    ComponentRegistry::Register<ContentToggle>("ContentToggle");
    ComponentRegistry::Register<GroupToggle>("GroupToggle");
}

}  // namespace mirova
