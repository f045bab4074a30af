/*
 * Turns named events into views switched on and off, using a list of maps: one from the active
 * scene, replaced on each load, and others added and removed by id. SendEvent runs the matching
 * action of each map in turn and then publishes the event. Popups are kept on a stack of
 * references, newest last, which is cleaned of dead or inactive entries before it is read rather
 * than when they change.
 */
#include "engine/uinav/UiNavigator.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

UiNavigator::UiNavigator() {
    // Without a world there is no scene to read; sceneListener_ stays 0 and the destructor has
    // nothing to remove.
    if (!World::CurrentOrNull()) return;
    sceneListener_ = SceneManager::AddSceneLoadedListener([this](Scene& scene) { ReadSceneData(scene); });
    // The listener reports later loads only, so the scene that is already active is read here.
    ReadSceneData(World::Current().ActiveScene());
}

UiNavigator::~UiNavigator() {
    // The listener captures this, so it must not outlive the navigator.
    if (sceneListener_) SceneManager::RemoveSceneLoadedListener(sceneListener_);
}

UiNavigator& UiNavigator::Current() {
    return Application::Current().GetService<UiNavigator>();
}

void UiNavigator::Send(std::string_view event) {
    Current().SendEvent(event);
}

void UiNavigator::ReadSceneData(Scene& scene) {
    // The old map goes first, so a scene with no navigation data, or with refused data, does not
    // inherit the previous scene's views.
    if (sceneMapId_) RemoveMap(sceneMapId_);
    sceneMapId_ = 0;
    const auto& data = scene.Data();
    if (!data.is_object() || !data.contains("navigation")) return;
    try {
        sceneMapId_ =
            AddMap(NavigationMap::Parse(data["navigation"], "scene \"" + scene.Name() + "\": navigation"));
    } catch (const NavigationError& e) {
        Log::Error("{}", e.what());
    }
}

int UiNavigator::AddMap(NavigationMap map) {
    // Ids count up and are not reused after a removal, so an old id does not hit a newer map.
    int id = nextMapId_++;
    maps_.push_back(Entry{id, std::move(map)});
    return id;
}

void UiNavigator::RemoveMap(int id) {
    std::erase_if(maps_, [&](const Entry& e) { return e.id == id; });
}

GameObject* UiNavigator::FindView(std::string_view name) const {
    for (auto& e : maps_)
        if (e.map.FindTarget(name)) return e.map.Resolve(name);
    return nullptr;
}

void UiNavigator::SendEvent(std::string_view event) {
    // A snapshot: a view switched on by this event may add or remove maps.
    std::vector<int> ids;
    for (auto& e : maps_) ids.push_back(e.id);
    // Each id is looked up afresh: a map removed meanwhile is skipped, and one added meanwhile
    // waits for the next event.
    for (int id : ids) {
        auto it = std::find_if(maps_.begin(), maps_.end(), [&](const Entry& e) { return e.id == id; });
        if (it == maps_.end()) continue;
        if (it->map.FindEvent(event)) {
            NavigationMap map = it->map;  // runs on a copy: activating a view may change maps_
            Apply(map, *map.FindEvent(event), event);
        }
    }
    sent_.OnNext(std::string(event));
}

GameObject* UiNavigator::ResolveOrWarn(const NavigationMap& map, const std::string& name,
                                       std::string_view event) const {
    // Each name in an action must be a target of the same map, because the warning reads its path.
    GameObject* go = map.Resolve(name);
    if (!go)
        Log::Warning("{}: event \"{}\": no object at \"{}\" for \"{}\"", map.Source(), event,
                     map.FindTarget(name)->path, name);
    return go;
}

void UiNavigator::Apply(const NavigationMap& map, const NavigationMap::Action& action,
                        std::string_view event) {
    // Hiding comes before showing, so an object that is both hidden and shown by one action ends
    // up active.
    for (auto& name : action.hide) {
        if (auto* go = ResolveOrWarn(map, name, event)) {
            // HidePopup is tried first so that an object on the popup stack also leaves it; false
            // means it was not there and only needs deactivating.
            if (!HidePopup(go)) go->SetActive(false);
        }
    }
    switch (action.hidePopups) {
        case NavigationMap::HidePopups::None:
            break;
        case NavigationMap::HidePopups::Top:
            HideTopPopup();
            break;
        case NavigationMap::HidePopups::All:
            HideAllPopups();
            break;
        case NavigationMap::HidePopups::Named:
            for (auto& name : action.hidePopupNames)
                if (auto* go = ResolveOrWarn(map, name, event)) HidePopup(go);
            break;
    }
    for (auto& name : action.show)
        if (auto* go = ResolveOrWarn(map, name, event)) go->SetActive(true);
    for (auto& name : action.popup)
        if (auto* go = ResolveOrWarn(map, name, event)) ShowPopup(go);
}

void UiNavigator::Prune() const {
    std::erase_if(popups_, [](const Ref<GameObject>& p) { return !p || !p->ActiveSelf(); });
}

void UiNavigator::ShowPopup(GameObject* popup) {
    if (!popup) return;
    // Dropping the old entry keeps a popup listed once: with A, B on the stack, showing A again
    // gives B, A.
    std::erase_if(popups_, [&](const Ref<GameObject>& p) { return p.Get() == popup; });
    popups_.emplace_back(popup);
    popup->SetActive(true);
}

bool UiNavigator::HidePopup(GameObject* popup) {
    Prune();
    auto it = std::find_if(popups_.begin(), popups_.end(),
                           [&](const Ref<GameObject>& p) { return p.Get() == popup; });
    if (it == popups_.end()) return false;
    popups_.erase(it);
    popup->SetActive(false);
    return true;
}

bool UiNavigator::HideTopPopup() {
    Prune();
    if (popups_.empty()) return false;
    // Prune has just run, so the last entry refers to a live, active object.
    GameObject* top = popups_.back().Get();
    popups_.pop_back();
    top->SetActive(false);
    return true;
}

void UiNavigator::HideAllPopups() {
    Prune();
    // Newest first, each removed before its deactivation runs its OnDisable.
    while (!popups_.empty()) HideTopPopup();
}

std::vector<GameObject*> UiNavigator::ShownPopups() const {
    Prune();
    std::vector<GameObject*> out;
    for (auto& p : popups_) out.push_back(p.Get());
    return out;
}

bool UiNavigator::IsPopupShown(const GameObject* popup) const {
    Prune();
    return std::any_of(popups_.begin(), popups_.end(),
                       [&](const Ref<GameObject>& p) { return p.Get() == popup; });
}

}  // namespace engine
