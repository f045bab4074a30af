#pragma once

#include <string>

namespace mirova {

// The shown name of each news kind.
class NewsType {
public:
    static inline const std::string infoText = "お知らせ";
    static inline const std::string maintenanceText = "メンテナンス";
    static inline const std::string updateText = "アップデート";

    // 1 "お知らせ", 2 "メンテナンス", 3 "アップデート", anything else "".
    static std::string Text(int typeIndex);
    // 1 to 3.
    static bool IsValidID(int id) { return id >= 1 && id <= 3; }
};

}  // namespace mirova
