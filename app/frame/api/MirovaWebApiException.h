#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace mirova {

// A failed API request: the HTTP status it ended with (0 when no answer arrived, 999 for the
// app's own reading failures) and what went wrong.
class MirovaWebApiException : public std::runtime_error {
public:
    // With the inner failure's message.
    MirovaWebApiException(std::int64_t responseCode, std::exception_ptr innerException);
    MirovaWebApiException(std::int64_t responseCode, const std::string& message);
    MirovaWebApiException(std::int64_t responseCode, const std::string& message,
                          std::exception_ptr innerException);

    std::int64_t responseCode() const { return responseCode_; }
    const std::exception_ptr& InnerException() const { return innerException_; }

    // The message of a failure held in an exception_ptr ("" when there is none).
    static std::string MessageOf(const std::exception_ptr& error);

private:
    std::int64_t responseCode_;
    std::exception_ptr innerException_;
};

}  // namespace mirova
