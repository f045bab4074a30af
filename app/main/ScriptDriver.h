#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Application;
class GameObject;
}  // namespace engine

namespace mirova {

// Plays a short script against the running app, for tests and demonstrations without a
// person at the screen: press a button named by its object or its label (through the UI's
// pointer routing, as a touch would), wait for a scene, a graph state, an active object, a text on screen or
// a log line, and write a screenshot. Each wait gives up after its frame limit and ends the app with a
// failure; the app ends with success after the last step (unless the script says to stay).
//
// Script (JSON): {"steps": [{"waitScene": "Title"}, {"press": "AgreeButton", "frames": 300}, ...],
//                 "stay": false}
// Steps: press, waitScene, waitState ("TitleFSM/TitleIdleEventListener"), waitActive (an
// object name or path), waitText, waitLog, screenshot (a PNG file), quit. Each takes "frames".
class ScriptDriver {
public:
    static constexpr int kDefaultFrames = 600;

    enum class Kind { Press, WaitScene, WaitState, WaitActive, WaitText, WaitLog, Screenshot, Quit };
    struct Step {
        Kind kind = Kind::Quit;
        std::string target;
        int frames = kDefaultFrames;
        std::string Describe() const;
    };

    // Throws std::runtime_error naming what is wrong with the script.
    static std::vector<Step> Parse(const nlohmann::json& script);
    // "press=AgreeButton", "waitScene=Home", "frames=300" (the limit of the step before it).
    static void AppendCommandLineStep(std::vector<Step>& steps, std::string_view text);
    static Kind KindByName(std::string_view name);

    ScriptDriver(engine::Application& app, std::vector<Step> steps, bool stay = false);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // Runs in the frame's update, after the state graphs.
    void Tick();
    bool Finished() const { return finished_; }
    bool Failed() const { return failed_; }
    const std::string& FailureReason() const { return failure_; }
    // 0 when every step passed, 3 when one failed, 4 when the script had not ended.
    int ExitCode() const;

private:
    // True when the current step is done.
    bool Run(Step& step);
    bool Press(const Step& step);
    void Fail(const std::string& reason);
    void Next();
    bool LogContains(const std::string& text);

    engine::Application& app_;
    std::vector<Step> steps_;
    bool stay_;
    std::size_t index_ = 0;
    int framesInStep_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    std::string failure_;
    int hook_ = 0;
    int logSink_ = 0;

    // The press under way.
    int pressPhase_ = 0;
    std::shared_ptr<bool> clicked_;
    std::optional<std::pair<float, float>> pressPoint_;
    std::shared_ptr<bool> captured_;
    std::shared_ptr<std::string> captureError_;

    struct LogLines {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<LogLines> log_;
};

}  // namespace mirova
