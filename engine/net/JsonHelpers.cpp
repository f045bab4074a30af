/*
 * Converts names between camelCase and snake_case, reads and writes ISO 8601 date-times, and
 * parses JSON text. Both date-time readers go through Parse, which walks a Reader from left to
 * right and stops at the first thing that does not fit. Failures leave as JsonError, so ReadField
 * in the header can put the field's name in front of them. The character tests know ASCII alone,
 * whatever the locale.
 */
#include "engine/net/JsonHelpers.h"

#include <cstdlib>

#include <fmt/format.h>

namespace engine::net {
namespace {

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char Lower(char c) {
    return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
    return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

// A cursor over the date-time text that reports where it stopped making sense.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    // At the end this gives '\0', which is no digit and none of the characters Parse asks for, so
    // callers need no end check of their own.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Accept(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    // Reads exactly count digits: "05" gives 0, then 0 * 10 + 5 = 5. Fail does not return, so
    // text_ is indexed only when a digit stands at pos_.
    int Digits(int count, const char* what) {
        int v = 0;
        for (int i = 0; i < count; ++i) {
            if (!IsDigit(Peek())) Fail(fmt::format("expected {} ({} digits)", what, count));
            v = v * 10 + (text_[pos_++] - '0');
        }
        return v;
    }
    void Expect(char c, const char* what) {
        if (!Accept(c)) Fail(fmt::format("expected '{}' {}", c, what));
    }
    [[noreturn]] void Fail(const std::string& why) const {
        throw JsonError(
            fmt::format("'{}' is not an ISO 8601 date-time: {} at position {}", text_, why, pos_));
    }

private:
    // A view, not a copy: the text must outlive the Reader.
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::chrono::sys_seconds Parse(std::string_view text, std::optional<std::chrono::minutes> assumed) {
    using namespace std::chrono;
    Reader r(text);
    const int y = r.Digits(4, "the year");
    r.Expect('-', "after the year");
    const int mo = r.Digits(2, "the month");
    r.Expect('-', "after the month");
    const int d = r.Digits(2, "the day");
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() checks the day against the month and the leap years: 2024-02-29 passes, 2023-02-29
    // fails.
    if (!date.ok()) r.Fail(fmt::format("there is no date {:04}-{:02}-{:02}", y, mo, d));

    // A date alone leaves the time at midnight and may still carry a zone.
    int hh = 0, mm = 0, ss = 0;
    if (r.Accept('T') || r.Accept('t') || r.Accept(' ')) {
        hh = r.Digits(2, "the hour");
        r.Expect(':', "after the hour");
        mm = r.Digits(2, "the minutes");
        if (r.Accept(':')) {
            ss = r.Digits(2, "the seconds");
            if (r.Accept('.') || r.Accept(',')) {
                if (!IsDigit(r.Peek())) r.Fail("expected the fraction of a second");
                while (IsDigit(r.Peek())) r.Accept(r.Peek());
            }
        }
        if (hh > 23 || mm > 59 || ss > 60)
            r.Fail(fmt::format("there is no time {:02}:{:02}:{:02}", hh, mm, ss));
    }

    std::optional<minutes> offset;
    if (r.Accept('Z') || r.Accept('z')) {
        offset = minutes(0);
    } else if (r.Peek() == '+' || r.Peek() == '-') {
        const int sign = r.Peek() == '-' ? -1 : 1;
        r.Accept(r.Peek());
        const int oh = r.Digits(2, "the offset's hours");
        int om = 0;
        // "+09:00", "+0900" and "+09" are all taken; om stays 0 for the last.
        if (r.Accept(':')) {
            om = r.Digits(2, "the offset's minutes");
        } else if (IsDigit(r.Peek())) {
            om = r.Digits(2, "the offset's minutes");
        }
        if (oh > 23 || om > 59) r.Fail("the offset is out of range");
        // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330.
        offset = minutes(sign * (oh * 60 + om));
    }
    if (!r.AtEnd()) r.Fail("unexpected text");
    if (!offset) {
        if (!assumed) r.Fail("no time zone (Z or an offset such as +09:00)");
        offset = *assumed;
    }
    // Subtracting the offset gives UTC: 21:34:56 at +540 minutes becomes 12:34:56. Plain addition
    // carries a second of 60 over, so 23:59:60Z becomes 00:00:00 of the next day.
    return sys_days(date) + hours(hh) + minutes(mm) + seconds(ss) - *offset;
}

}  // namespace

std::string ToSnakeCase(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (IsUpper(c)) {
            // In "imageURL" the U follows a small letter and gets an underscore, while R and L
            // follow capitals and get none. A digit ends a word too: "item2Name" gives
            // "item2_name".
            const bool afterWord = i > 0 && (IsLower(name[i - 1]) || IsDigit(name[i - 1]));
            // The last capital of an acronym starts the next word: "URLPath" -> "url_path".
            const bool endsAcronym =
                i > 0 && IsUpper(name[i - 1]) && i + 1 < name.size() && IsLower(name[i + 1]);
            if ((afterWord || endsAcronym) && out.back() != '_') out.push_back('_');
            out.push_back(Lower(c));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string ToCamelCase(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    bool upperNext = false;
    for (char c : name) {
        // A leading underscore is kept, so "_id" stays "_id". Between words a run of underscores
        // acts as one.
        if (c == '_' && !out.empty()) {
            upperNext = true;
            continue;
        }
        // Upper leaves a digit as it is and the flag is spent on it: "slot_2d" gives "slot2d",
        // which ToSnakeCase does not split again.
        out.push_back(upperNext ? Upper(c) : c);
        upperNext = false;
    }
    return out;
}

std::chrono::sys_seconds ParseIsoDateTime(std::string_view text) {
    return Parse(text, std::nullopt);
}

std::chrono::sys_seconds ParseIsoDateTime(std::string_view text, std::chrono::minutes assumedOffset) {
    // The assumed offset counts only when the text names no zone of its own.
    return Parse(text, assumedOffset);
}

std::string FormatIsoDateTime(std::chrono::sys_seconds time, std::chrono::minutes offset) {
    using namespace std::chrono;
    const sys_seconds local = time + offset;
    // floor rounds down before 1970 too: one second before the epoch falls on 1969-12-31 and
    // leaves 23:59:59. Rounding toward zero would give 1970-01-01 and a negative time of day.
    const sys_days day = floor<days>(local);
    const year_month_day date(day);
    const int y = static_cast<int>(date.year());
    // The range applies to the local year, after the offset is added; Parse reads exactly four
    // digits.
    if (y < 0 || y > 9999)
        throw JsonError(fmt::format("year {} cannot be written as an ISO 8601 date-time", y));
    const hh_mm_ss<seconds> tod(local - day);
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", y,
                                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                  tod.hours().count(), tod.minutes().count(), tod.seconds().count());
    if (offset == minutes(0)) {
        out.push_back('Z');
    } else {
        // The sign is written apart from the digits, because -30 / 60 is 0 and would lose it: -30
        // gives "-00:30".
        const auto total = std::abs(offset.count());
        out += fmt::format("{}{:02}:{:02}", offset.count() < 0 ? '-' : '+', total / 60, total % 60);
    }
    return out;
}

nlohmann::json ParseJson(std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError("not valid JSON: " + detail::Plain(e));
    }
}

namespace detail {

std::string Plain(const std::exception& e) {
    std::string_view what = e.what();
    if (what.starts_with("[json.exception.")) {
        // Text without the closing "] " is returned whole.
        if (auto end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    return std::string(what);
}

void ThrowNotAnObject(const nlohmann::json& j) {
    throw JsonError(std::string("expected an object, got ") + j.type_name());
}

}  // namespace detail
}  // namespace engine::net
