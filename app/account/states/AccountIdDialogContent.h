#pragma once

#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace mirova {

// The body of the account-id dialogue: the registered login id with a copy button, or the
// "not linked" label. Copying puts the id on the clipboard and shows the hint, which fades out.
class AccountIdDialogContent : public engine::Component {
public:
    static constexpr const char* accountInformationLabel_NoLink = "ヴェルキャストアカウント未連携";

    engine::Ref<engine::Text> accountIdText;
    engine::Ref<engine::Text> copyInfoText;
    engine::Ref<engine::Button> copyButton;
    float DisplayTextTime = 1.0f;
    float FadeTime = 1.0f;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void CopyText();
    bool IsFading() const { return fade_.Valid() && !fade_.IsCompleted(); }

private:
    engine::Task<> Fade(engine::CancellationToken token);
    void SetHintAlpha(float alpha);

    engine::Disposable clickSubscription_;
    engine::CancellationTokenSource fadeCancel_;
    engine::Task<> fade_;
};

}  // namespace mirova
