#pragma once

#include <optional>
#include <string_view>

#include "app/characters/props/IPropCharacterDisplay.h"
#include "app/characters/props/PropData.h"
#include "app/frame/InterfaceRef.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace mirova {

class IPropCharacter;

// Makes one prop: loads its template from the prop folder, hangs it on the
// shown character's bone or root, places it, puts it on the characters'
// render layer and registers it with the prop manager. Lives on an object of
// its own ("CreateProp") for the one Invoke.
class CreateProp : public engine::Component {
public:
    static constexpr std::string_view PROP_FOLDER = "Prefabs/Common/Prop/";

    // A new "CreateProp" object carrying the command for `data` on `character`'s shown character.
    static CreateProp* Instance(const PropData& data, IPropCharacterDisplay* character);

    void Invoke();
    // The transform the prop hangs on: the character's root, or the bone it names (nullptr when the
    // model has no such bone).
    engine::Transform* MakeParentTransform(IPropCharacter& vrm) const;
    // The object and, depth first, every descendant (inactive ones too) go on `layer`.
    static void SetLayerRecursively(engine::GameObject* object, int layer);

    const std::optional<PropData>& GetData() const { return data; }

private:
    std::optional<PropData> data;
    InterfaceRef<IPropCharacterDisplay> character;
};

}  // namespace mirova
