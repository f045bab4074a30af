#pragma once

namespace mirova {

// A running download as a progress display sees it.
class ISendProgress {
public:
    virtual ~ISendProgress() = default;
    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
};

}  // namespace mirova
