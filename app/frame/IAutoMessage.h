#pragma once

#include <cstdint>
#include <string>

namespace mirova {

enum class AutoMessageStatus : std::int32_t { Information = 0, SubNormal = 1 };

// Something that can be shown in an automatic message popup.
class IAutoMessage {
public:
    virtual ~IAutoMessage() = default;
    virtual AutoMessageStatus GetAutoMessageStatus() const = 0;
    virtual std::string GetDisplayMessage() const = 0;
};

}  // namespace mirova
