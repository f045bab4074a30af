/*
 * Fills a scroll area with a button for each background, publishes the datum of a pushed one and
 * updates the buttons from the owned assets. Generate pairs each button with its datum, and
 * UpdateList walks those pairs. The subject is created when first asked for, so earlier pushes
 * reach no one.
 */
#include "app/ui/select/BackGroundContentList.h"

#include "app/ui/select/DestroyChildren.h"
#include "app/ui/select/PushThumbnailButton.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

void BackGroundContentList::VisitFields(engine::FieldVisitor& v) {
    v.Field("scrollContent", scrollContent);
}

void BackGroundContentList::Generate(const BackGroundPushThumbnailButtonDataList& dataList) {
    DestroyChildren(scrollContent.Get());
    list.clear();
    for (const auto& value : dataList.GetList()) {
        // Shared, so the button and the list's stream hand out the same datum.
        auto datum = std::make_shared<BackGroundPushThumbnailButtonData>(value);
        auto* button = PushThumbnailButton::Create(datum, scrollContent.Get());
        if (!button) continue;
        // The handler tests this reference before use, since the list may be gone when a push
        // arrives.
        engine::Ref<BackGroundContentList> self(this);
        button->OnButtonChanged()
            .Subscribe([self, datum](const std::shared_ptr<IPushThumbnailButtonData>&) {
                if (self) self->PushButton(datum);
            })
            .AddTo(button->GetGameObject());
        list.emplace_back(engine::Ref<PushThumbnailButton>(button), datum);
    }
}

void BackGroundContentList::UpdateList(const PlayerObtainedCharacterAssetForListViews& owned) {
    for (const auto& [button, datum] : list) {
        if (!button || !datum) continue;
        for (const auto& entry : owned.GetBackGroundAssets()) {
            if (entry.GetAsset() && entry.GetAsset()->IsSameAsset(datum->GetAsset().get())) {
                // Only the button gets the new data. The pair and the push handler keep the datum
                // from Generate, so later pushes still publish that one. Backgrounds without a
                // match stay as they are.
                button->UpdateData(std::make_shared<BackGroundPushThumbnailButtonData>(entry));
                break;
            }
        }
    }
}

void BackGroundContentList::PushButton(const DataPtr& datum) {
    if (backGroundButtonPushSubject) backGroundButtonPushSubject->OnNext(datum);
}

const engine::Subject<BackGroundContentList::DataPtr>& BackGroundContentList::OnBackGroundButtonPushed() {
    if (!backGroundButtonPushSubject) backGroundButtonPushSubject.emplace();
    return *backGroundButtonPushSubject;
}

}  // namespace mirova
