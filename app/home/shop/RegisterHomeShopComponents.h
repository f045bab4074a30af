#pragma once

namespace mirova {

// Registers the shop's components, states and graph variable types by name.
void RegisterHomeShopComponents();

}  // namespace mirova
