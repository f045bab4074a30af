#pragma once

#include <optional>

#include "engine/rx/Subject.h"

namespace mirova {

// A view's button stream: made on first read (by the view's getter or by a listener state),
// and a push publishes true on it only once it exists.
class PushStream {
public:
    const engine::Subject<bool>& Get() {
        if (!subject_) subject_.emplace();
        return *subject_;
    }
    void Push() {
        if (subject_) subject_->OnNext(true);
    }
    bool Exists() const { return subject_.has_value(); }

private:
    std::optional<engine::Subject<bool>> subject_;
};

}  // namespace mirova
