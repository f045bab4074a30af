/*
 * Builds the exception for a failed request, with its text given by the caller or drawn from the
 * failure that caused it.
 */
#include "app/frame/api/MirovaWebApiException.h"

namespace mirova {

// The base class is initialised before the members, so the text is read from the parameter, not
// from innerException_.
MirovaWebApiException::MirovaWebApiException(std::int64_t responseCode, std::exception_ptr innerException)
    : std::runtime_error(MessageOf(innerException)),
      responseCode_(responseCode),
      innerException_(innerException) {}

MirovaWebApiException::MirovaWebApiException(std::int64_t responseCode, const std::string& message)
    : std::runtime_error(message), responseCode_(responseCode) {}

MirovaWebApiException::MirovaWebApiException(std::int64_t responseCode, const std::string& message,
                                             std::exception_ptr innerException)
    : std::runtime_error(message), responseCode_(responseCode), innerException_(innerException) {}

std::string MirovaWebApiException::MessageOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        // An exception_ptr gives no direct access to its object; rethrowing it here lets the
        // handlers below reach what().
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace mirova
