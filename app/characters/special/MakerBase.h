#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/characters/special/IMaker.h"

namespace mirova {

// What every marker carries: the prop it acts on and an authoring note that
// nothing reads. `MY_TYPE` of the derived class names its kind.
template <EMakerType Type>
class MakerBase : public IMaker {
public:
    static constexpr EMakerType MY_TYPE = Type;

    EMakerType GetMakerType() const override { return MY_TYPE; }
    // The notification id: the name of the marker's kind.
    static std::string_view GetNotificationId() { return MakerTypeName(MY_TYPE); }
    std::int32_t GetManagementId() const override { return ManagementId; }

    std::int32_t ManagementId = 0;
    std::string Remark;

protected:
    // Reads the common fields; throws nlohmann's errors on values of the wrong type.
    void ReadCommon(const nlohmann::json& fields, const std::string& remark) {
        ManagementId = fields.value("ManagementId", 0);
        Remark = fields.value("Remark", remark);
    }
};

}  // namespace mirova
