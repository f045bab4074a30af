#pragma once

#include <stdexcept>
#include <string>

namespace mirova::VellAccount {

// A transfer to the ID service that did not end with a usable answer.
class HttpRequestException : public std::runtime_error {
public:
    HttpRequestException(const std::string& message, int status)
        : std::runtime_error(message), status_(status) {}
    // The HTTP status, 0 when no answer arrived.
    int Status() const { return status_; }

private:
    int status_;
};

}  // namespace mirova::VellAccount
