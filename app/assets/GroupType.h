#pragma once

#include "app/assets/OfficeType.h"

namespace mirova {

// The character group a picker tab shows: the product family (1) or its
// sibling brand (2). (Character record; to be reconciled with the character module.)
class GroupType {
public:
    static constexpr int TYPE_DEFAULT = 1;
    static constexpr int TYPE_VELLCAST = 1;
    static constexpr int TYPE_BRIGHTUNE = 2;

    explicit GroupType(int type) : type(type) {}
    static GroupType InstanceDefault() { return GroupType(TYPE_DEFAULT); }
    static GroupType InstanceVellcast() { return GroupType(TYPE_VELLCAST); }
    static GroupType InstanceBrightune() { return GroupType(TYPE_BRIGHTUNE); }

    int GetValue() const { return type; }
    bool IsVellcast() const { return type == TYPE_VELLCAST; }
    bool IsBrightune() const { return type == TYPE_BRIGHTUNE; }
    bool IsSame(const OfficeType& office) const {
        if (IsVellcast()) return office.IsWoman();
        if (IsBrightune()) return office.IsMan();
        return false;
    }
    bool IsSame(const GroupType& other) const { return type == other.type; }

private:
    int type;
};

}  // namespace mirova
