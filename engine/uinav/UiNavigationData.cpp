/*
 * Parses a component's navigation JSON when it wakes and adds the resulting map to the running
 * navigator, keeping only the id so that destruction can withdraw the map.
 */
#include "engine/uinav/UiNavigationData.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/uinav/UiNavigator.h"
#include "engine/uinav/UiPopup.h"

namespace engine {

void UiNavigationData::VisitFields(FieldVisitor& v) {
    v.Field("navigation", navigation);
}

void UiNavigationData::Awake() {
    try {
        mapId_ = UiNavigator::Current().AddMap(NavigationMap::Parse(
            navigation, GetGameObject()->HierarchyPath() + " (UiNavigationData)", GetGameObject()));
    } catch (const NavigationError& e) {
        // Refused data is logged and mapId_ stays 0, so the component simply contributes no map.
        Log::Error("{}", e.what());
    }
}

void UiNavigationData::OnDestroy() {
    // The navigator's ids start at 1, so 0 means there is nothing to withdraw.
    if (!mapId_) return;
    if (auto* app = Application::CurrentOrNull())
        if (auto* nav = app->FindService<UiNavigator>()) nav->RemoveMap(mapId_);
    mapId_ = 0;
}

void RegisterUiNavComponents() {
    ComponentRegistry::Register<UiNavigationData>("UiNavigationData");
    ComponentRegistry::Register<UiPopup>("UiPopup");
}

}  // namespace engine
