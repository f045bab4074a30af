#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tumbra::Encrypter {

// How a scene load treats the scenes already open. This engine keeps one scene
// open at a time, so only Single loads are carried out.
enum class LoadSceneMode { Single, Additive };

// The answer of EncrypterCore::LoadSceneAsync: done once the scene switch it
// asked for has happened (succeeded) or can no longer happen (a missing or bad
// scene file, a later request that replaced it, an additive load).
class EncrypterSceneOperation : public std::enable_shared_from_this<EncrypterSceneOperation> {
public:
    explicit EncrypterSceneOperation(std::string sceneName) : sceneName(std::move(sceneName)) {}
    ~EncrypterSceneOperation();
    EncrypterSceneOperation(const EncrypterSceneOperation&) = delete;
    EncrypterSceneOperation& operator=(const EncrypterSceneOperation&) = delete;

    const std::string& SceneName() const { return sceneName; }
    bool isDone() const { return done; }
    bool IsSucceeded() const { return succeeded; }
    // 0 until done, then 1.
    float progress() const { return done ? 1.0f : 0.0f; }
    // Runs with the outcome when the operation ends; at once when it has ended.
    void AddCompleted(std::function<void(bool succeeded)> action);

    // Asks the engine for the switch and follows it (the store calls this).
    void Start();
    // Ends the operation (the store calls this for loads it refuses).
    void Finish(bool success);

private:
    std::string sceneName;
    bool done = false;
    bool succeeded = false;
    int listenerId = 0;
    std::vector<std::function<void(bool)>> completed;
};

}  // namespace Tumbra::Encrypter
