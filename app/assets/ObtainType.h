#pragma once

#include <cstdint>

namespace mirova {

enum class EObtainType : std::int32_t { None = 0, Free = 1, CanBuy = 2, NotForSale = 3 };

// How an item can be obtained. A number that is not a defined value becomes None.
class ObtainType {
public:
    explicit ObtainType(std::int32_t value)
        : type(value >= 0 && value <= 3 ? static_cast<EObtainType>(value) : EObtainType::None) {}
    explicit ObtainType(EObtainType value) : ObtainType(static_cast<std::int32_t>(value)) {}

    bool IsFree() const { return type == EObtainType::Free; }
    bool IsCanBuy() const { return type == EObtainType::CanBuy; }
    bool IsNotForSale() const { return type == EObtainType::NotForSale; }
    // Shown in the shop: for sale now, or not any more.
    bool IsCanBuyOrNotForSale() const { return IsCanBuy() || IsNotForSale(); }

    std::int32_t ToInt() const { return static_cast<std::int32_t>(type); }
    EObtainType GetValue() const { return type; }

private:
    EObtainType type;
};

}  // namespace mirova
