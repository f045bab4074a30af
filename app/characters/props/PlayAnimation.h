#pragma once

#include <string>

#include "app/characters/props/PropObject.h"
#include "engine/core/Object.h"

namespace mirova {

// Sets a parameter of a prop's animator (its controller's states react on
// the next frames). Does nothing once the prop or its animator is gone.
class PlayAnimation {
public:
    explicit PlayAnimation(PropObject* propObject) : propObject(propObject) {}
    static PlayAnimation Instance(PropObject* propObject) { return PlayAnimation(propObject); }

    void Invoke(const std::string& key, bool value) const;
    void Invoke(const std::string& key, int value) const;

private:
    engine::Ref<PropObject> propObject;
};

}  // namespace mirova
