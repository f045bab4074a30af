/*
 * Runs the on-site event from start-up to replay. Start-up waits in turn for the camera
 * permission, AR tracking and the event list, and only then makes the QR reader. A matching code
 * leads to the settings, the poster, the model and the motion, each load begun when the one before
 * it is done. SetupRootPosition then places the character and plays the motion, and
 * ReturnQrScanMode goes back to scanning. Work that may finish after the scene has ended checks a
 * cancellation token or a Ref to this object first. The subjects announce the progress.
 */
#include "app/shooting/qr_event/QrEventController.h"

#include "engine/core/FieldVisitor.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/LookAtEye.h"
#include "app/characters/MotionController.h"
#include "app/characters/MotionPlayer.h"
#include "app/characters/touch/VrmARInitializeMover.h"
#include "app/characters/touch/VrmARMover.h"
#include "app/frame/AppLinks.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/CommonUpperUiNavigator.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/Layer.h"
#include "app/frame/PermissionChecker.h"
#include "app/shooting/ARCharacterVrmDisplay.h"
#include "app/shooting/PeopleOcclusionSwitcher.h"
#include "app/shooting/PlaneOcclusionSwitcher.h"
#include "app/shooting/ar/ARBlackOut.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARController.h"
#include "app/shooting/ar/ARFocusSquare.h"
#include "app/shooting/qr_event/FollowTargetXZ.h"
#include "app/shooting/qr_event/PanelImage.h"
#include "app/shooting/qr_event/PermissionChecker.h"
#include "app/shooting/qr_event/QrEventDataError.h"
#include "app/shooting/qr_event/SimpleLoadScene.h"
#include "app/ui/CommonUpperLayerCanvasBehaviour.h"
#include "app/ui/DialogueButtonData.h"
#include "app/ui/GenerateGeneralDialogue.h"
#include "app/ui/LoadingCanvas.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/ar/ARCameraManager.h"
#include "engine/ar/ARSession.h"
#include "engine/ar/ARSessionState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/HttpClient.h"
#include "engine/net/TextureDownload.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/ui/Texture.h"

namespace mirova {

namespace {

// A client set on the class replaces the default one for settings and posters alike.
engine::net::HttpClient& Http() {
    return QrEventController::client ? *QrEventController::client : engine::net::HttpClient::Default();
}

// The host of an absolute URL ("scheme://[user@]host[:port]/..."), with its path in the escaped form
// it was written in (no query, no fragment). None for anything that is not such a URL.
struct ParsedUrl {
    std::string host;
    std::string path;
};

// Cuts from left to right: the scheme ends at the first ':', the authority at the first '/', '?'
// or '#', and the path at the first '?' or '#'. Letter case and percent escapes stay as written,
// so callers compare the raw text.
std::optional<ParsedUrl> ParseAbsoluteUrl(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const auto scheme = text.substr(0, colon);
    // The cast matters for scanned text: a byte above 127 may be a negative char, which the
    // character tests do not accept.
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return std::nullopt;
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    auto rest = text.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return std::nullopt;
    rest.remove_prefix(2);
    // Spaces, control characters and backslashes are refused before the split, so neither host nor
    // path can contain one.
    for (char c : rest)
        if (static_cast<unsigned char>(c) <= 0x20 || c == '\\' || c == 0x7f) return std::nullopt;
    const auto authorityEnd = rest.find_first_of("/?#");
    auto authority = rest.substr(0, authorityEnd);
    auto tail = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    // The last '@' counts: "a@b@h" gives the host "h".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // A bracketed host has colons of its own, so it is cut at the ']' and keeps its brackets. A
    // plain host is cut at its first colon, "h:80" giving "h", and what follows must be digits.
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = host.substr(0, close + 1);
    } else if (const auto portColon = host.find(':'); portColon != std::string_view::npos) {
        const auto port = host.substr(portColon + 1);
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        host = host.substr(0, portColon);
    }
    if (host.empty()) return std::nullopt;
    const auto pathEnd = tail.find_first_of("?#");
    std::string path(tail.substr(0, pathEnd));
    if (path.empty()) path = "/";
    return ParsedUrl{std::string(host), path};
}

// Each separator ends a piece even when the piece is empty: "/a//b" gives "", "a", "", "b", and an
// empty text gives one empty piece. FindEvent counts on the empty piece before the leading slash
// when it reads indexes 1 and 2.
std::vector<std::string> SplitKeepingEmpty(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto pos = s.find(sep, start);
        out.push_back(s.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return out;
}

}  // namespace

// Four of these may be left unset in the scene: Start searches for the camera manager, the
// session, the panel and the shadow follower when their references are empty.
void QrEventController::VisitFields(engine::FieldVisitor& v) {
    v.Field("arCharacterVrmDisplay", arCharacterVrmDisplay);
    v.Field("arBlackOut", arBlackOut);
    v.Field("arSession", arSession);
    v.Field("arCameraManager", arCameraManager);
    v.Field("simpleLoadScene", simpleLoadScene);
    v.Field("panelImage", panelImage);
    v.Field("followTargetXZ", followTargetXZ);
    v.Field("headBoundsHalfSize", headBoundsHalfSize);
}

// The controller is made on first use, so a subscriber may come before the first fade and still
// hear it. The playback methods call this just to be sure that the controller exists.
const engine::Subject<float>& QrEventController::UpdateMaskAlpha() {
    if (!_alphaController) _alphaController = std::make_unique<AlphaController>();
    return _alphaController->OnUpdateAlpha();
}

ARComponents* QrEventController::Components() {
    if (!arComponents) arComponents = ARComponents::Instance(false);
    return arComponents.Get();
}

// The scene's own reference comes first. The fallback is the current display instance, and the
// cast turns a display of another kind into null.
ARCharacterVrmDisplay* QrEventController::Display() {
    if (auto* d = arCharacterVrmDisplay.Get()) return d;
    return dynamic_cast<ARCharacterVrmDisplay*>(CharacterVrmDisplayBase::Instance(false));
}

CharacterVrm* QrEventController::ShownCharacter() {
    auto* d = Display();
    return d ? d->GetCharacterVrm() : nullptr;
}

// An explicitly set host wins over the one in the web site's address. If neither yields a host the
// result is empty, and FindEvent then matches nothing.
std::string QrEventController::EventHost() const {
    if (!eventHost.empty()) return eventHost;
    const auto site = ParseAbsoluteUrl(AppLinks::Read().webSiteUrl);
    return site ? site->host : std::string();
}

void QrEventController::Start() {
    if (!arCameraManager)
        arCameraManager = engine::GameObject::FindObjectOfType<engine::ar::ARCameraManager>();
    if (!arSession) arSession = engine::GameObject::FindObjectOfType<engine::ar::ARSession>();
    // Parts inside the scene's templates are found rather than referenced.
    if (!panelImage) panelImage = engine::GameObject::FindObjectOfType<PanelImage>(true);
    if (!followTargetXZ) followTargetXZ = engine::GameObject::FindObjectOfType<FollowTargetXZ>(true);
    // Nobody awaits this task, so Initialize has to report its failures itself.
    Initialize().Forget();
}

engine::Task<> QrEventController::Initialize() {
    // Awaited steps may outlive the scene: the token ends them with this object.
    auto token = engine::GetCancellationTokenOnDestroy(this);
    bool failed = false;
    try {
        co_await RunInitialize();
    } catch (const engine::OperationCanceled&) {
        // Cancellation means that the object is going away, which is no failure and gets no
        // message.
        co_return;
    } catch (const std::exception& e) {
        engine::Log::Warning("QR event start-up failed: {}", e.what());
        failed = true;
    }
    // The token is checked again because another kind of exception can also arrive while the scene
    // is closing, and the dialogue would then have no owner.
    if (failed && !token.IsCancellationRequested()) OnError();
}

// The order matters: the AR session is awaited after the permission answer, and the reader comes
// last, when the event list it is matched against has been filled. An exception from any step
// reaches Initialize, which shows the error dialogue.
engine::Task<> QrEventController::RunInitialize() {
    _state = STATE::INITIALIZE;
    auto* components = Components();
    if (!components) throw std::runtime_error("the scene has no AR components");
    components->InvalidationARFocusSquareObject();

    auto* display = dynamic_cast<ARCharacterVrmDisplay*>(CharacterVrmDisplayBase::Instance(false));
    if (!display) throw std::runtime_error("the scene has no AR character viewport");
    if (!arCharacterVrmDisplay) arCharacterVrmDisplay = display;
    if (auto* mover = display->GetVrmARMover()) mover->StartUpQr(components->GetARRaycastManager());

    if (auto* square = components->GetARFocusSquare()) {
        square->OnFoundPlaneChanged()
            .Subscribe([this, square](const bool&) {
                // Each find refreshes the anchor, whose height later serves as the floor for both
                // the character and its shadow.
                _findPlane.OnNext(true);
                arAnchorPosition = square->GetARAnchorPosition();
                initializeAnchorPosition = true;
            })
            .AddTo(GetGameObject());
        square->OnFindingPlaneChanged()
            .Subscribe([this](const bool&) {
                // Once an anchor is stored, a renewed search no longer reports the plane as lost.
                // OnMotionLoaded clears the flag, so each event looks for its own anchor.
                if (!initializeAnchorPosition) _findPlane.OnNext(false);
            })
            .AddTo(GetGameObject());
    }

    co_await CheckCameraPermission();
    co_await InitializeArSession();
    InitializeOcclusion();
    co_await InitializeSettingData();

    LoadingSwitcher(false);
    _waitingQrData.OnNext(true);
    _findPlane.OnNext(false);
    // From here on a frame can call OnReadQrCode. The callback holds a bare pointer to this
    // object, which is why OnDestroy disposes of the reader.
    _qrCodeReader = std::make_unique<QrCodeReader>(arCameraManager.Get(),
                                                   [this](const std::string& text) { OnReadQrCode(text); });
    _state = STATE::QR_WAIT;
}

engine::Task<> QrEventController::CheckCameraPermission() {
    // Cleared before the request, since the answer may arrive during the call itself.
    permissionUpdate = false;
    Common::Util::PermissionChecker checker;
    if (Common::Util::PermissionChecker::HasCameraPermission()) co_return;
    // The answer can come after the scene has closed, so the actions reach this object through a
    // Ref and do nothing when it is gone.
    engine::Ref<QrEventController> self(this);
    auto granted = [self] {
        if (auto* c = self.Get()) c->PermissionGranted();
    };
    auto denied = [self] {
        if (auto* c = self.Get()) c->PermissionDenied();
    };
    co_await checker.RequestPermission(granted, denied);
    auto token = engine::GetCancellationTokenOnDestroy(this);
    auto answered = [this] { return permissionUpdate; };
    // Either answer ends the wait. After a refusal start-up goes on to wait for the session, while
    // the dialogue offers the device settings or the way back.
    co_await engine::WaitUntil(answered, token);
}

void QrEventController::PermissionGranted() {
    permissionUpdate = true;
}

void QrEventController::PermissionDenied() {
    engine::Ref<QrEventController> self(this);
    GenerateGeneralDialogue::GenerateTwoButton(
        "エラー",
        "カメラにアクセスする権限が不足しています。\n端末の設定画面から適切な権限をONにしてください。",
        DialogueButtonData::InstanceForGeneralDialogueButton("設定を開く"),
        DialogueButtonData::InstanceForGeneralDialogueButton("戻る"),
        [] { PermissionChecker::RequestDetailSettings(); },
        [self] {
            if (auto* c = self.Get())
                if (auto* back = c->simpleLoadScene.Get()) back->Load();
        },
        GetGameObject());
    permissionUpdate = true;
}

engine::Task<> QrEventController::InitializeArSession() {
    using engine::ar::ARSessionState;
    if (engine::ar::ARSession::State() == ARSessionState::SessionTracking) co_return;
    // Seeded with the current state, because the subscription reports changes from now on and the
    // wait below reads only this field.
    arSessionState = engine::ar::ARSession::State();
    auto subscription = engine::ar::ARSession::OnStateChanged().Subscribe(
        [this](const ARSessionState& state) { arSessionState = state; });
    auto token = engine::GetCancellationTokenOnDestroy(this);
    auto tracking = [this] { return arSessionState == ARSessionState::SessionTracking; };
    try {
        co_await engine::WaitUntil(tracking, token);
    } catch (...) {
        // The handler writes into this object, so it must be removed on the cancelled path as well
        // as on the normal one.
        subscription.Dispose();
        throw;
    }
    subscription.Dispose();
    if (auto* camera = arCameraManager.Get()) camera->autoFocusRequested = true;
}

// Applies the user's saved choices for people and plane occlusion once, at start-up; a later
// change to them is not followed here.
void QrEventController::InitializeOcclusion() {
    auto* components = Components();
    auto& prefs = CommonDataProvider::Instance().PrefsDataProvider();
    PeopleOcclusionSwitcher people(components->GetAROcclusionManager());
    people.SwitchPeopleOcclusion(prefs.VisualPreference().HasHumanOcclusion().GetValue());
    if (auto* plane = components->GetPlaneOcclusionSwitcher())
        plane->SwitchPlaneOcclusion(prefs.VisualPreference().HasPlaneOcclusion().GetValue());
}

// The list is fetched once and kept for every later scan. A failed download or a malformed list
// ends start-up.
engine::Task<> QrEventController::InitializeSettingData() {
    auto text = co_await GetSettingData(folderName + "/" + qrData);
    _eventDataArray = EventQrData::ParseList(text);
}

std::string QrEventController::EventUrl(const std::string& localPath) {
    const auto& provisioning = CommonDataProvider::Instance().Provisioning();
    if (!provisioning) throw std::runtime_error("no provisioning");
    std::string base = provisioning->AssetBundleUrl();
    // Makes the join independent of how the base is written: "x" and "x/" both give "x/list" for
    // the local path "list".
    if (base.empty() || base.back() != '/') base += '/';
    return base + localPath;
}

// The path is taken by value because the coroutine still needs it after the download, for the
// error text.
engine::Task<std::string> QrEventController::GetSettingData(std::string localPath) {
    auto request = engine::net::HttpRequest::Get(EventUrl(localPath));
    auto response = co_await Http().SendAsync(request);
    if (!response.Ok()) throw std::runtime_error(localPath + ": " + response.error);
    co_return response.body;
}

// The caller takes charge of the returned texture and must destroy it or pass it on to an owner.
engine::Task<engine::Texture*> QrEventController::GetWebTexture(std::string localPath) {
    auto request = engine::net::HttpRequest::Get(EventUrl(localPath));
    auto result = co_await engine::net::DownloadTextureAsync(Http(), request);
    if (!result.Ok()) throw std::runtime_error(localPath + ": " + result.response.error);
    co_return result.texture.Get();
}

// Takes the first two path segments as the event's id and number: "/12/3" splits into "", "12" and
// "3". Further segments are ignored, so "/12/3/x" matches the same entry. The host must be equal
// to the last letter case. Of duplicate entries the first wins.
std::optional<EventQrData> QrEventController::FindEvent(std::string_view text, std::string_view host,
                                                        const std::vector<EventQrData>& list) {
    const auto url = ParseAbsoluteUrl(text);
    if (!url || host.empty() || url->host != host) return std::nullopt;
    const auto pieces = SplitKeepingEmpty(url->path, '/');
    // A path of "/" gives just two empty pieces and stops here.
    if (pieces.size() < 3) return std::nullopt;
    for (const auto& entry : list)
        if (entry.Equal(pieces[1], pieces[2])) return entry;
    return std::nullopt;
}

void QrEventController::OnReadQrCode(const std::string& text) {
    // Switched off first, so that no further frame can start a second load while this one runs. It
    // comes on again at once if the code belongs to no event or its entry names no settings file.
    if (_qrCodeReader) _qrCodeReader->Active(false);
    auto entry = FindEvent(text, EventHost(), _eventDataArray);
    if (!entry || !entry->json) {
        if (_qrCodeReader) _qrCodeReader->Active(true);
        return;
    }
    LoadEvent(*entry).Forget();
}

// The entry is a copy because the caller's local is gone by the time the download finishes. Its
// json field must be set, which OnReadQrCode has checked.
engine::Task<> QrEventController::LoadEvent(EventQrData entry) {
    auto token = engine::GetCancellationTokenOnDestroy(this);
    bool failed = false;
    try {
        auto text = co_await GetSettingData(folderName + "/" + settingsFolderName + "/" + *entry.json);
        if (token.IsCancellationRequested()) co_return;
        co_await DeserializeJsonText(text);
    } catch (const engine::OperationCanceled&) {
        co_return;
    } catch (const std::exception& e) {
        engine::Log::Warning("QR event: {}", e.what());
        failed = true;
    }
    // The reader is still off at this point, so a failed event leads to the title through the
    // dialogue and not back to scanning.
    if (failed && !token.IsCancellationRequested()) OnError();
}

// Checks the settings, downloads the poster, picks the model and the motion, and then starts
// loading them. Everything thrown here is turned into the error dialogue by LoadEvent.
engine::Task<> QrEventController::DeserializeJsonText(std::optional<std::string> jsonText) {
    if (!jsonText || jsonText->empty()) throw QrEventDataError("event settings: empty");
    const EventData data = EventData::Parse(*jsonText);
    if (!data.eventAssetDataArray) throw QrEventDataError("event settings: no assets");
    if (!data.panelImagePath || data.panelImagePath->empty())
        throw QrEventDataError("event settings: no poster");
    auto token = engine::GetCancellationTokenOnDestroy(this);
    auto* texture = co_await GetWebTexture(folderName + "/" + imageFolderName + "/" + *data.panelImagePath);
    // The scene may have closed during the download. No panel owns the texture yet, so it is
    // destroyed here, as it is below when there is no panel.
    if (token.IsCancellationRequested()) {
        engine::DestroyImmediate(texture);
        co_return;
    }
    if (auto* panel = panelImage.Get()) {
        // The offsetQr values place the poster; the plain offsets further down belong to the
        // model. Without a position the poster floats 3 units along the z axis of its parent, and
        // PanelDistance then returns 3 for the placement.
        panel->Initialize(texture, data.offsetQrPosition.value_or(SerializableVector3(0, 0, 3)).ToVector3(),
                          data.offsetQrEulerAngles.value_or(SerializableVector3()).ToVector3());
    } else {
        engine::DestroyImmediate(texture);
    }

    AssetPtr model;
    AssetPtr motion;
    for (const auto& a : *data.eventAssetDataArray) {
        // Type 1 is taken as the model and type 3 as the motion; other types and entries without a
        // type are skipped. If a type occurs more than once, the last entry wins.
        if (!a.assetType || (*a.assetType != 1 && *a.assetType != 3)) continue;
        auto asset =
            Asset::InstanceByMinimum(*a.assetType, a.assetName.value_or(""), a.parameters.value_or(""),
                                     a.hash_android, a.advancedDireName, -1, -1, "", "", -1);
        if (*a.assetType == 1) {
            model = asset;
            // Kept in members because they are applied much later, in SetupRootPosition, when the
            // character exists and a place has been chosen.
            localPosition = data.offsetPosition.value_or(SerializableVector3()).ToVector3();
            localEulerAngles = data.offsetEulerAngles.value_or(SerializableVector3()).ToVector3();
        } else {
            motion = asset;
        }
    }
    // An event without a model or a motion could only stall the scene: it fails as a bad file does.
    if (!model) throw QrEventDataError("event settings: no model");
    if (!motion) throw QrEventDataError("event settings: no motion");

    auto* display = Display();
    // A character from an earlier event is removed first, and the new load starts from the
    // callback, so the two do not overlap.
    if (display && display->GetCharacterVrm()) {
        engine::Ref<QrEventController> self(this);
        display->DestroyCharacterVrm([self, model, motion] {
            if (auto* c = self.Get()) c->LoadAssetBundles(model, motion);
        });
    } else {
        LoadAssetBundles(model, motion);
    }
}

// Loads the model now and carries the motion along in the callback, because the motion is loaded
// through the player of the finished character.
void QrEventController::LoadAssetBundles(AssetPtr vrmAsset, AssetPtr motionAsset) {
    _state = STATE::LOAD_ASSET;
    _startAssetLoad.OnNext(true);
    LoadingSwitcher(true);
    try {
        auto* display = Display();
        if (!display) throw std::runtime_error("no AR character viewport");
        engine::Ref<QrEventController> self(this);
        display->MakeCharacterVrmByAsset(
            vrmAsset,
            [self, motionAsset](CharacterVrm*) {
                if (auto* c = self.Get()) c->SetupCharacterVrm(motionAsset);
            },
            [self](const AssetLoadException& e) {
                if (auto* c = self.Get()) c->OnError(std::make_exception_ptr(e));
            });
    } catch (const std::exception&) {
        // A failure to start the load ends in the same dialogue as one reported later through the
        // error callback.
        OnError(std::current_exception());
    }
}

// Showing starts only the communication animation. Hiding stops all three, so the caller need not
// know which one was running.
void QrEventController::LoadingSwitcher(bool show) {
    auto* canvas = CommonUpperLayerCanvasBehaviour::Instance(false);
    if (!canvas) return;
    if (show) {
        if (auto* c = canvas->GetCommunicationLoadingCanvas()) c->StartAnimation();
        CommonUpperUiNavigator::ShowCommunicationLoading();
        return;
    }
    CommonUpperUiNavigator::HideLoading();
    for (auto* c : {canvas->GetLoadingCanvas(), canvas->GetSimpleLoadingCanvas(),
                    canvas->GetCommunicationLoadingCanvas()})
        if (c) c->StopAnimation();
}

// The exception is not looked at: every failure shows the same message, and its one button leads
// to the title.
void QrEventController::OnError(std::exception_ptr) {
    GenerateGeneralDialogue::GenerateOneButton(
        "エラー", "問題が発生した為、タイトルに戻ります。",
        DialogueButtonData::InstanceForGeneralDialogueButton("タイトルへ"),
        [] { ErrorStateSender::Instance().ToTitle(); }, GetGameObject());
}

// ---- after the model has loaded ----

void QrEventController::SetupCharacterVrm(AssetPtr motionAsset) {
    auto* character = ShownCharacter();
    if (!character) return OnError();
    if (auto* blackOut =
            arBlackOut ? arBlackOut.Get() : (Components() ? Components()->GetARBlackOut() : nullptr))
        blackOut->SetCharacterVrm(character);
    _lookAtEye = character->GetGameObject()->GetComponentInChildren<LookAtEye>(true);
    // Both references stay null for a model without LookAtEye, and LateUpdate then does nothing.
    _collider = _lookAtEye ? _lookAtEye->GetHead() : nullptr;
    if (auto* components = Components())
        if (auto* controller = components->GetARController()) controller->AddCharacter();
    // Hidden while the motion loads and a place is sought; PlayMotionAsync shows it again behind
    // the mask.
    character->Hide();
    auto* player = character->GetMotionPlayer();
    if (!player) return OnError();
    engine::Ref<QrEventController> self(this);
    player->LoadByAsset(
        motionAsset,
        [self](engine::Object* loaded) {
            if (auto* c = self.Get()) c->OnMotionLoaded(loaded);
        },
        [self](const AssetLoadException& e) {
            if (auto* c = self.Get()) c->OnError(std::make_exception_ptr(e));
        });
}

void QrEventController::OnMotionLoaded(engine::Object* loaded) {
    _animationClip = dynamic_cast<engine::AnimationClip*>(loaded);
    auto* components = Components();
    if (components) components->ActivationARFocusSquareObject();
    LoadingSwitcher(false);
    auto* display = Display();
    auto* panel = panelImage.Get();
    // The poster is already in position though still hidden, so its lower edge can be projected.
    // The focus square then searches for a floor around that screen point instead of its usual
    // centre.
    if (components && display && panel) {
        if (auto* camera = display->GetCamera())
            if (auto* square = components->GetARFocusSquare())
                square->SetCustomCenterPosition(camera->WorldToScreenPoint(panel->GetPanelBottomPosition()));
    }
    // An anchor found during an earlier event must not count for this one.
    initializeAnchorPosition = false;
    if (panel) panel->SetActive(true);
    _finishAssetLoad.OnNext(true);
}

// Puts the character on the floor below the poster, sets the shadow and starts the motion. It
// needs a loaded character and takes the floor height from the last anchor the focus square
// reported.
void QrEventController::SetupRootPosition() {
    if (_state == STATE::SET_ROOT_POSITION) return;
    _state = STATE::SET_ROOT_POSITION;
    try {
        if (auto* components = Components()) components->InvalidationARFocusSquareObject();
        auto* display = Display();
        auto* character = ShownCharacter();
        if (!display || !character) return;
        auto* mover =
            display->GetVrmARMover() ? display->GetVrmARMover()->GetVrmARInitializeMover() : nullptr;
        if (!mover) return;
        // The event's offset gets a node of its own between the character and the model. The mover
        // can then place the character and the model's local pose can be zeroed without either of
        // them disturbing the offset.
        if (!offsetTransform) {
            auto* offset = engine::GameObject::Create("Offset", character->GetTransform());
            offset->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
            // glm takes w first, so this is the identity rotation.
            offset->GetTransform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
            if (auto* model = character->GetCharacterObject()) {
                model->GetTransform()->SetParent(offset->GetTransform(), false);
                model->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
                model->GetTransform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
            }
            offsetTransform = offset->GetTransform();
        }
        auto* camera = display->GetCamera();
        if (!camera) return;
        const glm::vec3 cameraPosition = camera->GetTransform()->Position();
        glm::vec3 forward = camera->GetTransform()->Forward();
        forward.y = 0.0f;
        // Only the heading counts, not the tilt: (0, -0.6, 0.8) flattens to (0, 0, 0.8) and
        // becomes (0, 0, 1). A camera pointing straight down has no heading; normalising would
        // divide by zero, so the character is placed right under the camera.
        forward = glm::length(forward) > 0.00001f ? glm::normalize(forward) : glm::vec3(0.0f);
        const float d = panelImage ? panelImage->PanelDistance() : 0.0f;
        // With the camera at (1, 1.5, 2), that heading, a distance of 3 and the floor at 0, the
        // character stands at (1, 0, 5).
        mover->Invoke(
            {cameraPosition.x + d * forward.x, arAnchorPosition.y, cameraPosition.z + d * forward.z});
        offsetTransform->SetLocalPosition(localPosition);
        offsetTransform->SetLocalEulerAngles(localEulerAngles);
        if (auto* follower = followTargetXZ.Get()) {
            // The target is set before the switch-on, so the loop finds an animator at its first
            // step.
            follower->SetTarget(character->GetAnimator(), arAnchorPosition.y);
            follower->SetActive(true);
        }
        if (auto* panel = panelImage.Get()) panel->SetActive(false);
        PlayMotionAsync().Forget();
    } catch (const std::exception& e) {
        engine::Log::Warning("QR event placement: {}", e.what());
    }
}

// Everything that would be seen to jump happens between the mask's fade in and its fade out: the
// character appears, its layer is drawn and the motion starts. When the motion ends, its callback
// runs ResetMotionAsync.
engine::Task<> QrEventController::PlayMotionAsync() {
    auto token = engine::GetCancellationTokenOnDestroy(this);
    try {
        _state = STATE::PLAY_MOTION;
        auto* character = ShownCharacter();
        if (!character) co_return;
        if (auto* animator = character->GetAnimator()) {
            animator->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
            animator->GetTransform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
        UpdateMaskAlpha();
        co_await _alphaController->FadeIn(_fadeInTime, token);
        // Fetched again because the character may have been removed during the fade; the earlier
        // pointer must not be used after the wait.
        character = ShownCharacter();
        if (!character) co_return;
        character->Show();
        if (auto* blackOut =
                arBlackOut ? arBlackOut.Get() : (Components() ? Components()->GetARBlackOut() : nullptr))
            blackOut->SetActive(true);
        DisplayCharacterSwitcher(true);
        if (auto* motion = character->GetMotionController()) {
            engine::Ref<QrEventController> self(this);
            motion->PlayAnimationForMotion(_animationClip.Get(), {}, [self] {
                if (auto* c = self.Get()) c->ResetMotionAsync().Forget();
            });
        }
        // Lets the motion run for half a second under the mask before it is uncovered.
        co_await engine::Delay(500, token);
        co_await _alphaController->FadeOut(_fadeOutTime, token);
    } catch (const std::exception&) {
        // Ends with the scene or a missing part, without a message.
    }
}

// Undoes the playback behind the mask and returns to the choice of a place. The character stays
// loaded and merely leaves the camera's view, so the same event can be placed again without
// another download.
engine::Task<> QrEventController::ResetMotionAsync() {
    auto token = engine::GetCancellationTokenOnDestroy(this);
    try {
        UpdateMaskAlpha();
        co_await _alphaController->FadeIn(_fadeInTime, token);
        co_await engine::Delay(500, token);
        DisplayCharacterSwitcher(false);
        if (auto* character = ShownCharacter())
            if (auto* motion = character->GetMotionController()) motion->PlayIdle();
        if (auto* blackOut =
                arBlackOut ? arBlackOut.Get() : (Components() ? Components()->GetARBlackOut() : nullptr))
            blackOut->SetActive(false);
        if (auto* follower = followTargetXZ.Get()) follower->SetActive(false);
        co_await _alphaController->FadeOut(_fadeOutTime, token);
        if (auto* components = Components()) {
            components->ActivationARFocusSquareObject();
            if (auto* square = components->GetARFocusSquare()) square->Initialize();
        }
        if (auto* panel = panelImage.Get()) panel->SetActive(true);
        // Sent last, when the focus square and the poster are back.
        _finishAnimation.OnNext(true);
    } catch (const std::exception&) {
        // Ends with the scene or a missing part, without a message.
    }
}

// Drops the current character and scans again with the event list already in memory. A call while
// scanning is ignored.
void QrEventController::ReturnQrScanMode() {
    if (_state == STATE::QR_WAIT) return;
    _state = STATE::QR_WAIT;
    engine::Ref<QrEventController> self(this);
    // Runs after the character has been destroyed, or at once if there is no display. The reader
    // is switched on in here so that a new code cannot start a load while the old character is
    // still being removed.
    auto rearm = [self] {
        auto* c = self.Get();
        if (!c) return;
        if (auto* panel = c->panelImage.Get()) panel->SetActive(false);
        if (c->_qrCodeReader) c->_qrCodeReader->Active(true);
        c->_waitingQrData.OnNext(true);
        if (auto* components = c->Components()) components->InvalidationARFocusSquareObject();
        c->_findPlane.OnNext(false);
    };
    if (auto* display = Display()) {
        display->DestroyCharacterVrm(rearm);
    } else {
        rearm();
    }
}

// Shows or hides by the camera's culling mask and leaves the character itself untouched. Only one
// bit changes: if the layer were 8, the bit would be 256, and a mask of 1 would become 257 and
// then 1 again.
void QrEventController::DisplayCharacterSwitcher(bool show) {
    auto* display = Display();
    auto* camera = display ? display->GetCamera() : nullptr;
    if (!camera) return;
    int layer = engine::LayerMask::NameToLayer("VrmDisplay");
    // A negative answer means the name is unknown, and shifting by it would be undefined.
    if (layer < 0) layer = Layer::LAYER_VRM_DISPLAY;
    const int bit = 1 << layer;
    camera->SetCullingMask(show ? (camera->CullingMask() | bit) : (camera->CullingMask() & ~bit));
}

// The eyes follow the camera only while it is close to the head. Running in the late update lets
// the test use positions from after the frame's ordinary updates.
void QrEventController::LateUpdate() {
    auto* display = Display();
    auto* camera = display ? display->GetCamera() : nullptr;
    auto* eyes = _lookAtEye.Get();
    auto* head = _collider.Get();
    if (!camera || !eyes || !head) return;
    const glm::vec3 delta = camera->GetTransform()->Position() - head->Position();
    // The test is a cube along the world axes, borders included, not a sphere. With a half size of
    // 1, an offset of 0.9 on all three axes is inside although the distance is about 1.56.
    const bool inside = std::abs(delta.x) <= headBoundsHalfSize && std::abs(delta.y) <= headBoundsHalfSize &&
                        std::abs(delta.z) <= headBoundsHalfSize;
    // Outside the cube the target is cleared, which releases the eyes from the camera.
    eyes->SetTarget(inside ? camera->GetTransform() : nullptr);
    eyesOnCamera = inside;
}

// Completes the subjects so that their subscribers learn that nothing more will come, then
// disposes of the fades and the reader, whose frame handler could otherwise still call into this
// object.
void QrEventController::OnDestroy() {
    _waitingQrData.OnCompleted();
    _startAssetLoad.OnCompleted();
    _finishAssetLoad.OnCompleted();
    _findPlane.OnCompleted();
    _finishAnimation.OnCompleted();
    if (_alphaController) {
        _alphaController->Dispose();
        _alphaController.reset();
    }
    if (_qrCodeReader) {
        _qrCodeReader->Dispose();
        _qrCodeReader.reset();
    }
}

}  // namespace mirova
