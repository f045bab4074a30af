#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// The finishing of an asynchronous request: done once, with or without an
// error, and its handlers run once each — at once for a handler added after
// the end. A failing handler is logged and the others still run.
template <class Request>
class RequestCompletion {
public:
    using Handler = std::function<void(Request&)>;

    explicit RequestCompletion(const char* what) : what_(what) {}

    bool Done() const { return done_; }
    std::exception_ptr Error() const { return error_; }

    void Add(Request& request, Handler handler) {
        if (!handler) return;
        if (done_) {
            handler(request);
            return;
        }
        handlers_.push_back(std::move(handler));
    }

    // False when it had finished already.
    bool Finish(Request& request, std::exception_ptr error = nullptr) {
        if (done_) return false;
        done_ = true;
        error_ = error;
        auto handlers = std::move(handlers_);
        handlers_.clear();
        for (auto& h : handlers) {
            try {
                h(request);
            } catch (const std::exception& e) {
                Log::Error("{} completion handler failed: {}", what_, e.what());
            }
        }
        return true;
    }
    bool Fail(Request& request, std::exception_ptr error) {
        return Finish(
            request,
            error ? error : std::make_exception_ptr(std::runtime_error(std::string(what_) + " failed")));
    }

private:
    const char* what_;
    bool done_ = false;
    std::exception_ptr error_;
    std::vector<Handler> handlers_;
};

}  // namespace engine
