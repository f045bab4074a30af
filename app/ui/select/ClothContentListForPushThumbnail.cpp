/*
 * Builds a row of push buttons, one per costume datum, and relays their pushes. Generate replaces
 * the container's children and subscribes to each new button; a push then runs through PushButton
 * to the list's own subject.
 */
#include "app/ui/select/ClothContentListForPushThumbnail.h"

#include "app/ui/select/DestroyChildren.h"
#include "app/ui/select/PushThumbnailButton.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

void ClothContentListForPushThumbnail::VisitFields(engine::FieldVisitor& v) {
    v.Field("scrollContent", scrollContent);
}

void ClothContentListForPushThumbnail::Generate(const ClothPushThumbnailButtonDataList& dataList) {
    DestroyChildren(scrollContent.Get());
    for (const auto& datum : dataList.GetList()) {
        auto* button = PushThumbnailButton::Create(datum, scrollContent.Get());
        // Create returns null when the template is missing or lacks the component; that costume is
        // left out and the rest still get buttons.
        if (!button) continue;
        engine::Ref<ClothContentListForPushThumbnail> self(this);
        // The callback uses the captured datum instead of its argument, because the subject needs
        // the concrete costume type and not the interface.
        button->OnButtonChanged()
            .Subscribe([self, datum](const std::shared_ptr<IPushThumbnailButtonData>&) {
                if (self) self->PushButton(datum);
            })
            .AddTo(button->GetGameObject());
    }
}

void ClothContentListForPushThumbnail::PushButton(
    const std::shared_ptr<ClothPushThumbnailButtonData>& datum) {
    if (clothButtonPushSubject) clothButtonPushSubject->OnNext(datum);
}

const engine::Subject<std::shared_ptr<ClothPushThumbnailButtonData>>&
ClothContentListForPushThumbnail::OnClothButtonPushed() {
    if (!clothButtonPushSubject) clothButtonPushSubject.emplace();
    return *clothButtonPushSubject;
}

}  // namespace mirova
