/*
 * Narrows a raw number to a known outcome: 201 stays SubNormal, while 404 or -1 becomes Error
 * (500).
 */
#include "app/frame/StatusCode.h"

namespace mirova {

StatusCode::StatusCode(int value) {
    switch (value) {
        case 0:
        case 200:
        case 201:
        case 401:
        case 500:
        case 501:
        case 502:
            type = static_cast<EStatusCode>(value);
            break;
        default:
            type = EStatusCode::Error;
            break;
    }
}

}  // namespace mirova
