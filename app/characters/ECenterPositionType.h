#pragma once

namespace mirova {

// Which point of a loaded character sits at its viewport's origin.
enum class ECenterPositionType { Default = 0, Head = 1, Foot = 2 };

}  // namespace mirova
