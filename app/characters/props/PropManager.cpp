/*
 * Keeps the list that links management ids to prop objects. Awake publishes the manager for the
 * create and destroy commands, and OnDestroy withdraws it. Entries hold references, so an object
 * destroyed elsewhere leaves its entry behind with a null target until TakeProp or Clear drops it.
 */
#include "app/characters/props/PropManager.h"

#include "app/frame/CommonDataProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace mirova {

void PropManager::Awake() {
    engine::DontDestroyOnLoad(GetTransform()->Root()->GetGameObject());
    CommonDataProvider::Instance().PropManager = engine::Ref<PropManager>(this);
    list = {};
}

void PropManager::OnDestroy() {
    auto& slot = CommonDataProvider::Instance().PropManager;
    // Another manager may have taken the slot since Awake; its registration must stay.
    if (slot.Get() == this) slot.Reset();
}

void PropManager::AddProp(const PropData& data, PropObject* obj) {
    list.emplace_back(data, engine::Ref<PropObject>(obj));
}

PropObject* PropManager::GetProp(std::int32_t managementId) const {
    for (const auto& [data, obj] : list)
        if (data.ManagementId() == managementId) return obj.Get();
    return nullptr;
}

PropObject* PropManager::TakeProp(std::int32_t managementId) {
    PropObject* taken = nullptr;
    bool found = false;
    std::vector<Entry> rest;
    for (auto& entry : list) {
        if (entry.first.ManagementId() != managementId) {
            rest.push_back(entry);
        } else if (!found) {
            // Tracked apart from the pointer: if the first entry's object is already gone, the
            // result stays nullptr and a later duplicate does not take its place.
            found = true;
            taken = entry.second.Get();
        }
    }
    list = std::move(rest);
    return taken;
}

void PropManager::Clear() {
    // A new list first: a prop's destruction may reach back into the manager.
    std::vector<Entry> old = std::move(list);
    list = {};
    for (auto& [data, obj] : old)
        if (PropObject* p = obj.Get()) p->Destroy();
}

}  // namespace mirova
