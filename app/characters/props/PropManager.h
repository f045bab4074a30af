#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/characters/props/PropData.h"
#include "app/characters/props/PropObject.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace mirova {

// The resident list of props a running performance shows, in the order they
// were shown. Lives across scene loads and registers itself with
// CommonDataProvider when it is created. Several entries may share a
// management id; lookups take the first.
class PropManager : public engine::Component {
public:
    using Entry = std::pair<PropData, engine::Ref<PropObject>>;

    void Awake() override;
    void OnDestroy() override;

    void AddProp(const PropData& data, PropObject* obj);
    // The first shown prop with that id, or nullptr (also when its object is gone).
    PropObject* GetProp(std::int32_t managementId) const;
    // Takes the first prop with that id out of the list together with every
    // other entry of that id; returns the first one's object (or nullptr).
    PropObject* TakeProp(std::int32_t managementId);
    // Destroys every listed prop that still exists, in list order, and starts a new list.
    void Clear();

    const std::vector<Entry>& GetList() const { return list; }

private:
    std::vector<Entry> list;
};

}  // namespace mirova
