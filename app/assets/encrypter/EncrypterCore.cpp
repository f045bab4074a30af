/*
 * Keeps the loaded bundles, key data, passwords and registered manifests in static tables, which a
 * component in the scene supplies with settings. A bundle load lower-cases the label, looks it up
 * in the key data or the manifests, finds file and password, and puts an entry in loadedBundle;
 * asset loads and Unload work on that entry. Asynchronous bundle loads store the entry with its
 * request before the bundle is there, so later calls can join or wait. A package's manifest must
 * be loaded before its labels, and a bundle before its assets.
 */
#include "app/assets/encrypter/EncrypterCore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/assets/encrypter/BridgeAndroidBundleRequest.h"
#include "app/assets/encrypter/BridgeAssetBundle.h"
#include "app/assets/encrypter/BridgeAssetBundleRequest.h"
#include "app/assets/encrypter/EncrypterErrorDefine.h"
#include "app/assets/encrypter/EncrypterException.h"
#include "app/assets/encrypter/NameHash.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/AssetTypeRegistry.h"
#include "engine/bundle/BundleError.h"
#include "engine/bundle/FileReadStream.h"
#include "engine/bundle/MemoryReadStream.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/crypto/Hasher.h"

namespace Tumbra::Encrypter {

namespace E = EncrypterErrorDefine;
namespace fs = std::filesystem;

namespace {

// Holds plain pointers without owning them: the constructor adds the component and the destructor
// takes it out, so no entry outlives its object.
std::vector<EncrypterCore*>& LiveComponents() {
    static std::vector<EncrypterCore*> live;
    return live;
}

// Changes ASCII letters only, so the bytes of UTF-8 characters stay as they are and the result
// does not depend on the locale. Entries in loadedBundle are keyed by this form.
std::string ToLower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::string WithoutCr(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

// The search goes on behind the inserted value, so a value that itself contains the token is put
// in once and not expanded forever. The token must not be empty, because an empty one is found at
// every position.
std::string Replace(std::string text, std::string_view token, const std::string& value) {
    for (std::size_t p = text.find(token); p != std::string::npos; p = text.find(token, p + value.size())) {
        text.replace(p, token.size(), value);
    }
    return text;
}

[[noreturn]] void Raise(std::string_view j, std::string_view e) {
    throw EncrypterException(EncrypterCore::MultiLang(j, e));
}
[[noreturn]] void Raise(std::string_view j, std::string_view e, const std::string& v) {
    throw EncrypterException(EncrypterCore::MultiLangFormat(j, e, v));
}
[[noreturn]] void RaiseNotFound(std::string_view j, std::string_view e, const std::string& v) {
    throw EncrypterFileNotFoundException(EncrypterCore::MultiLangFormat(j, e, v));
}
void Warn(std::string_view j, std::string_view e, const std::string& v) {
    engine::Log::Warning(EncrypterCore::MultiLangFormat(j, e, v));
}

// A failed open of a bundle file: the Japanese text of one message, the English of another.
[[noreturn]] void RaiseOpenFailure(const std::string& path) {
    throw EncrypterFileNotFoundException(EncrypterCore::MultiLang(Replace(E::FailedFileOpen_J, "{0}", path),
                                                                  Replace(E::FileNotFound_E, "{0}", path)));
}

// A decrypting stream shared between the engine bundle (which reads it) and
// the store's entry (which closes it at unload).
class SharedStream : public engine::SeekableStream {
public:
    explicit SharedStream(std::shared_ptr<SeekableAesStream> s) : s_(std::move(s)) {}
    std::size_t Read(std::uint8_t* b, std::size_t n) override {
        // The store can dispose of the cipher while an engine bundle still holds this wrapper. A
        // late read then ends in a stream error instead of reaching the closed stream.
        if (s_->Disposed()) throw engine::StreamError("the cipher stream is closed");
        return s_->Read(b, n);
    }
    void Seek(std::uint64_t p) override { s_->Seek(p); }
    std::uint64_t Position() const override { return s_->Position(); }
    std::uint64_t Length() const override { return s_->Length(); }

private:
    std::shared_ptr<SeekableAesStream> s_;
};

// Two kinds of failure are kept apart. An unknown label raises the store's own exception in
// GetSalt, which passes unchanged; anything else thrown while the file is opened or the cipher is
// built is reported as a file that could not be opened.
std::shared_ptr<SeekableAesStream> GetStream(const std::string& labelName, const std::string& path,
                                             const std::string& password) {
    try {
        auto file = std::make_unique<engine::FileReadStream>(path);
        return std::make_shared<SeekableAesStream>(std::move(file), password,
                                                   EncrypterCore::GetSalt(labelName), 256, CipherMode::ECB,
                                                   PaddingMode::None);
    } catch (const EncrypterException&) {
        throw;
    } catch (const std::exception&) {
        RaiseOpenFailure(path);
    }
}

// An entry made by a synchronous load has no request and so is never loading. An entry from an
// asynchronous load keeps its request after the end, which is why isDone is asked as well.
bool IsLoading(const CacheData& d) {
    return d.bundleRequest && !d.bundleRequest->isDone();
}

// A label used as a file name must stay a plain name inside the cache folder.
void CheckLabelAsFileName(const std::string& label) {
    // The label is appended to a folder path, so "..", or a name with a slash, could lead out of
    // that folder. A colon has a meaning of its own in Windows paths, and a zero byte would end
    // the path early in a system call.
    const bool bad = label.empty() || label == "." || label == ".." || label.find('/') != std::string::npos ||
                     label.find('\\') != std::string::npos || label.find('\0') != std::string::npos ||
                     label.find(':') != std::string::npos;
    if (bad) Raise(E::InvalidLabelPath_J, E::InvalidLabelPath_E, label);
}

// The size is compared with the limit before the buffer is allocated, so an oversized file costs
// no memory. If the file shrinks between the size query and the read, the read comes up short and
// counts as a failed open.
std::vector<std::uint8_t> ReadFileBounded(const std::string& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) RaiseOpenFailure(path);
    if (size > maxBytes) throw EncrypterException("[Encrypter] file too large: " + path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        RaiseOpenFailure(path);
    return bytes;
}

std::string NotABundleMessage(const std::string& label, const std::string& detail) {
    return EncrypterCore::MultiLangFormat(E::NotABundle_J, E::NotABundle_E, label, detail);
}

// Only the engine's complaint about the format becomes the store's message; other exceptions, such
// as a failed allocation, reach the caller as they are.
std::shared_ptr<EncrypterBundle> OpenFromMemory(const std::string& label, std::vector<std::uint8_t> bytes) {
    try {
        return std::make_shared<BridgeAssetBundle>(engine::AssetBundle::LoadFromMemory(std::move(bytes)),
                                                   label);
    } catch (const engine::BundleError& e) {
        throw EncrypterException(NotABundleMessage(label, e.what()));
    }
}

// Registering an action again moves it to the end of the list instead of having it called twice.
// An empty action is ignored, so the loops that call the list can dereference each element.
void AddObserverOnce(std::vector<RequestAction>& list, const RequestAction& action) {
    if (!action) return;
    if (auto it = std::find(list.begin(), list.end(), action); it != list.end()) list.erase(it);
    list.push_back(action);
}

// Removes a label's entry when the load that made it failed (and only then).
void ForgetFailedLoad(const std::string& label, const EncrypterRequest* request) {
    // The pointer serves as an identity and is not dereferenced. After StaticReset the same label
    // may have been loaded anew, and the late failure of the old request must not remove the new
    // entry.
    auto it = EncrypterCore::loadedBundle.find(label);
    if (it != EncrypterCore::loadedBundle.end() && it->second.bundleRequest.get() == request) {
        EncrypterCore::loadedBundle.erase(it);
    }
}

}  // namespace

// ---------------------------------------------------------------- component

EncrypterCore::EncrypterCore() {
    loadBufferSize = 32;
    loadSpeedOnMemoryLoadAsync = 2;
    KeyData = keyData.Get();  // empty until the template's settings arrive
    LiveComponents().push_back(this);
}

EncrypterCore::~EncrypterCore() {
    auto& live = LiveComponents();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void EncrypterCore::VisitFields(engine::FieldVisitor& v) {
    v.Field("keyData", keyData);
    v.Field("loadBufferSize", loadBufferSize);
    v.Field("loadSpeedOnMemoryLoadAsync", loadSpeedOnMemoryLoadAsync);
}

void EncrypterCore::Start() {
    // A store that finds another one destroys its own object and returns before it touches the
    // shared settings or runs the init actions.
    if (engine::GameObject::FindObjectsOfType<EncrypterCore>(true).size() > 1) {
        engine::Destroy(GetGameObject());
        return;
    }
    engine::DontDestroyOnLoad(GetGameObject());
    // The first store of the run reads the packages' passwords that came with the key data.
    if (!KeyData) ReadPasswordMap();
    // The settings go in before the init actions run, since an action may load a bundle at once
    // and needs the key data for it.
    SetStaticVariants(keyData.Get(), loadBufferSize, loadSpeedOnMemoryLoadAsync);
    InvokeAfterInitAction();
}

// Loads read the static copies, so a value changed on the component while the program runs takes
// effect with the next load that uses the default.
void EncrypterCore::Update() {
    if (_loadBufferSize != loadBufferSize) _loadBufferSize = loadBufferSize;
    if (_loadSpeedOnMemoryLoadAsync != loadSpeedOnMemoryLoadAsync)
        _loadSpeedOnMemoryLoadAsync = loadSpeedOnMemoryLoadAsync;
}

void RegisterEncrypterComponents() {
    engine::ComponentRegistry::Register<EncrypterCore>("EncrypterCore");
    RegisterEncrypterResourceLoaders();
    engine::RegisterBundleCoreTypes();
}

// ------------------------------------------------------------------ set-up

void EncrypterCore::StaticReset() {
    for (auto& [label, entry] : loadedBundle) {
        // The engine bundle may read through the cipher, so it is unloaded first and the cipher
        // closed after it. Passing false leaves the objects already loaded from the bundle alive.
        if (entry.bundle) entry.bundle->Unload(false);
        if (entry.cryptSystem) entry.cryptSystem->Dispose();
    }
    loadedBundle.clear();
    loadedAdditionalBundle.clear();
    loadedAdditionalContents.clear();
    KeyData = nullptr;
    ReadPasswordMap();
    _loadBufferSize = 32;
    _loadSpeedOnMemoryLoadAsync = 2;
    afterInitAction.clear();
    language = 0;
    customPath.reset();
    bundleLoadStartAsyncAction.clear();
    assetLoadStartAsyncAction.clear();
}

// The map is emptied first, so a missing or unreadable file leaves no old passwords behind. A
// parse error is only logged; the lookups in GetPasswordFromMap and GetPasswordFromAdditionalMap
// raise the error later, when a password is really needed.
void EncrypterCore::ReadPasswordMap() {
    passwordMap = PasswordMap{};
    if (engine::Resources::Exists(std::string(PasswordMap::kResourcePath) + ".json")) {
        try {
            passwordMap = PasswordMap::FromJson(
                engine::Resources::ReadText(std::string(PasswordMap::kResourcePath) + ".json"));
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }
}

// The first key data wins: once KeyData is set, further calls change nothing, not even the buffer
// size and speed. If data is null the two numbers are still taken, and a later call can supply the
// key data.
void EncrypterCore::SetStaticVariants(EncrypterKeyData* data, std::uint32_t lbs, std::uint32_t speed) {
    if (KeyData) return;
    KeyData = data;
    _loadBufferSize = lbs;
    _loadSpeedOnMemoryLoadAsync = speed;
}

// Lets a load work before the component's Start has run: the settings are fetched from the first
// store in the world whose object carries the expected tag. Without a world or such an object
// nothing changes, and the callers raise their error about missing key data.
void EncrypterCore::SetStaticVariants() {
    if (KeyData || !engine::World::CurrentOrNull()) return;
    for (auto* core : engine::GameObject::FindObjectsOfType<EncrypterCore>(true)) {
        if (core->GetGameObject() && core->GetGameObject()->Tag() == "EncrypterCore") {
            SetStaticVariants(core->keyData.Get(), core->loadBufferSize, core->loadSpeedOnMemoryLoadAsync);
            return;
        }
    }
}

void EncrypterCore::RegistAfterInitAction(std::function<void()> action) {
    if (action) afterInitAction.push_back(std::move(action));
}

void EncrypterCore::InvokeAfterInitAction() {
    // The loop runs over a copy, because an action may register another one and so move the
    // vector's storage. The added action is not run in this round. The list itself is kept, so a
    // later store that gets through Start runs it again.
    auto actions = afterInitAction;
    for (auto& a : actions) a();
}

// ------------------------------------------------------------------ language

std::string EncrypterCore::MultiLang(std::string_view japanese, std::string_view english) {
    // 1 and 2 fix the language; any other value, including the 0 that StaticReset sets, leaves the
    // choice to the culture found below.
    if (language == 1) return std::string(japanese);
    if (language == 2) return std::string(english);
    std::string culture;
    if (currentCultureName) {
        culture = currentCultureName();
    } else {
        // The first variable that is set and not empty decides, in the usual POSIX order of
        // precedence. "ja_JP.UTF-8" loses its encoding part, becomes "ja-JP" and selects Japanese;
        // a bare "ja" does not match and gives English.
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(var);
            if (v && *v) {
                culture = v;
                break;
            }
        }
        culture = culture.substr(0, culture.find('.'));
        std::replace(culture.begin(), culture.end(), '_', '-');
    }
    return std::string(culture == "ja-JP" ? japanese : english);
}

std::string EncrypterCore::MultiLangFormat(std::string_view japanese, std::string_view english,
                                           const std::string& value) {
    return MultiLang(Replace(std::string(japanese), "{0}", value),
                     Replace(std::string(english), "{0}", value));
}

std::string EncrypterCore::MultiLangFormat(std::string_view japanese, std::string_view english,
                                           const std::string& value, const std::string& value2) {
    return MultiLang(Replace(Replace(std::string(japanese), "{0}", value), "{1}", value2),
                     Replace(Replace(std::string(english), "{0}", value), "{1}", value2));
}

// ------------------------------------------------------------ salt and paths

std::vector<std::uint8_t> EncrypterCore::SaltFromHashText(const std::string& hashText) {
    // Short texts are filled with the digit zero to 8 bytes, and longer ones are kept whole:
    // "1234" becomes "12340000", while a text of ten characters stays at ten bytes. Changing this
    // would change the salt, and files already encrypted could no longer be read.
    std::string text = hashText;
    while (text.size() < 8) text += '0';
    return {text.begin(), text.end()};
}

// The minus sign counts as a character of the text, so -42 gives "-4200000".
std::vector<std::uint8_t> EncrypterCore::SaltFromHash(std::int64_t hash) {
    return SaltFromHashText(std::to_string(hash));
}

// Looks in the key data first and in the manifests second, the same order as GetKeyReference, so
// the salt and the file path come from the same record. The label is compared as given; the loads
// pass it in lower case.
std::vector<std::uint8_t> EncrypterCore::GetSalt(const std::string& labelName) {
    if (KeyData) {
        if (auto it = KeyData->reference.find(labelName); it != KeyData->reference.end())
            return SaltFromHash(it->second.hash);
    }
    if (auto it = loadedAdditionalContents.find(labelName); it != loadedAdditionalContents.end()) {
        return SaltFromHash(it->second.hash);
    }
    Raise(E::LabelisNull_J, E::LabelisNull_E, labelName);
}

std::string EncrypterCore::GetPlatformPath() {
    // A custom path is used as it stands, without a platform folder below it, so it must point at
    // the folder that holds the bundles. The result carries no trailing slash; callers add it.
    if (customPath && !customPath->empty()) return *customPath;
    const std::string base =
        streamingAssetsPath ? *streamingAssetsPath : (engine::Resources::Root() / "StreamingAssets").string();
    switch (platform) {
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::OSXPlayer:
            return base + "/StandaloneOSX";
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::WindowsPlayer:
            // The 64-bit folder is preferred if it exists. Single files missing from it are looked
            // for in the 32-bit folder by the callers, through GetWindowsx86Path.
            return fs::is_directory(base + "/StandaloneWindows64") ? base + "/StandaloneWindows64"
                                                                   : base + "/StandaloneWindows";
        case RuntimePlatform::IPhonePlayer:
            return base + "/iOS";
        case RuntimePlatform::Android:
            return base + "/Android";
        case RuntimePlatform::LinuxPlayer:
            break;
    }
    return base + "/LinuxPlayer";
}

std::string EncrypterCore::GetWindowsx86Path() {
    if (customPath && !customPath->empty()) return *customPath;
    const std::string base =
        streamingAssetsPath ? *streamingAssetsPath : (engine::Resources::Root() / "StreamingAssets").string();
    return base + "/StandaloneWindows";
}

// The flag in the result is true for a label that came from a manifest. ChoosePassword relies on
// it to take the password from the manifest line. The asset path loses its carriage return here,
// because it is later joined with asset names.
std::pair<EncrypterKeyReference, bool> EncrypterCore::GetKeyReference(const std::string& labelName) {
    if (KeyData) {
        if (auto it = KeyData->reference.find(labelName); it != KeyData->reference.end())
            return {it->second, false};
    }
    if (auto it = loadedAdditionalContents.find(labelName); it != loadedAdditionalContents.end()) {
        return {{WithoutCr(it->second.assetPath), it->second.hash}, true};
    }
    Raise(E::NotBuildABundle_J, E::NotBuildABundle_E, labelName);
}

// The key data decides between two naming schemes: the label itself, which must first pass as a
// plain file name, or the hash as decimal text. The hash form needs no check, since it can hold
// only digits and a minus sign.
std::string EncrypterCore::GetAssetBundlePath(const EncrypterKeyReference& reference,
                                              const std::string& labelName) {
    if (KeyData && KeyData->fileName) {
        CheckLabelAsFileName(labelName);
        return GetPlatformPath() + "/" + labelName;
    }
    return GetPlatformPath() + "/" + std::to_string(reference.hash);
}

std::string EncrypterCore::GetAssetBundlePathWinx86(const EncrypterKeyReference& reference) {
    return GetWindowsx86Path() + "/" + std::to_string(reference.hash);
}

// ---------------------------------------------------------------- passwords

char EncrypterCore::PasswordCharacterSubstring(int index) {
    const int n = static_cast<int>(passwordMap.passCharacter.size());
    // A negative index counts from the end, but only once round: with 10 characters, -3 becomes 7,
    // while -11 becomes -1 and is refused.
    if (index < 0) index += n;
    if (index < 0 || index >= n) throw std::out_of_range("password character out of range");
    return passwordMap.passCharacter[static_cast<std::size_t>(index)];
}

namespace {

// Undoes a shift of each character by the hexadecimal digit at the same place in the key data's
// GUID. A stored character at position 5 of the alphabet with the digit 'c' (12) gives index -7,
// which PasswordCharacterSubstring takes as the seventh character from the end. The GUID must be
// at least as long as the stored text, and a dash or other non-digit at a used place gives no
// result.
std::optional<std::string> Unshift(const std::string& stored) {
    const std::string& guid = EncrypterCore::KeyData ? EncrypterCore::KeyData->keydataGUID : std::string();
    if (stored.size() > guid.size()) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto pos = EncrypterCore::passwordMap.passCharacter.find(stored[i]);
        const int a = pos == std::string::npos ? -1 : static_cast<int>(pos);
        const char g = guid[i];
        int b = -1;
        if (g >= '0' && g <= '9') b = g - '0';
        if (g >= 'a' && g <= 'f') b = g - 'a' + 10;
        if (g >= 'A' && g <= 'F') b = g - 'A' + 10;
        if (b < 0) return std::nullopt;
        try {
            out += EncrypterCore::PasswordCharacterSubstring(a - b);
        } catch (const std::out_of_range&) {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace

// A password given by the caller is returned at once, so such a load works without any map. A
// label missing from the map and an entry that can't be decoded raise the same message.
std::string EncrypterCore::GetPasswordFromMap(const std::string& password, const std::string& labelName) {
    if (!password.empty()) return password;
    auto it = passwordMap.map.find(labelName);
    std::optional<std::string> result;
    if (it != passwordMap.map.end()) result = Unshift(it->second);
    if (!result) Raise(E::NotFoundPasswordMap_J, E::NotFoundPasswordMap_E);
    return *result;
}

// Looks up by package name and, unlike GetPasswordFromMap, lets no caller's password take
// precedence.
std::string EncrypterCore::GetPasswordFromAdditionalMap(const std::string& packageName) {
    auto it = passwordMap.additionalMap.find(packageName);
    std::optional<std::string> result;
    if (it != passwordMap.additionalMap.end()) result = Unshift(it->second);
    if (!result) Raise(E::NotFoundPasswordAddMap_J, E::NotFoundPasswordAddMap_E);
    return *result;
}

void EncrypterCore::CheckNoEncryptError(const std::string& password, const std::string& labelName) {
    if (password.find(kNoEncryptMarker) != std::string::npos)
        Raise(E::NoEncryptBundle_J, E::NoEncryptBundle_E, labelName);
}

namespace {

// Password rule: a manifest line's own for additional labels, else the caller's or the map's.
std::string ChoosePassword(const std::string& labelName, bool additional, const std::string& password) {
    // The manifest's password wins even when the caller passed one. The lookup with at() relies on
    // the flag from GetKeyReference, which is true only for labels present in that table.
    std::string chosen = additional ? EncrypterCore::loadedAdditionalContents.at(labelName).password
                                    : EncrypterCore::GetPasswordFromMap(password, labelName);
    EncrypterCore::CheckNoEncryptError(chosen, labelName);
    return chosen;
}

// Has to come before the other lookups, as it fetches the settings if no store has started yet.
// After it returns, KeyData is not null and the label is known, so GetKeyReference and GetSalt
// find a record.
void ErrorCheck01(const std::string& label) {
    EncrypterCore::SetStaticVariants();
    if (!EncrypterCore::KeyData) Raise(E::KeyisNull_J, E::KeyisNull_E);
    if (!EncrypterCore::KeyData->reference.count(label) &&
        !EncrypterCore::loadedAdditionalContents.count(label)) {
        Raise(E::LabelisNull_J, E::LabelisNull_E, label);
    }
}

void ErrorCheck02(const std::string& path) {
    // For Android without a custom path the check is left out, and a missing file is reported by
    // the read itself.
    const bool androidPackage = EncrypterCore::platform == RuntimePlatform::Android &&
                                (!EncrypterCore::customPath || EncrypterCore::customPath->empty());
    if (androidPackage) return;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) RaiseNotFound(E::FileNotFound_J, E::FileNotFound_E, path);
}

// True means an entry exists, be it loaded or still loading, and a warning has then been logged;
// callers return without starting a second load.
bool ErrorCheck03(const std::string& label) {
    return EncrypterCore::IsLoadedBundle(label);
}

void ErrorCheck04(const std::string& label) {
    if (!EncrypterCore::loadedBundle.count(label)) Raise(E::UnloadedCache_J, E::UnloadedCache_E, label);
}

// True only while the entry's request is unfinished; a label without an entry gives false, so
// callers that need one must check for it separately. LoadAsset turns the warning off and just
// returns null.
bool ErrorCheck07(const std::string& label, bool warn = true) {
    auto it = EncrypterCore::loadedBundle.find(label);
    if (it == EncrypterCore::loadedBundle.end() || !IsLoading(it->second)) return false;
    if (warn) Warn(E::BundleLoading_J, E::BundleLoading_E, label);
    return true;
}

void ErrorCheck08(const std::string& label, const std::string& name) {
    // A name with a folder must carry an extension: "ui/icon" is refused, while "ui/icon.png" and
    // the plain "icon" pass. The dot may stand anywhere in the name.
    if (name.find('/') != std::string::npos && name.find('.') == std::string::npos) {
        throw EncrypterException(
            EncrypterCore::MultiLangFormat(E::RequestExtention_J, E::RequestExtention_E, label, name));
    }
}

bool IsWindows() {
    return EncrypterCore::platform == RuntimePlatform::WindowsPlayer ||
           EncrypterCore::platform == RuntimePlatform::WindowsEditor;
}

bool OnAndroidPackage() {
    return EncrypterCore::platform == RuntimePlatform::Android &&
           (!EncrypterCore::customPath || EncrypterCore::customPath->empty());
}

// The second Windows folder is tried only if the first path does not exist, and there the file is
// looked for under its hash, whatever naming scheme the key data uses. The returned path may still
// not exist; ErrorCheck02 deals with that.
std::string BundlePathFor(const EncrypterKeyReference& reference, const std::string& label) {
    std::string path = EncrypterCore::GetAssetBundlePath(reference, label);
    std::error_code ec;
    if (IsWindows() && !fs::exists(path, ec)) path = EncrypterCore::GetAssetBundlePathWinx86(reference);
    return path;
}

// A plain name is left for the bundle to resolve. With the asset path "assets/pack", the name
// "ui/icon.png" becomes "assets/pack/ui/icon.png", the full path inside the bundle.
std::string FullAssetPath(const EncrypterKeyReference& reference, const std::string& name) {
    if (name.find('/') == std::string::npos) return name;
    return WithoutCr(reference.assetPath) + "/" + name;
}

// The synchronous app-package read: the whole file, deciphered from position 0.
void LoadBundleForAndroid(const std::string& filePath, const std::string& labelName,
                          const std::string& password) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBounded(filePath, static_cast<std::uintmax_t>(INT32_MAX));
    } catch (const EncrypterException&) {
        Raise(E::FailedFileOpen_J, E::FailedFileOpen_E, filePath);
    }
    SeekableAesStream cipher(nullptr, password, EncrypterCore::GetSalt(labelName), 256, CipherMode::ECB,
                             PaddingMode::None);
    // The cipher has no source stream here; it works on the buffer passed to it, and that same
    // buffer is then opened as the bundle.
    cipher.Write(bytes.data(), 0, bytes.size());
    cipher.Dispose();
    // The entry has neither a cipher nor a request: there is no file to close at unload, and
    // GetBundleState reports it as completed.
    CacheData entry;
    entry.bundle = OpenFromMemory(labelName, std::move(bytes));
    EncrypterCore::loadedBundle[labelName] = std::move(entry);
}

// What the common steps of a file load give.
struct FileLoad {
    std::string label;
    EncrypterKeyReference reference;
    bool additional = false;
    std::string path;
    std::string password;
};

// The order decides which error a caller sees: missing key data or an unknown label first, then a
// missing file, and a password problem last. Everything after this call must use f.label, the
// lower-case form, because the tables are keyed by it.
FileLoad CommonSteps(const std::string& labelName, const std::string& password) {
    FileLoad f;
    f.label = ToLower(labelName);
    ErrorCheck01(f.label);
    std::tie(f.reference, f.additional) = EncrypterCore::GetKeyReference(f.label);
    f.path = BundlePathFor(f.reference, f.label);
    ErrorCheck02(f.path);
    f.password = ChoosePassword(f.label, f.additional, password);
    if (OnAndroidPackage()) Warn(E::WarringUseAndroid_J, E::WarringUseAndroid_E, f.path);
    return f;
}

std::function<std::string(const std::string&)> FailureText(const std::string& label) {
    return [label](const std::string& detail) {
        return EncrypterCore::MultiLangFormat(E::LoadFailed_J, E::LoadFailed_E, label, detail);
    };
}

// Runs a caller's handlers when an existing load ends (or at once when it has).
void FollowExisting(const CacheData& entry, std::function<void()> completed,
                    std::function<void(const std::string&)> failed) {
    // A finished entry runs the completed handler inside this call, before the load function has
    // returned its request, so callers must be ready for that.
    if (IsLoading(entry)) {
        if (completed) entry.bundleRequest->completed += [completed](engine::Object*) { completed(); };
        if (failed) entry.bundleRequest->failed += failed;
        return;
    }
    if (completed) completed();
}

std::shared_ptr<EncrypterRequest> LoadBundleAsyncForAndroid(const FileLoad& f,
                                                            std::function<void()> completed,
                                                            std::uint32_t chunkKiB, std::uint32_t pauseMs,
                                                            std::function<void(const std::string&)> failed) {
    auto request = std::make_shared<BridgeAndroidBundleRequest>(
        f.label, f.password, std::to_string(f.reference.hash), chunkKiB, static_cast<std::int32_t>(pauseMs));
    request->failureMessage_ = FailureText(f.label);
    const std::string label = f.label;
    // A plain pointer is captured instead of a shared one, since a handler that owned its own
    // request would keep it alive in a cycle.
    EncrypterRequest* raw = request.get();
    request->completed2 += [label](std::vector<std::uint8_t>& bytes) {
        auto bundle = OpenFromMemory(label, std::move(bytes));
        EncrypterCore::loadedBundle[label].bundle = std::move(bundle);
    };
    if (completed) request->completed += [completed](engine::Object*) { completed(); };
    request->failed += [label, raw](const std::string&) { ForgetFailedLoad(label, raw); };
    if (failed) request->failed += failed;
    // The entry is stored before StartLoad, so that the handlers above find it whenever the load
    // ends, and so that a second call for the label joins this load.
    CacheData entry;
    entry.bundleRequest = request;
    EncrypterCore::loadedBundle[label] = entry;
    request->StartLoad(f.path);
    EncrypterCore::ExeBundleLoadStartAsyncAction(request);
    return request;
}

}  // namespace

// ---------------------------------------------------------------- manifests

void EncrypterCore::LoadAdditionalContents(const std::string& packageName) {
    if (loadedAdditionalBundle.count(packageName)) {
        Warn(E::ABundleCached_J, E::ABundleCached_E, packageName);
        return;
    }
    SetStaticVariants();
    if (!KeyData) Raise(E::KeyisNull_J, E::KeyisNull_E);
    // One text serves twice: it is the manifest's file name and, further down, the source of its
    // salt.
    const std::string hashText = GetNameHashText(packageName);
    std::string path = GetPlatformPath() + "/" + hashText;
    if (!KeyData->allBundleList.count(packageName))
        Raise(E::NotBuildABundle_J, E::NotBuildABundle_E, packageName);
    std::error_code ec;
    if (IsWindows() && !fs::exists(path, ec)) path = GetWindowsx86Path() + "/" + hashText;
    if (!fs::is_regular_file(path, ec)) {
        throw EncrypterFileNotFoundException(
            MultiLangFormat(E::NotFoundABundle_J, E::NotFoundABundle_E, packageName, path));
    }
    const std::string password = GetPasswordFromAdditionalMap(packageName);
    CheckNoEncryptError(password, packageName);

    // Uses the same limit as ParseManifest, so a manifest that is too large is refused before it
    // is read and deciphered.
    auto bytes = ReadFileBounded(path, EncrypterAdditionalContentsData::kMaxManifestBytes);
    SeekableAesStream cipher(nullptr, password, SaltFromHashText(hashText), 256, CipherMode::ECB,
                             PaddingMode::None);
    cipher.Write(bytes.data(), 0, bytes.size());
    cipher.Dispose();

    // Parse and check everything first: a manifest registers whole or not at all.
    std::vector<EncrypterAdditionalContentsData> lines;
    try {
        lines = EncrypterAdditionalContentsData::ParseManifest(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // Catches a label that an earlier package registered as well as one that occurs twice in
        // this manifest. The count is tested before it is raised: the first occurrence sees 0 and
        // passes, the second sees 1 and is refused.
        std::map<std::string, int> seen;
        for (const auto& l : lines) {
            if (loadedAdditionalContents.count(l.labelName) || seen[l.labelName]++ > 0) {
                throw std::invalid_argument("label \"" + l.labelName + "\" is already registered");
            }
        }
    } catch (const std::invalid_argument& e) {
        throw EncrypterException(
            MultiLangFormat(E::InvalidManifest_J, E::InvalidManifest_E, packageName, e.what()));
    }
    if (lines.empty()) return;  // an empty manifest leaves the package not loaded
    // Nothing before this point has changed the tables, so any of the errors above leaves them as
    // they were.
    auto& labels = loadedAdditionalBundle[packageName];
    for (auto& l : lines) {
        labels.push_back(l.labelName);
        // The key is a copy because the record is moved into the table in the same call and has to
        // keep its own labelName.
        std::string label = l.labelName;
        loadedAdditionalContents.emplace(std::move(label), std::move(l));
    }
}

bool EncrypterCore::CheckAdditionalBundleLoaded(const std::string& packageName) {
    return loadedAdditionalBundle.count(packageName) > 0;
}

bool EncrypterCore::CheckAdditionalBundleLoaded(const EncryptLabelData& labelData) {
    return CheckAdditionalBundleLoaded(labelData.LabelName());
}

// The label must come from a registered manifest, otherwise an exception is raised. A file that is
// absent or can't be read gives an empty text instead, so the caller can treat it as not there
// yet.
std::string EncrypterCore::GetFileHash(const std::string& labelName) {
    auto it = loadedAdditionalContents.find(labelName);
    if (it == loadedAdditionalContents.end()) Raise(E::ALabelisNull_J, E::ALabelisNull_E, labelName);
    const std::string path = GetPlatformPath() + "/" + std::to_string(it->second.hash);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return "";
    try {
        return engine::crypto::Sha1FileHex(path, engine::crypto::HexCase::Upper);
    } catch (const std::exception&) {
        return "";
    }
}

// Returns the hash the manifest promises, without reading any file. An unknown label gives an
// empty text here, where GetFileHash raises.
std::string EncrypterCore::GetManifestHash(const std::string& labelName) {
    auto it = loadedAdditionalContents.find(labelName);
    return it == loadedAdditionalContents.end() ? std::string() : WithoutCr(it->second.fileHash);
}

// The computed digest is in upper case and compared as text, so the manifest's digits must be in
// upper case to match. A missing or unreadable file counts as a mismatch; only an unregistered
// label raises.
bool EncrypterCore::CheckAddtionalFileHash(const std::string& labelName) {
    auto it = loadedAdditionalContents.find(labelName);
    if (it == loadedAdditionalContents.end()) Raise(E::ALabelisNull_J, E::ALabelisNull_E, labelName);
    const EncrypterKeyReference reference{WithoutCr(it->second.assetPath), it->second.hash};
    std::string path = GetPlatformPath() + "/" + std::to_string(reference.hash);
    std::error_code ec;
    if (IsWindows() && !fs::exists(path, ec)) path = GetAssetBundlePathWinx86(reference);
    if (!fs::is_regular_file(path, ec)) return false;
    try {
        return engine::crypto::Sha1FileHex(path, engine::crypto::HexCase::Upper) ==
               WithoutCr(it->second.fileHash);
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<std::string> EncrypterCore::GetAdditionalDataLabel(const std::string& packageName) {
    auto it = loadedAdditionalBundle.find(packageName);
    if (it == loadedAdditionalBundle.end()) Raise(E::ABundleNoCached_J, E::ABundleNoCached_E, packageName);
    return it->second;
}

std::vector<std::string> EncrypterCore::GetAllAdditionalDataLabel() {
    std::vector<std::string> out;
    for (const auto& [label, line] : loadedAdditionalContents) out.push_back(label);
    return out;
}

EncrypterAdditionalContentsData EncrypterCore::GetAdditionalContentsData(const std::string& labelName) {
    auto it = loadedAdditionalContents.find(labelName);
    if (it == loadedAdditionalContents.end()) Raise(E::ALabelisNull_J, E::ALabelisNull_E, labelName);
    return it->second;
}

std::vector<std::string> EncrypterCore::GetAllInternalLabel() {
    std::vector<std::string> out;
    if (KeyData) {
        for (const auto& [label, ref] : KeyData->reference) out.push_back(label);
    }
    return out;
}

void EncrypterCore::UnloadAdditionalContents(const std::string& packageName) {
    if (loadedAdditionalBundle.empty() && loadedAdditionalContents.empty()) {
        engine::Log::Info(MultiLang(E::ABundleAlreadyCleared_J, E::ABundleAlreadyCleared_E));
        return;
    }
    auto it = loadedAdditionalBundle.find(packageName);
    if (it == loadedAdditionalBundle.end()) return;
    // Works on a copy of the list, so the loop does not depend on the table's entry while bundles
    // are being unloaded.
    const auto labels = it->second;
    for (const auto& label : labels) {
        if (!loadedAdditionalContents.count(label)) continue;
        // The bundle goes first: Unload checks that the label is known, and would raise for a
        // loaded bundle if its manifest record were already erased.
        Unload(label, true);
        loadedAdditionalContents.erase(label);
    }
    loadedAdditionalBundle.erase(packageName);
}

void EncrypterCore::UnloadAdditionalContents() {
    // The names are gathered first because each call below erases from the map, which would
    // invalidate the iterator of a loop running over it.
    std::vector<std::string> names;
    for (const auto& [name, labels] : loadedAdditionalBundle) names.push_back(name);
    for (const auto& n : names) UnloadAdditionalContents(n);
}

// ------------------------------------------------------------ bundle loading

bool EncrypterCore::IsLoadedBundle(const std::string& labelName) {
    if (!loadedBundle.count(labelName)) return false;
    Warn(E::BundleCached_J, E::BundleCached_E, labelName);
    return true;
}

// Also true while an asynchronous load is under way, so it does not promise that assets can be
// read yet; GetBundleState tells the two apart. Raises if no key data can be found.
bool EncrypterCore::CheckBundleLoaded(const std::string& labelName) {
    SetStaticVariants();
    if (!KeyData) Raise(E::KeyisNull_J, E::KeyisNull_E);
    return loadedBundle.count(ToLower(labelName)) > 0;
}

// No value means no entry, which is also the answer after a failed load, because its entry is
// removed. An entry without a request was loaded synchronously and is therefore complete.
std::optional<EncrypterRequestState> EncrypterCore::GetBundleState(const std::string& labelName) {
    auto it = loadedBundle.find(ToLower(labelName));
    if (it == loadedBundle.end()) return std::nullopt;
    if (it->second.bundleRequest) return it->second.bundleRequest->state();
    return EncrypterRequestState::Completed;
}

std::vector<std::string> EncrypterCore::GetLoadedAssetBundles() {
    std::vector<std::string> out;
    for (const auto& [label, entry] : loadedBundle) out.push_back(label);
    return out;
}

void EncrypterCore::SetBundleLoadStartAsyncAction(const RequestAction& action) {
    AddObserverOnce(bundleLoadStartAsyncAction, action);
}

void EncrypterCore::RemoveBundleLoadStartAsyncAction(const RequestAction& action) {
    auto& l = bundleLoadStartAsyncAction;
    l.erase(std::remove(l.begin(), l.end(), action), l.end());
}

void EncrypterCore::ExeBundleLoadStartAsyncAction(const std::shared_ptr<EncrypterRequest>& request) {
    // A copy is walked, so an observer may remove itself or add another while it is being called.
    auto copy = bundleLoadStartAsyncAction;
    for (auto& a : copy) (*a)(request);
}

bool EncrypterCore::LoadBundleFromStream(const std::string& labelName, const std::string& password,
                                         std::uint32_t lbs) {
    // Returns false when the label already has an entry and true after a new load; failures are
    // exceptions. The cached case is settled before CommonSteps, so it needs neither the file nor
    // a password.
    if (ErrorCheck03(ToLower(labelName))) return false;
    const FileLoad f = CommonSteps(labelName, password);
    if (OnAndroidPackage()) {
        LoadBundleForAndroid(f.path, f.label, f.password);
        return true;
    }
    (void)lbs;  // the engine bundle reads what it needs; there is no managed read buffer to size
    auto cipher = GetStream(f.label, f.path, f.password);
    std::unique_ptr<engine::AssetBundle> bundle;
    try {
        bundle = engine::AssetBundle::LoadFromStream(std::make_unique<SharedStream>(cipher));
    } catch (const engine::BundleError& e) {
        // No entry will own the cipher after this failure, so it is disposed of here to close the
        // file.
        cipher->Dispose();
        throw EncrypterException(NotABundleMessage(f.label, e.what()));
    }
    CacheData entry;
    entry.bundle = std::make_shared<BridgeAssetBundle>(std::move(bundle), f.label);
    // The bundle reads through the same cipher later on, whenever assets are loaded. The file
    // therefore stays open until Unload disposes of it.
    entry.cryptSystem = cipher;
    loadedBundle[f.label] = std::move(entry);
    return true;
}

bool EncrypterCore::LoadBundleFromMemory(const std::string& labelName, const std::string& password) {
    if (ErrorCheck03(ToLower(labelName))) return false;
    const FileLoad f = CommonSteps(labelName, password);
    if (OnAndroidPackage()) {
        LoadBundleForAndroid(f.path, f.label, f.password);
        return true;
    }
    auto cipher = GetStream(f.label, f.path, f.password);
    // Checked before the buffer is allocated; the limit is 2147483647 bytes.
    if (cipher->Length() > static_cast<std::uint64_t>(INT32_MAX)) {
        throw EncrypterException(
            MultiLangFormat(E::LoadFailed_J, E::LoadFailed_E, f.label, "file too large"));
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(cipher->Length()));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t got = cipher->Read(bytes.data() + done, bytes.size() - done);
        if (got == 0) break;
        done += got;
    }
    // Everything has been read, so the file can be closed at once. The entry below stores no
    // cipher, which is the difference from LoadBundleFromStream.
    cipher->Dispose();
    bytes.resize(done);
    CacheData entry;
    entry.bundle = OpenFromMemory(f.label, std::move(bytes));
    loadedBundle[f.label] = std::move(entry);
    return true;
}

// Repeats the steps of CommonSteps without the file check, because the bytes come from the
// built-in resources and there is no path to test. For the same reason LoadAssetTyped has its
// fromRes flag.
bool EncrypterCore::LoadBundleFromRes(const std::string& labelName, const std::string& password,
                                      std::uint32_t) {
    const std::string label = ToLower(labelName);
    if (ErrorCheck03(label)) return false;
    ErrorCheck01(label);
    const auto [reference, additional] = GetKeyReference(label);
    const std::string chosen = ChoosePassword(label, additional, password);
    // Built-in bundles lie under "Android" on every platform.
    const std::string resourcePath = "Android/" + std::to_string(reference.hash);
    std::shared_ptr<SeekableAesStream> cipher;
    try {
        auto bytes = engine::Resources::ReadBytes(resourcePath);
        cipher = std::make_shared<SeekableAesStream>(
            std::make_unique<engine::MemoryReadStream>(std::move(bytes)), chosen, GetSalt(label), 256,
            CipherMode::ECB, PaddingMode::None);
    } catch (const EncrypterException&) {
        throw;
    } catch (const std::exception&) {
        RaiseOpenFailure(resourcePath);
    }
    std::unique_ptr<engine::AssetBundle> bundle;
    try {
        bundle = engine::AssetBundle::LoadFromStream(std::make_unique<SharedStream>(cipher));
    } catch (const engine::BundleError& e) {
        throw EncrypterException(NotABundleMessage(label, e.what()));
    }
    CacheData entry;
    entry.bundle = std::make_shared<BridgeAssetBundle>(std::move(bundle), label);
    entry.cryptSystem = cipher;
    loadedBundle[label] = std::move(entry);
    return true;
}

std::shared_ptr<EncrypterRequest> EncrypterCore::LoadBundleFromStreamAsync(
    const std::string& labelName, std::function<void()> completed, const std::string& password,
    std::uint32_t lbs, std::function<void(const std::string&)> failed) {
    const std::string lower = ToLower(labelName);
    if (ErrorCheck03(lower)) {
        // The entry is known to exist, so the index operator adds nothing. The returned request is
        // null if the label was loaded synchronously; callers must not rely on getting one, and
        // should use the completed handler.
        const CacheData& existing = loadedBundle[lower];
        FollowExisting(existing, completed, failed);
        return existing.bundleRequest;
    }
    const FileLoad f = CommonSteps(labelName, password);
    if (OnAndroidPackage()) {
        return LoadBundleAsyncForAndroid(f, completed, lbs != 0 ? lbs : _loadBufferSize,
                                         _loadSpeedOnMemoryLoadAsync, failed);
    }
    auto cipher = GetStream(f.label, f.path, f.password);
    auto create = engine::AssetBundle::LoadFromStreamAsync(std::make_unique<SharedStream>(cipher));
    auto request = std::make_shared<BridgeAssetBundleRequest>(create, f.label);
    ExeBundleLoadStartAsyncAction(request);
    const std::string label = f.label;
    EncrypterRequest* raw = request.get();
    if (completed) request->completed += [completed](engine::Object*) { completed(); };
    request->failed += [label, raw](const std::string&) { ForgetFailedLoad(label, raw); };
    if (failed) request->failed += failed;
    // Stored without a bundle for now; the callback below fills it in and recognises the entry by
    // its request. It therefore has to be in the table before OnCompleted is called.
    CacheData entry;
    entry.cryptSystem = cipher;
    entry.bundleRequest = request;
    loadedBundle[label] = entry;
    // The callback holds the request weakly, so it does not keep it alive; normally the table
    // entry does that. If the request is gone, there is nobody left to inform.
    std::weak_ptr<BridgeAssetBundleRequest> weak = request;
    create->OnCompleted([weak, label, cipher](engine::AssetBundleCreateRequest& done) {
        auto self = weak.lock();
        if (!self) return;
        if (done.Failed()) {
            cipher->Dispose();
            std::string detail = "unknown failure";
            try {
                std::rethrow_exception(done.Error());
            } catch (const std::exception& e) {
                detail = e.what();
            }
            self->LoadFailed(NotABundleMessage(label, detail));
            return;
        }
        auto it = loadedBundle.find(label);
        if (it == loadedBundle.end() || it->second.bundleRequest != self) {
            // Unloaded or replaced meanwhile: nothing to register.
            done.TakeBundle();
            cipher->Dispose();
            self->LoadFailed(MultiLangFormat(E::UnloadedCache_J, E::UnloadedCache_E, label));
            return;
        }
        // The bundle must be in the entry before LoadComplete, because completion handlers, among
        // them asset loads that were waiting for this bundle, look it up straight away.
        it->second.bundle = std::make_shared<BridgeAssetBundle>(done.TakeBundle(), label);
        self->LoadComplete(nullptr);
    });
    return request;
}

std::shared_ptr<EncrypterRequest> EncrypterCore::LoadBundleFromMemoryAsync(
    const std::string& labelName, std::function<void()> completed, const std::string& password,
    std::uint32_t lbs, std::uint32_t loadSpeed, std::function<void(const std::string&)> failed) {
    const std::string lower = ToLower(labelName);
    if (ErrorCheck03(lower)) {
        const CacheData& existing = loadedBundle[lower];
        FollowExisting(existing, completed, failed);
        return existing.bundleRequest;
    }
    const FileLoad f = CommonSteps(labelName, password);
    // Zero stands for "not given" in both parameters and selects the store's current setting, so a
    // pause of zero can't be asked for through this argument.
    const std::uint32_t pause = loadSpeed != 0 ? loadSpeed : _loadSpeedOnMemoryLoadAsync;
    const std::uint32_t chunk = lbs != 0 ? lbs : _loadBufferSize;
    if (OnAndroidPackage())
        return LoadBundleAsyncForAndroid(f, completed, chunk, _loadSpeedOnMemoryLoadAsync, failed);
    auto cipher = GetStream(f.label, f.path, f.password);
    const auto length = static_cast<std::int64_t>(cipher->Length());
    auto request = std::make_shared<BridgeAssetBundleRequest>(cipher, f.label, length, chunk,
                                                              static_cast<std::int32_t>(pause));
    request->failureMessage_ = FailureText(f.label);
    ExeBundleLoadStartAsyncAction(request);
    const std::string label = f.label;
    EncrypterRequest* raw = request.get();
    // Attached before the worker starts, so its completion always finds them.
    request->completed2 += [label, raw](std::vector<std::uint8_t>& bytes) {
        // Runs in the hand-over after the worker has finished. If the entry was removed or
        // replaced meanwhile, the exception is caught in Mode2 and turned into a failed request.
        auto it = loadedBundle.find(label);
        if (it == loadedBundle.end() || it->second.bundleRequest.get() != raw) {
            throw EncrypterException(MultiLangFormat(E::UnloadedCache_J, E::UnloadedCache_E, label));
        }
        // A damaged or wrongly keyed file is refused here and fails the request
        // (no endless restart of the same load).
        it->second.bundle = OpenFromMemory(label, std::move(bytes));
    };
    if (completed) request->completed += [completed](engine::Object*) { completed(); };
    request->failed += [label, raw](const std::string&) { ForgetFailedLoad(label, raw); };
    if (failed) request->failed += failed;
    CacheData entry;
    entry.cryptSystem = cipher;
    entry.bundleRequest = request;
    // Must come before Mode2, since the handler above looks for this entry when the worker's bytes
    // arrive.
    loadedBundle[label] = entry;
    request->Mode2(length);
    return request;
}

// ------------------------------------------------------------- asset loading

engine::Object* EncrypterCore::LoadAsset(const std::string& labelName, const std::string& name,
                                         const std::string& password) {
    const std::string label = ToLower(labelName);
    const std::string lowerName = ToLower(name);
    // The loaded check comes first, so a known label that is not loaded is reported as such. While
    // the bundle is still loading the result is null without an exception, so null here means "not
    // yet".
    ErrorCheck04(label);
    ErrorCheck01(label);
    ErrorCheck08(label, lowerName);
    if (ErrorCheck07(label, false)) return nullptr;
    const auto [reference, additional] = GetKeyReference(label);
    ErrorCheck02(BundlePathFor(reference, label));
    // The chosen password is not used, as the bundle is already open. The call is made for its
    // errors: a load without a valid password source fails here just as the bundle load would.
    ChoosePassword(label, additional, password);
    auto& entry = loadedBundle.at(label);
    if (!entry.bundle) Raise(E::UnloadedCache_J, E::UnloadedCache_E, label);
    return entry.bundle->LoadAsset(FullAssetPath(reference, lowerName));
}

engine::Object* EncrypterCore::LoadAssetTyped(const std::string& labelName, const std::string& name,
                                              const std::string& password, bool fromRes, TypeTest isType) {
    const std::string label = ToLower(labelName);
    const std::string lowerName = ToLower(name);
    ErrorCheck04(label);
    ErrorCheck01(label);
    if (ErrorCheck07(label)) return nullptr;
    const auto [reference, additional] = GetKeyReference(label);
    // A bundle from the built-in resources has no file in the platform folder, so this check would
    // refuse it.
    if (!fromRes) ErrorCheck02(BundlePathFor(reference, label));
    ChoosePassword(label, additional, password);
    auto& entry = loadedBundle.at(label);
    if (!entry.bundle) Raise(E::UnloadedCache_J, E::UnloadedCache_E, label);
    // typeid(void): the generic form (main asset named by the text before the last ">").
    return entry.bundle->LoadAssetOfType(FullAssetPath(reference, lowerName), typeid(void), isType);
}

std::shared_ptr<EncrypterRequest> EncrypterCore::LoadAssetAsync(
    const std::string& labelName, const std::string& name, std::function<void(engine::Object*)> completed,
    const std::string& password, std::function<void(const std::string&)> failed) {
    return LoadAssetAsyncTyped(labelName, name, std::move(completed), password, std::move(failed),
                               [](engine::Object* o) { return o != nullptr; });
}

namespace {

void StartAssetLoad(const std::shared_ptr<BridgeAssetBundleRequest>& request, const std::string& label,
                    const std::string& fullName, const std::string& lowerName,
                    bool (*isType)(engine::Object*)) {
    // The entry is looked up afresh, because in the waiting case time has passed since the
    // caller's checks. Without a usable bundle the request fails through its handlers and no
    // exception is thrown.
    auto it = EncrypterCore::loadedBundle.find(label);
    auto* bridge = it == EncrypterCore::loadedBundle.end()
                       ? nullptr
                       : dynamic_cast<BridgeAssetBundle*>(it->second.bundle.get());
    if (!bridge || !bridge->GetAssetBundle()) {
        request->LoadFailed(EncrypterCore::MultiLangFormat(E::UnloadedCache_J, E::UnloadedCache_E, label));
        return;
    }
    auto engineRequest = bridge->LoadAssetAsync(fullName);
    // From here on the request's progress and asset come from the engine request; before this,
    // progress is 0.
    request->AttachAssetRequest(engineRequest);
    // The engine's callback does not keep the request alive. Someone has to hold the request
    // returned by LoadAssetAsyncTyped, or its completion handlers are not called.
    std::weak_ptr<BridgeAssetBundleRequest> weak = request;
    engineRequest->OnCompleted([weak, label, lowerName, isType](engine::AssetBundleRequest& done) {
        auto self = weak.lock();
        if (!self) return;
        const auto notRegistered =
            EncrypterCore::MultiLangFormat(E::LabelisNull2_J, E::LabelisNull2_E, label, lowerName);
        if (done.Failed()) {
            self->LoadFailed(notRegistered);
            return;
        }
        engine::Object* chosen = done.Asset();
        if (lowerName.find('>') != std::string::npos) {
            const auto all = done.AllAssets();
            // For "icons>play" the engine returns the main asset with its parts, and the one named
            // "play" is picked, ignoring ASCII case. If there are several objects but none of that
            // name, the request fails; with fewer than two, the engine's own choice stands.
            if (all.size() >= 2) {
                chosen = nullptr;
                const std::string wanted = ToLower(lowerName.substr(lowerName.find_last_of('>') + 1));
                for (auto* o : all) {
                    if (ToLower(o->Name()) == wanted) {
                        chosen = o;
                        break;
                    }
                }
            }
        }
        if (!chosen) {
            self->LoadFailed(notRegistered);
            return;
        }
        // Tested before completion, so typed handlers don't receive an object of another type and
        // the caller learns of it through the failed handlers.
        if (!isType(chosen)) {
            self->LoadFailed(
                EncrypterCore::MultiLangFormat(E::LoadFailed_J, E::LoadFailed_E, label,
                                               "the asset \"" + lowerName + "\" is of another type"));
            return;
        }
        // An exception from a caller's handler is logged here, so it does not escape into the
        // engine's callback. The request is not failed for it, because the asset itself was
        // loaded.
        try {
            self->LoadComplete(chosen);
        } catch (const std::exception& e) {
            engine::Log::Error("[Encrypter] a completion handler of {} failed: {}", label, e.what());
        }
    });
}

}  // namespace

std::shared_ptr<EncrypterRequest> EncrypterCore::LoadAssetAsyncTyped(
    const std::string& labelName, const std::string& name, std::function<void(engine::Object*)> completed,
    const std::string& password, std::function<void(const std::string&)> failed, TypeTest isType) {
    const std::string label = ToLower(labelName);
    const std::string lowerName = ToLower(name);
    ErrorCheck04(label);
    ErrorCheck01(label);
    ErrorCheck08(label, lowerName);
    const bool waiting = ErrorCheck07(label);
    const auto [reference, additional] = GetKeyReference(label);
    ErrorCheck02(BundlePathFor(reference, label));
    ChoosePassword(label, additional, password);
    const std::string fullName = FullAssetPath(reference, lowerName);

    // Created without an engine request, since that exists only once the bundle is there;
    // StartAssetLoad attaches it later. This gives the caller the same kind of object in both
    // cases.
    auto request = std::make_shared<BridgeAssetBundleRequest>(std::shared_ptr<engine::AssetBundleRequest>(),
                                                              label, lowerName);
    if (completed) request->completed += completed;
    if (failed) request->failed += failed;
    if (waiting) {
        // The bundle is still loading: go on when it is there, fail when its load fails.
        auto bundleRequest = loadedBundle.at(label).bundleRequest;
        // The bundle's request must not own every asset request that waits for it, so both
        // handlers hold it weakly and skip one that has been dropped.
        std::weak_ptr<BridgeAssetBundleRequest> weak = request;
        bundleRequest->completed += [weak, label, fullName, lowerName, isType](engine::Object*) {
            if (auto self = weak.lock()) StartAssetLoad(self, label, fullName, lowerName, isType);
        };
        bundleRequest->failed += [weak](const std::string& message) {
            if (auto self = weak.lock()) self->LoadFailed(message);
        };
    } else {
        StartAssetLoad(request, label, fullName, lowerName, isType);
    }
    // Comes after the start, so an observer may be given a request that has already failed, for
    // example when the bundle was not usable.
    ExeAssetLoadStartAsyncAction(request);
    return request;
}

void EncrypterCore::SetAssetLoadStartAsyncAction(const RequestAction& action) {
    AddObserverOnce(assetLoadStartAsyncAction, action);
}

void EncrypterCore::RemoveAssetLoadStartAsyncAction(const RequestAction& action) {
    auto& l = assetLoadStartAsyncAction;
    l.erase(std::remove(l.begin(), l.end(), action), l.end());
}

void EncrypterCore::ExeAssetLoadStartAsyncAction(const std::shared_ptr<EncrypterRequest>& request) {
    auto copy = assetLoadStartAsyncAction;
    for (auto& a : copy) (*a)(request);
}

void EncrypterCore::Unload(const std::string& labelName, bool unloadAllLoadedObjects) {
    const std::string label = ToLower(labelName);
    auto it = loadedBundle.find(label);
    if (it == loadedBundle.end()) return;
    // A bundle that is still loading is not unloaded: the call only logs a warning, and the caller
    // has to repeat it after the load has ended. A label without an entry is passed over silently.
    if (ErrorCheck07(label)) return;
    ErrorCheck01(label);
    // The entry is taken out of the table before anything is closed, so code that runs during the
    // unload already sees the label as not loaded. The cipher is closed last, because the bundle
    // may read through it until then.
    CacheData entry = std::move(it->second);
    loadedBundle.erase(it);
    if (entry.bundle) entry.bundle->Unload(unloadAllLoadedObjects);
    if (entry.cryptSystem) entry.cryptSystem->Dispose();  // closes the file of a stream load
}

// Leaves the store's tables alone: the bundle the asset came from stays loaded until Unload is
// called for its label.
void EncrypterCore::UnloadAsset(engine::Object* asset) {
    if (asset) engine::Destroy(asset);
}

void EncrypterCore::UnloadAssetImmediate(engine::Object* asset) {
    if (asset) engine::DestroyImmediate(asset);
}

bool EncryptLabelData::additionalData() const {
    // Without key data every label counts as additional. The name is compared as given, with no
    // change of case.
    return !(EncrypterCore::KeyData && EncrypterCore::KeyData->reference.count(labelName));
}

}  // namespace Tumbra::Encrypter
