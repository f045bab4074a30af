#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/assets/encrypter/EncryptLabelData.h"
#include "app/assets/encrypter/EncrypterAdditionalContentsData.h"
#include "app/assets/encrypter/EncrypterBundle.h"
#include "app/assets/encrypter/EncrypterKeyData.h"
#include "app/assets/encrypter/EncrypterRequest.h"
#include "app/assets/encrypter/EncrypterSceneOperation.h"
#include "app/assets/encrypter/PasswordMap.h"
#include "app/assets/encrypter/SeekableAesStream.h"
#include "engine/core/Component.h"

namespace Tumbra::Encrypter {

// The platform the store believes it runs on; it picks the folder under the
// streaming-assets folder and the app-package paths. Linux is "other".
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, WindowsEditor, OSXPlayer, OSXEditor, IPhonePlayer, Android };

// One entry of loadedBundle.
struct CacheData {
    std::shared_ptr<EncrypterBundle> bundle;
    std::shared_ptr<SeekableAesStream> cryptSystem;
    std::shared_ptr<EncrypterRequest> bundleRequest;
};

using RequestAction = std::shared_ptr<std::function<void(const std::shared_ptr<EncrypterRequest>&)>>;

// The encrypted bundle store: its resident component and, as static members,
// the store itself. Main thread only. Failures are raised as
// EncrypterException with a "[Encrypter] " message in Japanese or English.
class EncrypterCore : public engine::Component {
public:
    // ---- the resident component ----
    EncrypterCore();
    ~EncrypterCore() override;
    engine::Ref<EncrypterKeyData> keyData;
    std::uint32_t loadBufferSize = 32;
    std::uint32_t loadSpeedOnMemoryLoadAsync = 2;
    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    EncrypterKeyData* property_KeyData() const { return KeyData.Get(); }

    // ---- tables and settings ----
    static inline std::map<std::string, CacheData> loadedBundle;
    static inline std::map<std::string, std::vector<std::string>> loadedAdditionalBundle;
    static inline std::map<std::string, EncrypterAdditionalContentsData> loadedAdditionalContents;
    static inline engine::Ref<EncrypterKeyData> KeyData;
    static inline PasswordMap passwordMap;
    static inline std::uint32_t _loadBufferSize = 32;
    static inline std::uint32_t _loadSpeedOnMemoryLoadAsync = 2;
    static inline std::int32_t language = 0;
    static inline std::optional<std::string> customPath;
    static inline std::vector<RequestAction> bundleLoadStartAsyncAction;
    static inline std::vector<RequestAction> assetLoadStartAsyncAction;
    static inline std::vector<std::function<void()>> afterInitAction;
    // Platform interfaces, injectable for tests.
    static inline RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    static inline std::function<std::string()> currentCultureName;  // default: from LANG
    static inline std::optional<std::string> streamingAssetsPath;    // default: <content root>/StreamingAssets

    static constexpr const char* kNoEncryptMarker = "@ThisAssetBundleisNoEncrypt";
    static constexpr const char* kTemplatePath = "Tumbra/Encrypter/Encrypter";

    static void StaticReset();
    // Reads the password map that ships with the key data (none: an empty map).
    static void ReadPasswordMap();

    // ---- manifests, hashes and paths ----
    static void LoadAdditionalContents(const std::string& packageName);
    static bool CheckAdditionalBundleLoaded(const std::string& packageName);
    static bool CheckAdditionalBundleLoaded(const EncryptLabelData& labelData);
    static bool CheckAddtionalFileHash(const std::string& labelName);
    static std::string GetFileHash(const std::string& labelName);
    static std::string GetManifestHash(const std::string& labelName);
    static std::vector<std::string> GetAdditionalDataLabel(const std::string& packageName);
    static std::vector<std::string> GetAllAdditionalDataLabel();
    static EncrypterAdditionalContentsData GetAdditionalContentsData(const std::string& labelName);
    static std::vector<std::string> GetAllInternalLabel();
    static void UnloadAdditionalContents(const std::string& packageName);
    static void UnloadAdditionalContents();
    static void SetCustomPath(const std::string& path) { customPath = path; }
    static std::string GetPlatformPath();
    static std::vector<std::uint8_t> GetSalt(const std::string& labelName);
    // The salt rule on a hash: its decimal text, filled with "0" to 8 characters.
    static std::vector<std::uint8_t> SaltFromHash(std::int64_t hash);
    static std::vector<std::uint8_t> SaltFromHashText(const std::string& hashText);

    static std::string MultiLang(std::string_view japanese, std::string_view english);
    static std::string MultiLangFormat(std::string_view japanese, std::string_view english, const std::string& value);
    static std::string MultiLangFormat(std::string_view japanese, std::string_view english, const std::string& value,
                                       const std::string& value2);

    // Shared internals.
    static std::pair<EncrypterKeyReference, bool> GetKeyReference(const std::string& labelName);
    static std::string GetAssetBundlePath(const EncrypterKeyReference& reference, const std::string& labelName);
    static std::string GetAssetBundlePathWinx86(const EncrypterKeyReference& reference);
    static std::string GetWindowsx86Path();
    static std::string GetPasswordFromMap(const std::string& password, const std::string& labelName);
    static std::string GetPasswordFromAdditionalMap(const std::string& packageName);
    static char PasswordCharacterSubstring(int index);
    static void CheckNoEncryptError(const std::string& password, const std::string& labelName);

    // ---- bundle loading ----
    static bool LoadBundleFromStream(const std::string& labelName, const std::string& password = "",
                                     std::uint32_t loadBufferSize = 0);
    static bool LoadBundleFromMemory(const std::string& labelName, const std::string& password = "");
    static bool LoadBundleFromRes(const std::string& labelName, const std::string& password = "",
                                  std::uint32_t loadBufferSize = 0);
    // `completed` runs when the bundle is registered; `failed` when the load
    // fails (the entry is then removed, so the label is loadable again).
    static std::shared_ptr<EncrypterRequest> LoadBundleFromStreamAsync(
        const std::string& labelName, std::function<void()> completed, const std::string& password = "",
        std::uint32_t loadBufferSize = 0, std::function<void(const std::string&)> failed = {});
    static std::shared_ptr<EncrypterRequest> LoadBundleFromMemoryAsync(
        const std::string& labelName, std::function<void()> completed, const std::string& password = "",
        std::uint32_t loadBufferSize = 0, std::uint32_t loadSpeed = 0, std::function<void(const std::string&)> failed = {});
    static bool LoadBundleFromStream(const EncryptLabelData& d, const std::string& password = "", std::uint32_t lbs = 0) {
        return LoadBundleFromStream(d.LabelName(), password, lbs);
    }
    static bool LoadBundleFromMemory(const EncryptLabelData& d, const std::string& password = "") {
        return LoadBundleFromMemory(d.LabelName(), password);
    }
    static bool IsLoadedBundle(const std::string& labelName);
    static bool CheckBundleLoaded(const std::string& labelName);
    static bool CheckBundleLoaded(const EncryptLabelData& d) { return CheckBundleLoaded(d.LabelName()); }
    // The state of a label: absent (nullopt), loading, completed (loaded) or failed never stays.
    static std::optional<EncrypterRequestState> GetBundleState(const std::string& labelName);
    static std::vector<std::string> GetLoadedAssetBundles();
    static void SetBundleLoadStartAsyncAction(const RequestAction& action);
    static void RemoveBundleLoadStartAsyncAction(const RequestAction& action);
    static void ExeBundleLoadStartAsyncAction(const std::shared_ptr<EncrypterRequest>& request);
    static void RegistAfterInitAction(std::function<void()> action);
    static void InvokeAfterInitAction();
    static void SetKeyData(EncrypterKeyData* keyData) { KeyData = keyData; }
    static void SetStaticVariants(EncrypterKeyData* keyData, std::uint32_t loadBufferSize,
                                  std::uint32_t loadSpeedOnMemoryLoadAsync);
    static void SetStaticVariants();

    // ---- asset loading and unloading ----
    static engine::Object* LoadAsset(const std::string& labelName, const std::string& name,
                                     const std::string& password = "");
    template <class T>
    static T* LoadAsset(const std::string& labelName, const std::string& name, const std::string& password = "") {
        return static_cast<T*>(LoadAssetTyped(labelName, name, password, false, [](engine::Object* o) {
            return dynamic_cast<T*>(o) != nullptr;
        }));
    }
    template <class T>
    static T* LoadAsset(const EncryptLabelData& d, const std::string& password = "") {
        return LoadAsset<T>(d.LabelName(), d.Path(), password);
    }
    template <class T>
    static T* LoadAssetFromRes(const std::string& labelName, const std::string& name, const std::string& password = "") {
        return static_cast<T*>(LoadAssetTyped(labelName, name, password, true, [](engine::Object* o) {
            return dynamic_cast<T*>(o) != nullptr;
        }));
    }
    // `completed` runs with the asset; a missing asset (or sub-asset), a
    // damaged entry or a failed bundle load runs `failed` instead. A load
    // whose label is still loading waits for that load, then goes on.
    static std::shared_ptr<EncrypterRequest> LoadAssetAsync(const std::string& labelName, const std::string& name,
                                                            std::function<void(engine::Object*)> completed,
                                                            const std::string& password = "",
                                                            std::function<void(const std::string&)> failed = {});
    template <class T>
    static std::shared_ptr<EncrypterRequest> LoadAssetAsync(const std::string& labelName, const std::string& name,
                                                            std::function<void(T*)> completed,
                                                            const std::string& password = "",
                                                            std::function<void(const std::string&)> failed = {}) {
        return LoadAssetAsyncTyped(
            labelName, name,
            [completed](engine::Object* o) {
                if (completed) completed(static_cast<T*>(o));
            },
            password, std::move(failed), [](engine::Object* o) { return dynamic_cast<T*>(o) != nullptr; });
    }
    static void SetAssetLoadStartAsyncAction(const RequestAction& action);
    static void RemoveAssetLoadStartAsyncAction(const RequestAction& action);
    static void ExeAssetLoadStartAsyncAction(const std::shared_ptr<EncrypterRequest>& request);
    static void Unload(const std::string& labelName, bool unloadAllLoadedObjects);
    static void Unload(const EncryptLabelData& d, bool unloadAllLoadedObjects) { Unload(d.LabelName(), unloadAllLoadedObjects); }
    static void UnloadAsset(engine::Object* asset);
    static void UnloadAssetImmediate(engine::Object* asset);

    // ---- scenes ----
    // The engine's scene switch, at the end of this frame. Scenes are read from the
    // content folder, so nothing of the store is asked. An additive load is refused
    // with an error: the engine keeps one scene open.
    static void LoadScene(const std::string& sceneName, LoadSceneMode loadSceneMode = LoadSceneMode::Single);
    // The same, with a trailing scene-file extension (".json") taken off the name,
    // answered by an operation that ends when the switch has happened or cannot
    // happen any more. Never null.
    static std::shared_ptr<EncrypterSceneOperation> LoadSceneAsync(
        const std::string& sceneName, LoadSceneMode loadSceneMode = LoadSceneMode::Single);

private:
    using TypeTest = bool (*)(engine::Object*);
    static engine::Object* LoadAssetTyped(const std::string& labelName, const std::string& name,
                                          const std::string& password, bool fromRes, TypeTest isType);
    static std::shared_ptr<EncrypterRequest> LoadAssetAsyncTyped(const std::string& labelName, const std::string& name,
                                                                 std::function<void(engine::Object*)> completed,
                                                                 const std::string& password,
                                                                 std::function<void(const std::string&)> failed,
                                                                 TypeTest isType);
};

// Registers EncrypterCore for scene and template files, and the key data resource loader.
void RegisterEncrypterComponents();

}  // namespace Tumbra::Encrypter
