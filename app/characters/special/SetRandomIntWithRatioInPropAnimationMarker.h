#pragma once

#include <vector>

#include "app/characters/props/ValueWithRatio.h"
#include "app/characters/special/MakerBase.h"

namespace mirova {

// Sets an int parameter of a prop's animator to a value picked at random by weight.
class SetRandomIntWithRatioInPropAnimationMarker
    : public MakerBase<EMakerType::SetRandomIntWithRatioInPropAnimation> {
public:
    struct ValueWithRatioInt {
        std::int32_t value = 0;
        std::int32_t ratio = 0;
    };

    std::string key;
    std::vector<ValueWithRatioInt> values;

    void Read(const nlohmann::json& fields, const std::string& remark);
    const std::string& GetKey() const { return key; }
    // One weighted value per element of `values`, in order.
    std::vector<ValueWithRatio<int>> MakeValueWithRatioList() const;
};

}  // namespace mirova
