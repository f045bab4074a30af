/*
 * Follows one scene switch to its end and reports the outcome once. Start registers a listener
 * that reports success when the asked-for scene loads, then requests the switch and leaves a
 * per-frame task to report failure. Both meet in Finish, where the first outcome wins. Listener
 * and task hold weak pointers, so neither keeps alive an operation that its callers have dropped.
 */
#include "app/assets/encrypter/EncrypterSceneOperation.h"

#include "app/assets/encrypter/EncrypterCore.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"

namespace Tumbra::Encrypter {

namespace {

bool PendingIs(const std::string& name) {
    auto* world = engine::World::CurrentOrNull();
    return world && world->pendingSceneLoad && *world->pendingSceneLoad == name;
}

// Checks after each frame's scene switch whether the asked-for scene came. While
// any switch is still pending the answer may yet come (a request made during a
// switch is carried out in the next frame's).
engine::Task<> Follow(std::weak_ptr<EncrypterSceneOperation> weak) {
    while (true) {
        co_await engine::NextFrame(engine::Phase::Input);
        auto op = weak.lock();
        if (!op || op->isDone()) co_return;
        // Only a pending switch to this very scene keeps the wait going. With nothing pending, or
        // another scene's name in its place, the operation fails.
        if (PendingIs(op->SceneName())) continue;
        engine::Log::Error(EncrypterCore::MultiLangFormat("[Encrypter] シーン「{0}」はロードされませんでした",
                                                          "[Encrypter] The scene 「{0}」 was not loaded",
                                                          op->SceneName()));
        op->Finish(false);
        co_return;
    }
}

}  // namespace

EncrypterSceneOperation::~EncrypterSceneOperation() {
    if (listenerId) engine::SceneManager::RemoveSceneLoadedListener(listenerId);
}

void EncrypterSceneOperation::AddCompleted(std::function<void(bool)> action) {
    if (!action) return;
    if (done) {
        action(succeeded);
        return;
    }
    completed.push_back(std::move(action));
}

void EncrypterSceneOperation::Start() {
    std::weak_ptr<EncrypterSceneOperation> weak = weak_from_this();
    listenerId = engine::SceneManager::AddSceneLoadedListener([weak](engine::Scene& scene) {
        if (auto op = weak.lock(); op && !op->isDone() && scene.Name() == op->SceneName()) op->Finish(true);
    });
    // The listener must be in place first, so that the switch cannot finish unheard.
    engine::SceneManager::LoadScene(sceneName);
    Follow(weak).Forget();
}

void EncrypterSceneOperation::Finish(bool success) {
    if (done) return;
    done = true;
    succeeded = success;
    if (listenerId) {
        engine::SceneManager::RemoveSceneLoadedListener(listenerId);
        listenerId = 0;
    }
    // The list is moved out before it is walked and done is already set, so a handler that adds
    // another gets it answered at once without touching this loop.
    auto actions = std::move(completed);
    completed.clear();
    for (auto& action : actions) action(success);
}

}  // namespace Tumbra::Encrypter
