/*
 * Turns JSON or command-line text into a list of steps and works through them from a hook in the
 * engine's update, at most one step finishing per frame. Tick() asks Run() whether the current
 * step is done; Next() then advances, while an exception or a used-up frame limit goes to Fail().
 * Presses and screenshots span several frames, so their progress is kept in members between ticks.
 * Log lines and callback results sit in shared objects, which callbacks can still use after the
 * driver is gone.
 */
#include "app/main/ScriptDriver.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/StateMachine.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace mirova {

namespace {

// Pointer down and pointer up must carry the same id to count as one touch.
constexpr int kPointerId = 0;

struct KindName {
    ScriptDriver::Kind kind;
    const char* name;
};
// Read in both directions, by KindByName() for parsing and by NameOf() for messages. A new Kind
// needs a row here, or no script can name it and messages show "?".
constexpr KindName kKinds[] = {
    {ScriptDriver::Kind::Press, "press"},           {ScriptDriver::Kind::WaitScene, "waitScene"},
    {ScriptDriver::Kind::WaitState, "waitState"},   {ScriptDriver::Kind::WaitActive, "waitActive"},
    {ScriptDriver::Kind::WaitText, "waitText"},     {ScriptDriver::Kind::WaitLog, "waitLog"},
    {ScriptDriver::Kind::Screenshot, "screenshot"}, {ScriptDriver::Kind::Quit, "quit"},
};

const char* NameOf(ScriptDriver::Kind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

// An active object named `target`, or whose path from its root ends with `target`.
engine::GameObject* FindActive(const std::string& target) {
    engine::GameObject* found = nullptr;
    const bool isPath = target.find('/') != std::string::npos;
    engine::GameObject::VisitAll(false, [&](const engine::GameObject& go) {
        bool match = go.Name() == target;
        if (!match && isPath) {
            const std::string path = go.HierarchyPath();
            // The match must start right after a slash. "Panel/OK" fits "Root/Panel/OK", where the
            // character before it is '/', but not "Root/BigPanel/OK", where it is 'g'.
            match =
                path == target || (path.size() > target.size() &&
                                   path.compare(path.size() - target.size(), target.size(), target) == 0 &&
                                   path[path.size() - target.size() - 1] == '/');
        }
        if (match) found = const_cast<engine::GameObject*>(&go);
        return found == nullptr;
    });
    return found;
}

// The button of the object named `target`, else the button labelled `target` ("閉じる").
engine::Button* PressableButton(const std::string& target) {
    if (auto* go = FindActive(target)) {
        auto* button = go->GetComponentInChildren<engine::Button>();
        // An object with the right name settles the search even if its button cannot be pressed
        // yet: the result is null and the step keeps waiting, rather than falling through to
        // another button with that label.
        return button && button->IsInteractable() ? button : nullptr;
    }
    engine::Button* labelled = nullptr;
    engine::GameObject::VisitAll(false, [&](const engine::GameObject& go) {
        auto* button = go.GetComponent<engine::Button>();
        if (!button || !button->IsInteractable()) return true;
        // The label has to equal the target in full, whereas TextOnScreen() accepts a part of the
        // text.
        for (auto* text : go.GetComponentsInChildren<engine::Text>())
            if (text->GetText() == target) labelled = button;
        return labelled == nullptr;
    });
    return labelled;
}

bool TextOnScreen(const std::string& needle) {
    bool found = false;
    engine::GameObject::VisitAll(false, [&](const engine::GameObject& go) {
        for (auto* text : go.GetComponents<engine::Text>())
            if (text->IsActiveAndEnabled() && text->GetText().find(needle) != std::string::npos) found = true;
        return !found;
    });
    return found;
}

}  // namespace

std::string ScriptDriver::Step::Describe() const {
    return fmt::format("{} \"{}\"", NameOf(kind), target);
}

ScriptDriver::Kind ScriptDriver::KindByName(std::string_view name) {
    for (const auto& k : kKinds)
        if (name == k.name) return k.kind;
    throw std::runtime_error(fmt::format("unknown script step \"{}\"", name));
}

std::vector<ScriptDriver::Step> ScriptDriver::Parse(const nlohmann::json& script) {
    if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array())
        throw std::runtime_error("a script is an object with an array \"steps\"");
    std::vector<Step> steps;
    for (const auto& entry : script["steps"]) {
        if (!entry.is_object()) throw std::runtime_error("a script step is an object");
        std::optional<Step> step;
        for (const auto& [key, value] : entry.items()) {
            // Limits are read after this loop because the JSON library sorts object keys: in
            // {"press": "A", "frames": 300} "frames" comes up first, when there is no step yet to
            // hold it.
            if (key == "frames") continue;
            if (step) throw std::runtime_error(fmt::format("a step has one action, not \"{}\" as well", key));
            Step s;
            s.kind = KindByName(key);
            // The value given to "quit" is ignored, so any JSON value will do.
            if (s.kind == Kind::Quit) {
                s.target = "";
            } else if (!value.is_string() || value.get<std::string>().empty()) {
                throw std::runtime_error(fmt::format("\"{}\" takes a non-empty string", key));
            } else {
                s.target = value.get<std::string>();
            }
            step = s;
        }
        if (!step) throw std::runtime_error("a script step names no action");
        if (entry.contains("frames")) {
            // Only JSON integers pass, so 300.0 is refused as well as 0 and "300".
            if (!entry["frames"].is_number_integer() || entry["frames"].get<int>() < 1)
                throw std::runtime_error("\"frames\" takes a whole number of at least 1");
            step->frames = entry["frames"].get<int>();
        }
        steps.push_back(*step);
    }
    return steps;
}

void ScriptDriver::AppendCommandLineStep(std::vector<Step>& steps, std::string_view text) {
    // The split is at the first '=', so "press=A=B" looks for "A=B". Without '=' the whole text is
    // the key and the value is empty, which suits "quit" and makes the other actions fail in
    // Parse().
    const auto eq = text.find('=');
    const std::string key(text.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? "" : std::string(text.substr(eq + 1));
    if (key == "frames") {
        if (steps.empty()) throw std::runtime_error("\"frames\" follows the step it limits");
        std::size_t used = 0;
        int frames = 0;
        try {
            frames = std::stoi(value, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // std::stoi stops at the first character it cannot use: "300x" gives 300 with used at 3 of
        // 4 characters, and is refused. Text without a number, or one out of range, throws and
        // arrives here with used at 0.
        if (used == 0 || used != value.size() || frames < 1)
            throw std::runtime_error(
                fmt::format("\"frames\" takes a whole number of at least 1, not \"{}\"", value));
        steps.back().frames = frames;
        return;
    }
    nlohmann::json step = nlohmann::json::object();
    step[key] = KindByName(key) == Kind::Quit ? nlohmann::json(true) : nlohmann::json(value);
    // Wrapping the step as a one-step script puts it through the same checks as a script file.
    auto parsed = Parse(nlohmann::json{{"steps", nlohmann::json::array({step})}});
    steps.push_back(parsed.front());
}

ScriptDriver::ScriptDriver(engine::Application& app, std::vector<Step> steps, bool stay)
    : app_(app), steps_(std::move(steps)), stay_(stay), log_(std::make_shared<LogLines>()) {
    // The sink holds the shared lines and not the driver. Lines are kept from construction on and
    // are not cleared between steps, so waitLog also finds a line logged before its step began.
    auto lines = log_;
    logSink_ = engine::Log::AddSink([lines](const engine::LogEntry& entry) {
        std::lock_guard lock(lines->mutex);
        lines->lines.push_back(entry.message);
    });
    hook_ = app_.AddHook(engine::Phase::Update, engine::UpdateOrder::Observers + 100, [this] { Tick(); });
    // With no steps, Tick() would index an empty list; Next() marks the script finished first, and
    // Tick() then returns at once.
    if (steps_.empty()) Next();
}

ScriptDriver::~ScriptDriver() {
    engine::Log::RemoveSink(logSink_);
    // The hook captures this, so it must not outlive the driver.
    app_.RemoveHook(hook_);
}

int ScriptDriver::ExitCode() const {
    // Fail() sets finished_ too, so failure has to be tested first.
    if (failed_) return 3;
    return finished_ ? 0 : 4;
}

// Called from Tick() while index_ still points at the failing step, which the message needs. It
// ends the app even when the script asked to stay.
void ScriptDriver::Fail(const std::string& reason) {
    failed_ = true;
    finished_ = true;
    failure_ = reason;
    std::fprintf(stderr, "script: step %zu (%s) failed: %s\n", index_ + 1, steps_[index_].Describe().c_str(),
                 reason.c_str());
    std::fflush(stderr);
    app_.Quit();
}

void ScriptDriver::Next() {
    if (index_ < steps_.size()) {
        std::printf("script: step %zu (%s) done at frame %lld\n", index_ + 1,
                    steps_[index_].Describe().c_str(), static_cast<long long>(app_.GetTime().frameCount));
        std::fflush(stdout);
        ++index_;
    }
    // Both counters belong to a single step; a press left in a later phase would make the next
    // press skip its touch.
    framesInStep_ = 0;
    pressPhase_ = 0;
    if (index_ >= steps_.size()) {
        finished_ = true;
        if (!stay_) app_.Quit();
    }
}

bool ScriptDriver::LogContains(const std::string& text) {
    std::lock_guard lock(log_->mutex);
    for (const auto& line : log_->lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void ScriptDriver::Tick() {
    if (finished_) return;
    Step& step = steps_[index_];
    // Counting before running gives a step exactly its limit in tries: with 300 frames, success on
    // the 300th try still counts, and failure on it ends the script.
    ++framesInStep_;
    try {
        if (Run(step)) {
            Next();
            return;
        }
    } catch (const std::exception& e) {
        Fail(e.what());
        return;
    }
    if (!finished_ && framesInStep_ >= step.frames)
        Fail(fmt::format("not done within {} frames", step.frames));
}

bool ScriptDriver::Run(Step& step) {
    switch (step.kind) {
        case Kind::Press:
            return Press(step);
        case Kind::WaitScene:
            // The name alone is not enough, as the scene may already be on its way out while
            // another load is pending.
            return engine::SceneManager::ActiveSceneName() == step.target &&
                   !engine::SceneManager::HasPendingLoad();
        case Kind::WaitState: {
            // "TitleFSM/TitleIdleEventListener" gives the machine "TitleFSM" and the rest as its
            // state. Only the first slash splits, so the state may itself be a path. A machine
            // that does not exist yet means more waiting, not an error.
            const auto slash = step.target.find('/');
            const std::string machineName = step.target.substr(0, slash);
            const std::string state = slash == std::string::npos ? "" : step.target.substr(slash + 1);
            auto* machine = engine::StateMachine::FindByObjectName(machineName);
            return machine && (machine->CurrentStatePath() == state || machine->CurrentStateName() == state);
        }
        case Kind::WaitActive:
            return FindActive(step.target) != nullptr;
        case Kind::WaitText:
            return TextOnScreen(step.target);
        case Kind::WaitLog:
            return LogContains(step.target);
        case Kind::Screenshot: {
            // A null captured_ means no capture was asked for, false means one is under way, and
            // true means its callback has run.
            if (!captured_) {
                if (!engine::render::RenderSystem::CurrentOrNull())
                    throw std::runtime_error("there is no renderer to take a screenshot with");
                captured_ = std::make_shared<bool>(false);
                captureError_ = std::make_shared<std::string>();
                auto done = captured_;
                auto error = captureError_;
                const std::string file = step.target;
                engine::ScreenCapture::CaptureAtEndOfFrame([done, error, file](engine::Texture* texture) {
                    *done = true;
                    if (!texture) {
                        *error = "the screen could not be read";
                        return;
                    }
                    const auto png = engine::PngCodec::EncodeToPNG(*texture);
                    std::ofstream out(file, std::ios::binary | std::ios::trunc);
                    out.write(reinterpret_cast<const char*>(png.data()),
                              static_cast<std::streamsize>(png.size()));
                    if (!out) *error = "cannot write " + file;
                    // The callback has to destroy the texture itself, once the pixels have been
                    // encoded.
                    engine::Destroy(texture);
                });
                // The result is picked up on a later tick, so a screenshot takes at least two
                // frames.
                return false;
            }
            if (!*captured_) return false;
            const std::string error = *captureError_;
            // Resetting before the throw or return lets the next screenshot step start its own
            // capture.
            captured_.reset();
            if (!error.empty()) throw std::runtime_error(error);
            return true;
        }
        case Kind::Quit:
            return true;
    }
    return false;
}

// Spreads one tap over several ticks: down, up, then a check for the click. A press therefore
// needs at least three frames.
bool ScriptDriver::Press(const Step& step) {
    auto& events = engine::EventSystem::Current();
    switch (pressPhase_) {
        case 0: {  // wait for the button, then touch it at its centre
            auto* button = PressableButton(step.target);
            if (!button) return false;
            // Brings the layout up to date before the rectangle is read, or the touch could land
            // where the button used to be.
            engine::Canvas::ForceUpdateCanvases();
            auto* rect = button->GetGameObject()->GetComponent<engine::RectTransform>();
            if (!rect) throw std::runtime_error("the button has no rectangle to touch");
            const auto centre = rect->ScreenRect().Center();
            pressPoint_ = std::make_pair(centre.x, centre.y);
            // Each press gets a new flag, because earlier subscriptions live as long as their
            // button and still write to their own flags.
            clicked_ = std::make_shared<bool>(false);
            auto clicked = clicked_;
            button->OnClick().Subscribe([clicked](const engine::Unit&) { *clicked = true; }).AddTo(button);
            events.PointerDown(kPointerId, {centre.x, centre.y});
            pressPhase_ = 1;
            return false;
        }
        case 1:
            // Releases at the remembered point without looking the button up again, since it may
            // have moved or vanished.
            events.PointerUp(kPointerId, {pressPoint_->first, pressPoint_->second});
            pressPhase_ = 2;
            return false;
        default:
            if (*clicked_) return true;
            // The click is looked for in three ticks: phases 2 and 3 pass this test and wait, and
            // phase 4 gives up. That ends a blocked press long before the default limit of 600
            // frames.
            if (pressPhase_++ > 3)
                throw std::runtime_error("the touch did not reach the button (something covers it)");
            return false;
    }
}

}  // namespace mirova
