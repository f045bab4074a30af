/*
 * Holds the parameter name and integer that a marker's JSON fields supply for a prop's animator.
 */
#pragma once

#include "app/characters/special/MakerBase.h"

namespace mirova {

// Sets an int parameter of a prop's animator.
class SetIntInPropAnimationMarker : public MakerBase<EMakerType::SetIntInPropAnimation> {
public:
    std::string key;
    std::int32_t value = 0;

    // Absent fields fall back to an empty key and 0; a fractional 2.7 is cut to 2.
    void Read(const nlohmann::json& fields, const std::string& remark) {
        ReadCommon(fields, remark);
        key = fields.value("key", std::string());
        value = fields.value("value", 0);
    }
    const std::string& GetKey() const { return key; }
    std::int32_t GetValue() const { return value; }
};

}  // namespace mirova
