// The store's scene pass-throughs.
#include <memory>
#include <string>

#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/EncrypterSceneOperation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace Tumbra::Encrypter {

namespace {

constexpr std::string_view kSceneExtension = ".json";

// Reports through the log and not by an exception, so the caller has to end its own work
// afterwards.
void RefuseAdditive(const std::string& sceneName) {
    engine::Log::Error(EncrypterCore::MultiLangFormat(
        "[Encrypter] シーン「{0}」の追加ロードはできません",
        "[Encrypter] The scene 「{0}」 cannot be loaded additively", sceneName));
}

}  // namespace

void EncrypterCore::LoadScene(const std::string& sceneName, LoadSceneMode loadSceneMode) {
    if (loadSceneMode == LoadSceneMode::Additive) {
        RefuseAdditive(sceneName);
        return;
    }
    engine::SceneManager::LoadScene(sceneName);
}

std::shared_ptr<EncrypterSceneOperation> EncrypterCore::LoadSceneAsync(const std::string& sceneName,
                                                                       LoadSceneMode loadSceneMode) {
    std::string name = sceneName;
    // The strict size test keeps a name that is just ".json" from becoming empty. "Title.json" has
    // 10 characters and is cut by 5 to "Title"; LoadScene passes its name on uncut.
    if (name.size() > kSceneExtension.size() && name.ends_with(kSceneExtension))
        name.resize(name.size() - kSceneExtension.size());
    auto operation = std::make_shared<EncrypterSceneOperation>(name);
    if (loadSceneMode == LoadSceneMode::Additive) {
        RefuseAdditive(name);
        // Finished without being started: no switch is requested, and the caller still gets an
        // operation that has ended, not null.
        operation->Finish(false);
        return operation;
    }
    operation->Start();
    return operation;
}

}  // namespace Tumbra::Encrypter
