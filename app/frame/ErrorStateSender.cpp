/*
 * Keeps one resident sender and passes triggers to its target graph. Both are held through Refs
 * that are checked on use, so a destroyed object reads as absent.
 */
#include "app/frame/ErrorStateSender.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mirova {

namespace {
engine::Ref<ErrorStateSender> g_instance;
}

ErrorStateSender& ErrorStateSender::Instance() {
    // Tests the Ref rather than a made-once flag, so a destroyed sender leads to a new one.
    if (auto* alive = g_instance.Get()) return *alive;
    auto* go = engine::GameObject::Create("ErrorStateSender");
    auto* sender = go->AddComponent<ErrorStateSender>();
    engine::DontDestroyOnLoad(go);
    g_instance = engine::Ref<ErrorStateSender>(sender);
    return *sender;
}

void ErrorStateSender::Send(const char* trigger) {
    auto* target = targetStateMachine.Get();
    if (!target) {
        engine::Log::Warning("ErrorStateSender: no target graph for the trigger \"{}\"; it is dropped",
                             trigger);
        return;
    }
    target->SendTrigger(trigger);
}

}  // namespace mirova
