#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/assets/Asset.h"
#include "app/shooting/qr_event/AlphaController.h"
#include "app/shooting/qr_event/EventData.h"
#include "app/shooting/qr_event/EventQrData.h"
#include "app/shooting/qr_event/QrCodeReader.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/Task.h"

namespace engine {
class AnimationClip;
class Texture;
class Transform;
namespace ar {
class ARCameraManager;
class ARSession;
enum class ARSessionState;
}  // namespace ar
namespace net {
class HttpClient;
}
}  // namespace engine

namespace mirova {

class ARBlackOut;
class ARCharacterVrmDisplay;
class ARComponents;
class CharacterVrm;
class FollowTargetXZ;
class LookAtEye;
class PanelImage;
class SimpleLoadScene;

// The QR-event scene's one controller. It steps by itself through start-up (camera permission, AR
// session, occlusion, the event list), waiting for a QR code of a listed event, loading its poster,
// model and motion, placing the character below the poster and playing the motion.
class QrEventController : public engine::Component {
public:
    enum class STATE { INITIALIZE = 0, QR_WAIT = 1, LOAD_ASSET = 2, SET_ROOT_POSITION = 3, PLAY_MOTION = 4 };

    // Where the event files live on the asset server.
    static inline const std::string folderName = "SpotEvent";
    static inline const std::string settingsFolderName = "Settings";
    static inline const std::string imageFolderName = "Images";
    static inline const std::string qrData = "Tq9LpZ2vXc6NhR1fJs0K.json";
    static std::string GetSettingFilePath() { return folderName + "/" + qrData; }

    // The host a valid event link names: the app's own web site. Empty: the host of the web site
    // address in "Config/AppLinks".
    static inline std::string eventHost;
    // The HTTP client of the event downloads; none: the process-wide one.
    static inline engine::net::HttpClient* client = nullptr;

    // Scene references.
    engine::Ref<ARCharacterVrmDisplay> arCharacterVrmDisplay;
    engine::Ref<ARBlackOut> arBlackOut;
    engine::Ref<engine::ar::ARSession> arSession;
    engine::Ref<engine::ar::ARCameraManager> arCameraManager;
    engine::Ref<SimpleLoadScene> simpleLoadScene;
    engine::Ref<PanelImage> panelImage;
    engine::Ref<FollowTargetXZ> followTargetXZ;
    // The eyes follow the camera while it is this close to the head (the head's bounds).
    float headBoundsHalfSize = 0.5f;

    const engine::Subject<bool>& WaitingQrData() const { return _waitingQrData; }
    const engine::Subject<bool>& StartAssetLoad() const { return _startAssetLoad; }
    const engine::Subject<bool>& FinishAssetLoad() const { return _finishAssetLoad; }
    const engine::Subject<bool>& FindPlane() const { return _findPlane; }
    const engine::Subject<bool>& FinishAnimation() const { return _finishAnimation; }
    // Made on first read.
    const engine::Subject<float>& UpdateMaskAlpha();

    STATE State() const { return _state; }
    QrCodeReader* Reader() const { return _qrCodeReader.get(); }
    const std::vector<EventQrData>& EventDataArray() const { return _eventDataArray; }
    engine::Transform* OffsetTransform() const { return offsetTransform.Get(); }
    const glm::vec3& ARAnchorPosition() const { return arAnchorPosition; }
    engine::AnimationClip* AnimationClip() const { return _animationClip.Get(); }

    void ReturnQrScanMode();
    void SetupRootPosition();
    engine::Task<> ResetMotionAsync();
    engine::Task<> PlayMotionAsync();
    void SetupCharacterVrm(AssetPtr motionAsset);
    void DisplayCharacterSwitcher(bool show);

    engine::Task<> Initialize();
    void OnReadQrCode(const std::string& text);
    engine::Task<> DeserializeJsonText(std::optional<std::string> jsonText);
    void LoadAssetBundles(AssetPtr vrmAsset, AssetPtr motionAsset);
    static void LoadingSwitcher(bool show);
    void OnError(std::exception_ptr exception = nullptr);

    // The event entry a scanned text names: an absolute URL on `host` whose first two path
    // segments are an event id and number of the list; none for any other text.
    static std::optional<EventQrData> FindEvent(std::string_view text, std::string_view host,
                                                const std::vector<EventQrData>& list);
    // Downloads of the event files, relative to the asset server; fail with the request's error.
    static engine::Task<std::string> GetSettingData(std::string localPath);
    static engine::Task<engine::Texture*> GetWebTexture(std::string localPath);
    static std::string EventUrl(const std::string& localPath);

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Task<> RunInitialize();
    engine::Task<> CheckCameraPermission();
    void PermissionGranted();
    void PermissionDenied();
    engine::Task<> InitializeArSession();
    void InitializeOcclusion();
    engine::Task<> InitializeSettingData();
    engine::Task<> LoadEvent(EventQrData entry);
    void OnMotionLoaded(engine::Object* loaded);
    ARComponents* Components();
    ARCharacterVrmDisplay* Display();
    CharacterVrm* ShownCharacter();
    std::string EventHost() const;

    engine::Subject<bool> _waitingQrData;
    engine::Subject<bool> _startAssetLoad;
    engine::Subject<bool> _finishAssetLoad;
    engine::Subject<bool> _findPlane;
    engine::Subject<bool> _finishAnimation;
    STATE _state = STATE::INITIALIZE;
    engine::Ref<ARComponents> arComponents;
    engine::Ref<LookAtEye> _lookAtEye;
    engine::Ref<engine::Transform> _collider;
    engine::Ref<engine::AnimationClip> _animationClip;
    std::unique_ptr<QrCodeReader> _qrCodeReader;
    engine::Ref<engine::Transform> offsetTransform;
    glm::vec3 localPosition{0.0f};
    glm::vec3 localEulerAngles{0.0f};
    bool initializeAnchorPosition = false;
    glm::vec3 arAnchorPosition{0.0f};
    std::vector<EventQrData> _eventDataArray;
    std::unique_ptr<AlphaController> _alphaController;
    float _fadeInTime = 0.15f;
    float _fadeOutTime = 0.5f;
    bool permissionUpdate = false;
    std::optional<engine::ar::ARSessionState> arSessionState;
    bool eyesOnCamera = false;
};

}  // namespace mirova
