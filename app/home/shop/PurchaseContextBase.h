#pragma once

#include <string>

#include "app/home/shop/ShopRecords.h"

namespace mirova {

enum class PurchaseType { None = 0, Exchange = 1 };
enum class PurchaseState { None = 0, TransactionBegin = 1 };

// What an exchange under way is about, and the text its result dialogue shows.
class PurchaseContextBase {
public:
    virtual ~PurchaseContextBase() = default;

    void SetState(PurchaseState value) { state = value; }

    PurchaseType type = PurchaseType::None;
    PurchaseState state = PurchaseState::None;
    std::string message;
};

// The context of exchanging currency for one costume.
class PurchaseExchangeItemContext : public PurchaseContextBase {
public:
    explicit PurchaseExchangeItemContext(ExchangeItem item) : exchangeItem(std::move(item)) {
        type = PurchaseType::Exchange;
    }

    ExchangeItem exchangeItem;
};

}  // namespace mirova
