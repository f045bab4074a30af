/*
 * Wraps a button's kind in a small value type, built from an enumerator or by a named factory and
 * compared by value.
 */
#pragma once

#include <cstdint>

namespace mirova {

// The numbers are written out, so reordering the names does not change their values.
enum class EDialogueButtonType : std::int32_t { general = 0, primary = 1 };

// The kind of a dialogue button: a general (plain) one or the primary one.
class DialogButtonType {
public:
    explicit DialogButtonType(EDialogueButtonType type) : type(type) {}

    static DialogButtonType InstanceForGeneral() { return DialogButtonType(EDialogueButtonType::general); }
    static DialogButtonType InstanceForPrimary() { return DialogButtonType(EDialogueButtonType::primary); }

    bool IsGeneral() const { return type == EDialogueButtonType::general; }
    bool IsPrimary() const { return type == EDialogueButtonType::primary; }
    // Gives the same answer as operator==, because the kind is the only field.
    bool IsSame(const DialogButtonType& targetType) const { return type == targetType.type; }
    EDialogueButtonType GetValue() const { return type; }

    friend bool operator==(const DialogButtonType&, const DialogButtonType&) = default;

private:
    EDialogueButtonType type;
};

}  // namespace mirova
