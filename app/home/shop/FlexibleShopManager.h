#pragma once

#include <nlohmann/json.hpp>

#include "app/home/shop/ShopItemManager.h"
#include "engine/core/FieldVisitor.h"
#include "engine/fsm/Flexible.h"
#include "engine/fsm/StateSlot.h"

namespace engine {
// A fixed ShopManager in a graph file ("{}") is a holder with a new manager of its own.
template <>
struct FieldCodec<mirova::ShopManager> {
    static void Read(const nlohmann::json&, mirova::ShopManager& v, FieldVisitor&) {
        v = mirova::ShopManager{};
    }
    static nlohmann::json Write(const mirova::ShopManager&, FieldVisitor&) {
        return nlohmann::json::object();
    }
};
}  // namespace engine

namespace mirova {

// A state field that yields the shop manager: a fixed holder or the graph's ShopManager variable.
using FlexibleShopManager = engine::Flexible<ShopManager>;
using InputSlotShopManager = engine::InputSlot<ShopManager>;
using OutputSlotShopManager = engine::OutputSlot<ShopManager>;

}  // namespace mirova
