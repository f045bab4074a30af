#pragma once

#include <cstdint>

namespace mirova {

enum class EStatusCode : std::int32_t {
    None = 0,
    Success = 200,
    SubNormal = 201,
    Unauthorized = 401,
    Error = 500,
    NeedUpdate = 501,
    Maintenance = 502,
};

// The outcome of a request state. Any number that is not one of the known
// outcomes is kept as Error, so a status never holds an undefined value.
class StatusCode {
public:
    explicit StatusCode(int value);

    static StatusCode InstanceNone() { return StatusCode(static_cast<int>(EStatusCode::None)); }
    static StatusCode InstanceSuccess() { return StatusCode(static_cast<int>(EStatusCode::Success)); }
    static StatusCode InstanceError() { return StatusCode(static_cast<int>(EStatusCode::Error)); }

    int ToInt() const { return static_cast<int>(type); }
    EStatusCode GetValue() const { return type; }

    bool IsSuccess() const { return type == EStatusCode::Success; }
    bool IsSubNormal() const { return type == EStatusCode::SubNormal; }
    bool IsError() const { return type == EStatusCode::Error; }
    bool IsNeedUpdate() const { return type == EStatusCode::NeedUpdate; }
    bool IsMaintenance() const { return type == EStatusCode::Maintenance; }

    friend bool operator==(const StatusCode&, const StatusCode&) = default;

private:
    EStatusCode type;
};

}  // namespace mirova
