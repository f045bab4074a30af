#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Tumbra::Encrypter {

// A list of handlers run in the order they were added. A handler that throws
// ends the run; later handlers do not run.
template <class... Args>
class Action {
public:
    using Handler = std::function<void(Args...)>;
    Action& operator+=(Handler h) {
        if (h) handlers_.push_back(std::move(h));
        return *this;
    }
    explicit operator bool() const { return !handlers_.empty(); }
    void operator()(Args... args) const {
        auto copy = handlers_;
        for (auto& h : copy) h(args...);
    }
    void Clear() { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
};

enum class EncrypterRequestState { Loading, Completed, Failed };

// What an asynchronous store load returns. Besides progress and completion,
// a request always ends: it reaches Completed (and runs `completed`) or
// Failed (and runs `failed` with the message), so nobody waiting on it can
// wait forever.
class EncrypterRequest {
public:
    virtual ~EncrypterRequest() = default;

    virtual engine::Object* asset() const { return nullptr; }
    const std::string& labelName() const { return labelName_; }
    void labelName(std::string v) { labelName_ = std::move(v); }
    const std::string& name() const { return name_; }
    void name(std::string v) { name_ = std::move(v); }
    // 0 to 1; below 1 (at most 0.99999) until done.
    virtual float progress() const = 0;
    virtual bool isDone() const = 0;

    EncrypterRequestState state() const { return state_; }
    bool isFailed() const { return state_ == EncrypterRequestState::Failed; }
    const std::string& error() const { return error_; }

    // Completion handlers: the asset (asset loads) or nullptr (bundle loads).
    Action<engine::Object*> completed;
    // Failure handlers: the store's message.
    Action<const std::string&> failed;

    // Runs `completed` (success) then records the end.
    void LoadComplete(engine::Object* asset);
    // Records the failure, logs it and runs `failed`.
    void LoadFailed(const std::string& message);

protected:
    static float Cap(float p) { return p < 1.0f ? std::min(p, 0.99999f) : 0.99999f; }
    EncrypterRequestState state_ = EncrypterRequestState::Loading;

private:
    std::string labelName_;
    std::string name_;
    std::string error_;
};

}  // namespace Tumbra::Encrypter
