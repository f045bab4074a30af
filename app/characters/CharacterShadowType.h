/*
 * Wraps an integer shadow type and answers questions about it by comparing it with the three
 * constants.
 */
#pragma once

#include <cstdint>

namespace mirova {

// Which shadow a character casts: none, a blob or a soft shadow.
class CharacterShadowType {
public:
    static constexpr std::int32_t TYPE_NONE = 0;
    static constexpr std::int32_t TYPE_BLOB = 1;
    static constexpr std::int32_t TYPE_SOFTSHADOW = 2;

    // The value is kept without a range check. A 7 is neither none, blob nor soft, yet HasShadow
    // is true for it, as that tests only against TYPE_NONE.
    explicit CharacterShadowType(std::int32_t type) : type(type) {}
    static CharacterShadowType InstanceForNone() { return CharacterShadowType(TYPE_NONE); }
    static CharacterShadowType InstanceForBlob() { return CharacterShadowType(TYPE_BLOB); }
    static CharacterShadowType InstanceForSoftShadow() { return CharacterShadowType(TYPE_SOFTSHADOW); }

    std::int32_t GetValue() const { return type; }
    bool IsNone() const { return type == TYPE_NONE; }
    bool IsBlob() const { return type == TYPE_BLOB; }
    bool IsSoftShadow() const { return type == TYPE_SOFTSHADOW; }
    bool HasShadow() const { return type != TYPE_NONE; }

private:
    std::int32_t type;
};

}  // namespace mirova
