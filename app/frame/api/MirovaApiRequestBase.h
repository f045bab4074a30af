#pragma once

#include <string>

namespace mirova {

// The older request envelope of the API. The current client sends none of it; the types remain
// for the records that name them.
class MirovaApiRequestBase {
public:
    struct RequestParameter {
        std::string api;
        std::string content;
    };
    RequestParameter requestParameter;
};

class RequestContent {
public:
    struct Common {
        std::string appliVersion;
        int platform = 0;
        std::string osVersion;
        std::string deviceName;
        std::string playerId;
    };
    Common common;
};

}  // namespace mirova
