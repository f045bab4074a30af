#pragma once

#include <cstdint>

namespace mirova {

// The kind of a news item.
enum class ENewsType : std::int32_t { None = 0, Info = 1, Maintenance = 2, Update = 3 };

}  // namespace mirova
