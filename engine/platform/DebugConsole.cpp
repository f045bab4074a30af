/*
 * Keeps one process-wide options page and a started flag, and runs text commands against them.
 * Execute splits a line into command, name and value, then works through Find, GetValue, SetValue
 * and Invoke, which call the option's own callbacks. The values themselves are not stored here, so
 * a read asks the getter at that moment. Only Execute looks at the started flag; the page can be
 * filled, read and set before Start. Nothing is locked, so the calls must stay on one thread.
 */
#include "engine/platform/DebugConsole.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/BuildInfo.h"

namespace engine {

namespace {

struct State {
    // Each option is held by pointer so its address survives growth of the vector. Pointers from
    // Find and Options stay usable until SetOptionsPage or Reset clears the list; replacing an
    // option by name changes the object they point to.
    std::vector<std::unique_ptr<DebugOption>> options;  // in the order added
    bool started = false;
};
State& TheState() {
    static State s;
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::optional<bool> ParseBool(std::string_view text) {
    std::string t = Lower(text);
    if (t == "true" || t == "on" || t == "1" || t == "yes") return true;
    if (t == "false" || t == "off" || t == "0" || t == "no") return false;
    return std::nullopt;
}

// The whole text must be a finite number. For "1.5x" strtod stops before the x, so the end check
// fails; "inf" and "1e999" are read to the end but fail isfinite.
std::optional<double> ParseNumber(std::string_view text) {
    std::string t(text);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string FormatNumber(double v) {
    return fmt::format("{}", v);
}

// Splits off the first word.
std::pair<std::string_view, std::string_view> Word(std::string_view s) {
    // "  set  volume 0.5 " gives the word "set" and the rest "volume 0.5". Both results are views
    // into the caller's text and live no longer than it does.
    auto begin = s.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {{}, {}};
    s = s.substr(begin);
    auto end = s.find_first_of(" \t");
    std::string_view word = s.substr(0, end);
    std::string_view rest = end == std::string_view::npos ? std::string_view() : s.substr(end);
    auto restBegin = rest.find_first_not_of(" \t");
    rest = restBegin == std::string_view::npos ? std::string_view() : rest.substr(restBegin);
    auto restEnd = rest.find_last_not_of(" \t\r\n");
    rest = restEnd == std::string_view::npos ? std::string_view() : rest.substr(0, restEnd + 1);
    return {word, rest};
}

}  // namespace

void DebugConsole::SetOptionsPage(std::vector<DebugOption> options) {
    // Going through AddOption applies its rules to the new page too: nameless options are dropped,
    // and of two with the same name the later one takes the earlier one's place.
    TheState().options.clear();
    for (auto& o : options) AddOption(std::move(o));
}

void DebugConsole::AddOption(DebugOption option) {
    if (option.name.empty()) {
        Log::Error("debug console: an option without a name was ignored");
        return;
    }
    auto& list = TheState().options;
    // A name is unique: adding it again replaces the old entry in its place.
    for (auto& existing : list) {
        if (existing->name == option.name) {
            *existing = std::move(option);
            return;
        }
    }
    list.push_back(std::make_unique<DebugOption>(std::move(option)));
}

bool DebugConsole::Start() {
    if (!BuildInfo::IsDevelopmentBuild()) {
        Log::Warning("debug console: not a development build; not started");
        return false;
    }
    // A second Start is harmless: it returns true again and logs nothing.
    if (!TheState().started) Log::Info("debug console started ({} options)", TheState().options.size());
    TheState().started = true;
    return true;
}

bool DebugConsole::IsStarted() {
    return TheState().started;
}

std::vector<const DebugOption*> DebugConsole::Options() {
    std::vector<const DebugOption*> out;
    for (auto& o : TheState().options) out.push_back(o.get());
    // The sort works on pointers, so the stored order stays as added. Being stable, it keeps that
    // order for options with equal category and sortOrder.
    std::stable_sort(out.begin(), out.end(), [](const DebugOption* a, const DebugOption* b) {
        if (a->category != b->category) return a->category < b->category;
        return a->sortOrder < b->sortOrder;
    });
    return out;
}

const DebugOption* DebugConsole::Find(std::string_view name) {
    for (auto& o : TheState().options)
        if (o->name == name) return o.get();
    return nullptr;
}

// An option whose getter is empty gives nullopt, the same as an unknown name or an action.
std::optional<std::string> DebugConsole::GetValue(std::string_view name) {
    const DebugOption* o = Find(name);
    if (!o) return std::nullopt;
    switch (o->kind) {
        case DebugOptionKind::Bool:
            return o->getBool ? std::optional<std::string>(o->getBool() ? "true" : "false") : std::nullopt;
        case DebugOptionKind::Number:
            return o->getNumber ? std::optional<std::string>(FormatNumber(o->getNumber())) : std::nullopt;
        case DebugOptionKind::Text:
            return o->getText ? std::optional<std::string>(o->getText()) : std::nullopt;
        case DebugOptionKind::Action:
            break;
    }
    return std::nullopt;
}

// Text and Action options, and those without a setter, fall through to the final false.
bool DebugConsole::SetValue(std::string_view name, std::string_view value) {
    const DebugOption* o = Find(name);
    if (!o) return false;
    if (o->kind == DebugOptionKind::Bool && o->setBool) {
        auto b = ParseBool(value);
        if (!b) return false;
        o->setBool(*b);
        return true;
    }
    if (o->kind == DebugOptionKind::Number && o->setNumber) {
        auto v = ParseNumber(value);
        if (!v) return false;
        // Needs minimum <= maximum, as std::clamp requires.
        double x = std::clamp(*v, o->minimum, o->maximum);
        if (o->step > 0) {
            // Steps count from minimum, not from zero. Rounding can leave the range, hence the
            // second clamp: with range 0 to 1 and step 0.6, an input of 1 gives round(1.67) = 2
            // steps, so 1.2, which is cut back to 1.
            x = o->minimum + std::round((x - o->minimum) / o->step) * o->step;
            x = std::clamp(x, o->minimum, o->maximum);
        }
        o->setNumber(x);
        return true;
    }
    return false;
}

bool DebugConsole::Invoke(std::string_view name) {
    const DebugOption* o = Find(name);
    if (!o || o->kind != DebugOptionKind::Action || !o->action) return false;
    o->action();
    return true;
}

std::string DebugConsole::Execute(std::string_view commandLine) {
    if (!TheState().started) return "the debug console is not running\n";
    auto [command, rest] = Word(commandLine);
    std::string cmd = Lower(command);
    if (cmd == "list") {
        std::string out;
        for (const DebugOption* o : Options()) {
            std::string value =
                o->kind == DebugOptionKind::Action ? "(action)" : GetValue(o->name).value_or("");
            std::string category = o->category.empty() ? "-" : o->category;
            out += fmt::format("[{}] {} = {}\n", category, o->name, value);
        }
        return out;
    }
    // The second split leaves the value with its inner spaces. The name is checked before the
    // command, so an unknown command with an unknown name answers "no option".
    auto [name, value] = Word(rest);
    if (name.empty()) return "usage: list | get NAME | set NAME VALUE | run NAME\n";
    if (!Find(name)) return fmt::format("no option {}\n", name);
    if (cmd == "get") {
        auto v = GetValue(name);
        return v ? fmt::format("{} = {}\n", name, *v) : fmt::format("{} has no value\n", name);
    }
    if (cmd == "set") {
        if (!SetValue(name, value)) return fmt::format("cannot set {} to \"{}\"\n", name, value);
        // Reads the value back through the getter, so the answer can show the clamped and rounded
        // number instead of the typed one.
        return fmt::format("{} = {}\n", name, GetValue(name).value_or(""));
    }
    if (cmd == "run")
        return Invoke(name) ? fmt::format("{} done\n", name) : fmt::format("{} is not an action\n", name);
    return "usage: list | get NAME | set NAME VALUE | run NAME\n";
}

void DebugConsole::Reset() {
    TheState().options.clear();
    TheState().started = false;
}

}  // namespace engine
