/*
 * Holds the texts, timings, links and dialogue entry points the menu panel works with. A press
 * enters through a Show method or through Follow; the Show methods put up a dialogue directly or
 * through a Create helper. Links are followed only while the state runs, whereas the Show methods
 * do not check for that. Two members carry state between calls: isInitialized guards the one-time
 * wiring, and buttonDisposer owns the handlers of the latest two-button dialogue.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/home/display/HomeIdleListenerBase.h"
#include "engine/core/Resources.h"
#include "engine/fsm/Flexible.h"
#include "engine/fsm/StateLink.h"
#include "engine/rx/Disposable.h"

namespace mirova {

class DialogButtonBase;

// The idle state of the menu panel. Its buttons lead to other panels through links, or open the
// dialogues this state runs itself: the legal texts, the account id, unlinking the external account
// and deleting the user's account. The panel subscriptions are made on the first begin and kept as
// long as the object that carries the graph, so each press reaches the listener once.
class HomeMenuIdleEventListener : public HomeIdleListenerBase {
public:
    static constexpr const char* privacyPolicyTitle = "プライバシーポリシー";
    static constexpr const char* tarmOfUseTitle = "利用規約";
    static constexpr const char* licenseTitle = "ライセンス";
    static constexpr const char* accountInformationTitle = "ミロヴァID情報";
    static constexpr const char* vellAccountDisconnectTitle = "ヴェルキャストアカウント連携解除";
    static constexpr const char* userIdDeleteTitle = "アカウント削除";
    // Shown with the close label when there is no login; no request is sent in that case.
    static constexpr const char* vellAccountDisconnectMessage_None =
        "ヴェルキャストアカウントとの連携が行われていません。";
    static constexpr const char* vellAccountDisconnectMessage_Confirmation =
        "ヴェルキャストアカウント連携を解除しますか？\nこの操作を行うと再度連携を行うまで\n"
        "ユーザーデータが復元できなくなります。\n上記に同意する場合は「解除」ボタンを押してください。";
    static constexpr const char* vellAccountDisconnectMessage_Done =
        "ヴェルキャストアカウントとの連携を解除しました。";
    static constexpr const char* vellAccountDisconnectMessage_Fail =
        "ヴェルキャストアカウントとの連携の解除に失敗しました。";
    // The color tag in the middle needs a dialogue text that renders rich text.
    static constexpr const char* userIdDeleteMessage_Confirmation =
        "ミロヴァに作成されたユーザーデータを削除しますか？\n"
        "この操作を行なうとヴェルキャストアカウントとの再連携を行なっても\n"
        "ユーザーデータは復元できなくなります。\n\n"
        "<color=\"red\">アカウントを削除するとアプリ内通貨を失効します。</color>\n\n"
        "上記に同意する場合は「削除」ボタンを押してください。";
    // Announces the return to the title, which the button of this dialogue carries out; keep the
    // text and that handler in step.
    static constexpr const char* vellAccountDeleteMessage_Done =
        "削除に成功しました。\nタイトル画面に戻ります。";
    static constexpr const char* vellAccountDeleteMessage_Fail =
        "削除に失敗しました。\n再度ヴェルキャストアカウント削除を行ってください。";
    static constexpr const char* dialogButtonLabel_Close = "閉じる";
    static constexpr const char* dialogButtonLabel_OK = "OK";
    static constexpr const char* dialogButtonLabel_Accept = "確認";
    static constexpr const char* dialogButtonLabel_Cancel = "キャンセル";
    static constexpr const char* dialogButtonLabel_Delete = "削除";
    static constexpr const char* dialogButtonLabel_Disconnect = "解除";
    // Replaces the delete label while the button is locked.
    static constexpr const char* lockLabel = "確認中";
    static constexpr int LEGAL_TEXT_SIZE = 10;
    // Counted in unscaled time. The delete button can be pressed after 5 s and is fully opaque
    // again about 0.5 s later, when the fade ends.
    static constexpr float DELETE_LOCK_SECONDS = 5.0f;
    // A value of 0 would skip the fade loop and leave the button at half alpha.
    static constexpr float UNLOCK_FADE_SECONDS = 0.5f;

    // Written to the variable bound to accountTypeParameter after a disconnect. Other readers of
    // that variable depend on the number, so it should not be renumbered here alone.
    static constexpr int MirovaOnly = 1;
    static constexpr int MirovaWithVellAccount = 2;

    using Action = std::function<void()>;

    engine::StateLink managementAccountChanged{this, "managementAccountChanged"};
    engine::StateLink volumeChanged{this, "volumeChanged"};
    engine::StateLink helpChanged{this, "helpChanged"};
    engine::StateLink vellAccountConnectState{this, "vellAccountConnectState"};
    // Declared for the scene; those two buttons open dialogues instead.
    engine::StateLink licenseChanged{this, "licenseChanged"};
    engine::StateLink privacyPolicyChanged{this, "privacyPolicyChanged"};
    engine::Flexible<int> accountTypeParameter{this, "accountTypeParameter", 0};

    // Supplied through VisitFields and handed to the account dialogue as its contents by
    // ShowAccount.
    engine::Ref<engine::Template> accountIdContents;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnStateBegin() override;

    void ShowLicense();
    void ShowPrivacyPolicy();
    void ShowTermsOfUse();
    void ShowAccount();
    void ShowVellAccountDisconnect();
    void ShowAccountDelete();

    void CreateTwoButtonDialog(const std::string& title, const std::string& message,
                               const std::string& okLabel, Action okAction, float lockSeconds,
                               const std::string& lockLabelText, Action cancelAction);
    void CreateTwoButtonDialog(const std::string& title, const std::string& message, Action okAction,
                               Action cancelAction);
    void CreateOneButtonDialog(const std::string& title, const std::string& message, Action okAction,
                               const std::string& buttonLabel = dialogButtonLabel_OK);
    static std::string ResizeText(int fontSize, const std::string& text);

    bool IsInitialized() const { return isInitialized; }

private:
    void ShowLegalText(const char* title, const std::string& text);
    void Follow(engine::StateLink& link);
    void SetAccountType(int type);
    void DoAccountDelete();
    static void ShowLoading();
    static void HideLoading();
    static void VellAccountSignout();

    // Not set back to false by this class, so the wiring is not repeated once it has succeeded.
    bool isInitialized = false;
    // Null until the first two-button dialogue. Shared ownership lets the button handlers refer to
    // it weakly.
    std::shared_ptr<engine::CompositeDisposable> buttonDisposer;
};

}  // namespace mirova
