/*
 * Maps a news kind number to its display name, with unknown kinds giving empty text instead of an
 * error.
 */
#include "app/frame/api/NewsType.h"

namespace mirova {

std::string NewsType::Text(int typeIndex) {
    switch (typeIndex) {
        case 1:
            return infoText;
        case 2:
            return maintenanceText;
        case 3:
            return updateText;
        default:
            return "";
    }
}

}  // namespace mirova
