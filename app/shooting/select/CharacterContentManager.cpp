/*
 * Builds and clears a list of character names under this object. Generating only appends, so a
 * caller that wants a fresh list deletes the old items first.
 */
#include "app/shooting/select/CharacterContentManager.h"

#include "app/assets/Characters.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"

namespace mirova {

void CharacterContentManager::GenerateCharacterList() {
    const auto characters = CommonDataProvider::Instance().Characters;
    if (!characters) return;
    auto* tmpl = engine::Resources::Load<engine::Template>(TEMPLATE_PATH);
    if (!tmpl) {
        engine::Log::Error("the character item template \"{}\" is missing", TEMPLATE_PATH);
        return;
    }
    for (const auto& character : characters->GetList()) {
        if (!character) continue;
        auto* item = engine::Instantiate(*tmpl, GetTransform());
        // Inactive children are searched too, so a text that is switched off in the template still
        // gets its name.
        if (auto* text = item->GetComponentInChildren<engine::Text>(true)) text->SetText(character->Name());
    }
}

void CharacterContentManager::ContentListDelete() {
    // Destruction is deferred to the end of the frame, so the children can be walked while they
    // are being marked.
    for (auto& child : GetGameObject()->Children()) engine::Destroy(child.get());
}

}  // namespace mirova
