#pragma once

#include <string>

namespace mirova {

// What a loading overlay shows of a load.
class ILoadingMessage {
public:
    virtual ~ILoadingMessage() = default;
    virtual float GetProgress() const = 0;
    virtual std::string GetLoadingMessage() const = 0;
};

}  // namespace mirova
