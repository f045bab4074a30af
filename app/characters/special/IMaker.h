#pragma once

#include <cstdint>
#include <string>

#include "app/characters/special/EMakerType.h"

namespace mirova {

// A marker of a performance: it fires at its time on the marker track and
// names the prop it acts on by management id.
class IMaker {
public:
    virtual ~IMaker() = default;
    virtual EMakerType GetMakerType() const = 0;
    virtual std::int32_t GetManagementId() const = 0;
};

}  // namespace mirova
