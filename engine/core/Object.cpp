/*
 * Gives each object an id from a shared counter and a handle shared with its Refs, and keeps a
 * mutex-guarded table from id to live object. Invalidate, called by the owner or at the latest by
 * the destructor, clears the handle and the table entry before it runs the destroy listeners, so a
 * listener already finds the object gone.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::uint64_t, Object*> objects;
};
Registry& Objects() {
    // Never deleted, so objects destroyed during static teardown can still lock the table and
    // erase themselves.
    static Registry* r = new Registry();
    return *r;
}
}  // namespace

Object::Object() : instanceId_(g_nextId++), handle_(std::make_shared<detail::ObjectHandle>()) {
    handle_->object = this;
    auto& r = Objects();
    std::lock_guard lock(r.mutex);
    r.objects.emplace(instanceId_, this);
}

Object::~Object() { Invalidate(); }

void Object::Invalidate() {
    // The destructor calls this again after an owner has; the second call must do nothing.
    if (!handle_->object) return;
    handle_->object = nullptr;
    {
        auto& r = Objects();
        std::lock_guard lock(r.mutex);
        r.objects.erase(instanceId_);
    }
    // Moved to a local so that a listener calling RemoveDestroyListener cannot change the vector
    // being walked.
    auto listeners = std::move(handle_->destroyListeners);
    handle_->destroyListeners.clear();
    for (auto& [id, fn] : listeners) {
        try {
            fn();
        } catch (...) {
            // A failing listener must not stop the others or the destruction.
        }
    }
}

int Object::AddDestroyListener(std::function<void()> listener) {
    if (!handle_->object) {
        listener();  // already gone: run at once, as it would have
        return 0;
    }
    int id = handle_->nextListenerId++;
    handle_->destroyListeners.emplace_back(id, std::move(listener));
    return id;
}

void Object::RemoveDestroyListener(int id) {
    auto& l = handle_->destroyListeners;
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (it->first == id) {
            l.erase(it);
            return;
        }
    }
}

Object* Object::FindByInstanceId(std::uint64_t id) {
    auto& r = Objects();
    std::lock_guard lock(r.mutex);
    auto it = r.objects.find(id);
    return it == r.objects.end() ? nullptr : it->second;
}

}  // namespace engine
