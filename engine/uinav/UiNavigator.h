#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Subject.h"
#include "engine/uinav/NavigationMap.h"

namespace engine {

class GameObject;
class Scene;

// The UI-navigation bus of the running application. A named event ("ToMain",
// "ShowLoading", ...) shows and hides the views that the navigation data maps
// to it, then goes out on a stream for listeners. Navigation data comes from
// the active scene file's "navigation" key (replaced on every scene load) and
// from UiNavigationData components (for resident canvases), which keep theirs
// for as long as they live.
//
// Popups are views shown on top of the others; the navigator keeps them in
// the order they were shown, so "hide the top popup" closes the latest one.
class UiNavigator {
public:
    UiNavigator();
    ~UiNavigator();
    UiNavigator(const UiNavigator&) = delete;
    UiNavigator& operator=(const UiNavigator&) = delete;

    // The running application's navigator, made on first use.
    static UiNavigator& Current();
    // Sends an event on the running application's navigator: senders name an
    // event and nothing else.
    static void Send(std::string_view event);

    void SendEvent(std::string_view event);
    // Every event sent, after its views were shown and hidden.
    Observable<std::string> OnEventSent() const { return sent_.AsObservable(); }

    void ShowPopup(GameObject* popup);
    // False when it was not shown as a popup.
    bool HidePopup(GameObject* popup);
    bool HideTopPopup();
    void HideAllPopups();
    // Popups shown and still active, oldest first.
    std::vector<GameObject*> ShownPopups() const;
    bool IsPopupShown(const GameObject* popup) const;

    // Adds navigation data; returns an id for RemoveMap.
    int AddMap(NavigationMap map);
    void RemoveMap(int id);
    // The object a view or popup name stands for in the current data (the
    // first map that names it), or nullptr.
    GameObject* FindView(std::string_view name) const;

private:
    struct Entry {
        int id;
        NavigationMap map;
    };
    void ReadSceneData(Scene& scene);
    void Prune() const;
    void Apply(const NavigationMap& map, const NavigationMap::Action& action, std::string_view event);
    GameObject* ResolveOrWarn(const NavigationMap& map, const std::string& name,
                              std::string_view event) const;

    std::vector<Entry> maps_;
    int nextMapId_ = 1;
    int sceneMapId_ = 0;
    int sceneListener_ = 0;
    mutable std::vector<Ref<GameObject>> popups_;
    Subject<std::string> sent_;
};

}  // namespace engine
