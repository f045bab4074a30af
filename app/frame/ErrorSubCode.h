#pragma once

#include <string>
#include <utility>

namespace mirova {

// The detail appended to an error's text: a request number, usually followed
// by "-" and the HTTP status ("24102-500").
class ErrorSubCode {
public:
    static ErrorSubCode InstanceEmpty() { return ErrorSubCode(true, ""); }
    static ErrorSubCode InstanceByString(std::string value) { return ErrorSubCode(false, std::move(value)); }

    bool IsEmpty() const { return isEmpty; }
    const std::string& GetValue() const { return value; }

    friend bool operator==(const ErrorSubCode&, const ErrorSubCode&) = default;

private:
    ErrorSubCode(bool isEmpty, std::string value) : isEmpty(isEmpty), value(std::move(value)) {}

    bool isEmpty;
    std::string value;
};

}  // namespace mirova
