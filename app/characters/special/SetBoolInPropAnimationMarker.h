/*
 * Holds the parameter name and bool that a marker's JSON fields supply for a prop's animator.
 */
#pragma once

#include "app/characters/special/MakerBase.h"

namespace mirova {

// Sets a bool parameter of a prop's animator.
class SetBoolInPropAnimationMarker : public MakerBase<EMakerType::SetBoolInPropAnimation> {
public:
    std::string key;
    bool value = false;

    // Absent fields fall back to an empty key and false; a number for `value` throws.
    void Read(const nlohmann::json& fields, const std::string& remark) {
        ReadCommon(fields, remark);
        key = fields.value("key", std::string());
        value = fields.value("value", false);
    }
    const std::string& GetKey() const { return key; }
    bool GetValue() const { return value; }
};

}  // namespace mirova
