/*
 * Builds drawer items, loads their thumbnails, and releases textures and sprites when the items
 * go. Create stores the entry and calls Prepare, which requests the thumbnail; the callback turns
 * the texture into a sprite made for this item. A press publishes the entry, while the mark is
 * changed separately through UpdateSelected, ToSelected or ToUnSelected. Textures may be shared
 * between items, so they are destroyed only after a check for other users. Remove an item through
 * its Destroy method, since destroying just the game object skips that release.
 */
#include "app/shooting/DrawerMenuCharacterAsset.h"

#include "app/frame/title/ButtonBinding.h"
#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace mirova {

namespace {

// A thumbnail an item loaded for itself is released unless someone still
// shows it: the cache keeps it for another caller, or another item was handed
// the same texture by a shared load.
void ReleaseIfUnused(engine::Texture* texture, const std::string& name,
                     const DrawerMenuCharacterAsset* except) {
    if (!texture || !texture->Alive()) return;
    if (auto* container = ThumbnailContainer::Instance(false)) {
        engine::Texture* cached = nullptr;
        // Compares the texture itself, because the cache could hold a different one under the same
        // name.
        if (container->GetCacheTexture(name, cached) && cached == texture) return;
    }
    for (auto* item : engine::GameObject::FindObjectsOfType<DrawerMenuCharacterAsset>(true)) {
        // Items on their way out do not count as users. If two items show one texture, destroying
        // the first keeps it for the second; destroying the second then finds no other user and
        // releases it.
        if (item == except || item->GetGameObject()->DestroyPending()) continue;
        auto* image = item->thumbnail.Get();
        auto* sprite = image ? image->GetSprite() : nullptr;
        if (sprite && sprite->GetTexture() == texture) return;
    }
    engine::Destroy(texture);
}

// A thumbnail that arrived after its item was destroyed: looked at again in the
// next frame, once every caller of that load has had it.
engine::Task<> ReleaseOrphanLater(engine::Ref<engine::Texture> texture, std::string name) {
    // The parameters are taken by value because the coroutine resumes after the caller's own
    // variables are gone.
    co_await engine::NextFrame();
    ReleaseIfUnused(texture.Get(), name, nullptr);
}

}  // namespace

DrawerMenuCharacterAsset* DrawerMenuCharacterAsset::Create(
    const PlayerObtainedCharacterAssetForListView& entry, engine::Transform* parent) {
    auto* tmpl = engine::Resources::Load<engine::Template>(TEMPLATE_PATH);
    if (!tmpl) {
        engine::Log::Error("the drawer item template \"{}\" is missing", TEMPLATE_PATH);
        return nullptr;
    }
    auto* go = engine::Instantiate(*tmpl, parent);
    auto* item = go->GetComponent<DrawerMenuCharacterAsset>();
    if (!item) {
        engine::Log::Error("the drawer item template \"{}\" has no DrawerMenuCharacterAsset", TEMPLATE_PATH);
        // Removes the unusable copy at once, so it does not linger under the parent.
        engine::DestroyImmediate(go);
        return nullptr;
    }
    // The entry must be stored before Prepare, which takes the thumbnail name from it.
    item->characterAsset = entry;
    item->Prepare();
    return item;
}

bool DrawerMenuCharacterAsset::IsCommonAsset(std::string_view name) {
    // A case-sensitive search anywhere in the name: "a_pose_1" counts as common, "a_Pose_1" does
    // not.
    return name.find("pose") != std::string_view::npos || name.find("motion") != std::string_view::npos ||
           name.find("mirova_bg") != std::string_view::npos;
}

// Uses the same test as isCache in Prepare, so Destroy tries to release only textures that were
// requested without caching. Change both together.
bool DrawerMenuCharacterAsset::OwnsThumbnail() const {
    const auto& asset = characterAsset.GetAsset();
    return asset && !IsCommonAsset(asset->GetThumbnailAssetName());
}

void DrawerMenuCharacterAsset::Prepare() {
    const auto& asset = characterAsset.GetAsset();
    // Without an asset there is nothing to request, and the mark stays as the template has it.
    if (!asset) return;
    const std::string name = asset->GetThumbnailAssetName();
    const bool isCache = IsCommonAsset(name);
    engine::Ref<DrawerMenuCharacterAsset> self(this);
    auto* container = ThumbnailContainer::Instance(true);
    container->GetThumbnailTexture(
        name,
        [self, name, isCache](engine::Texture* texture) {
            // The load can finish after the item was destroyed or while its destruction is
            // pending. An uncached texture then has no item to release it, so it is handed to
            // ReleaseOrphanLater.
            if (auto* item = self.Get(); item && !item->GetGameObject()->DestroyPending()) {
                item->CreateThumbnailSprite(texture);
            } else if (texture && !isCache) {
                ReleaseOrphanLater(engine::Ref<engine::Texture>(texture), name).Forget();
            }
        },
        isCache, false);
    ToUnSelected();
}

void DrawerMenuCharacterAsset::CreateThumbnailSprite(engine::Texture* texture) {
    auto* image = thumbnail.Get();
    // A failed load leaves the current picture in place.
    if (!image || !texture || !texture->Alive()) return;
    engine::Rect whole{0.0f, 0.0f, static_cast<float>(texture->Width()),
                       static_cast<float>(texture->Height())};
    auto* sprite = engine::Sprite::Create(texture, whole, glm::vec2(0.0f, 0.0f));
    if (!sprite) return;
    // A repeated call replaces the sprite made earlier; the texture behind the old one is not
    // released here.
    if (auto* old = madeSprite.Get()) engine::Destroy(old);
    madeSprite = engine::Ref<engine::Object>(sprite);
    image->SetSprite(sprite);
    image->SetColor(engine::Color::White());
}

void DrawerMenuCharacterAsset::UpdateSelected(const Asset& asset) {
    const auto& mine = characterAsset.GetAsset();
    bool match = false;
    if (mine) {
        // The kind of comparison follows the type of the asset passed in, not of this item's own.
        // An item without an asset never matches.
        match = asset.GetAssetType().IsBackGround() ? mine->IsSameAsset(&asset) : mine->IsSameItemId(&asset);
    }
    if (match) {
        ToSelected();
    } else {
        ToUnSelected();
    }
}

void DrawerMenuCharacterAsset::ToSelected() {
    isSelected = true;
    if (auto* mark = selectedObject.Get()) mark->SetActive(true);
}

void DrawerMenuCharacterAsset::ToUnSelected() {
    isSelected = false;
    if (auto* mark = selectedObject.Get()) mark->SetActive(false);
}

void DrawerMenuCharacterAsset::OnClick() {
    // The press does not mark the item, so further presses keep publishing until something calls
    // ToSelected.
    if (isSelected) return;
    if (pushCharacterAssetSubject) pushCharacterAssetSubject->OnNext(characterAsset);
}

void DrawerMenuCharacterAsset::Destroy() {
    // This comes before the sprite and object are destroyed, because the texture is reached
    // through them. The item passes itself as the exception, or its own image would count as a
    // user.
    if (OwnsThumbnail()) {
        auto* image = thumbnail.Get();
        auto* sprite = image ? image->GetSprite() : nullptr;
        if (sprite)
            ReleaseIfUnused(sprite->GetTexture(), characterAsset.GetAsset()->GetThumbnailAssetName(), this);
    }
    // The sprite is the item's own in either case.
    if (auto* sprite = madeSprite.Get()) engine::Destroy(sprite);
    // If the thumbnail is still loading, its callback will find this object pending or gone and
    // deal with the texture.
    engine::Destroy(GetGameObject());
}

const engine::Subject<PlayerObtainedCharacterAssetForListView>&
DrawerMenuCharacterAsset::OnCharacterAssetChanged() {
    if (!pushCharacterAssetSubject) pushCharacterAssetSubject.emplace();
    return *pushCharacterAssetSubject;
}

void DrawerMenuCharacterAsset::VisitFields(engine::FieldVisitor& v) {
    v.Field("thumbnail", thumbnail);
    v.Field("selectedObject", selectedObject);
    v.Field("button", button);
}

void DrawerMenuCharacterAsset::Awake() {
    engine::Ref<DrawerMenuCharacterAsset> self(this);
    // OnClick does the filtering, so the binding passes on presses of marked items too.
    BindButton(button, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->OnClick();
    });
}

}  // namespace mirova
