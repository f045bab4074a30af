#pragma once

#include <cstdint>
#include <utility>

namespace mirova {

// A value with an integer weight for the weighted random pick.
template <class T>
class ValueWithRatio {
public:
    ValueWithRatio(T value, std::int32_t ratio) : value(std::move(value)), ratio(ratio) {}
    static ValueWithRatio Instance(T value, std::int32_t ratio) { return ValueWithRatio(std::move(value), ratio); }

    const T& Value() const { return value; }
    std::int32_t Ratio() const { return ratio; }

private:
    T value;
    std::int32_t ratio;
};

}  // namespace mirova
