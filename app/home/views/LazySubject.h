#pragma once

#include <optional>

#include "engine/rx/Subject.h"

namespace mirova {

// A panel's push stream: made on the first read, so a push before anyone has
// read it is dropped.
template <class T>
class LazySubject {
public:
    const engine::Subject<T>& Get() {
        if (!subject_) subject_.emplace();
        return *subject_;
    }
    void Emit(const T& value) const {
        if (subject_) subject_->OnNext(value);
    }
    bool IsMade() const { return subject_.has_value(); }

private:
    std::optional<engine::Subject<T>> subject_;
};

}  // namespace mirova
