#pragma once

#include <chrono>

namespace engine {

// Where frame time comes from. The app uses real time; tests use a step
// clock so nothing waits on the wall clock.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous frame (the first call: since construction).
    virtual double NextFrameDelta() = 0;
    // True when frames should be paced to the target frame rate.
    virtual bool Realtime() const = 0;
};

class RealClock : public Clock {
public:
    RealClock() : last_(std::chrono::steady_clock::now()) {}
    double NextFrameDelta() override {
        auto now = std::chrono::steady_clock::now();
        double d = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return d;
    }
    bool Realtime() const override { return true; }

private:
    std::chrono::steady_clock::time_point last_;
};

// Every frame lasts exactly `step` seconds.
class StepClock : public Clock {
public:
    explicit StepClock(double step = 1.0 / 60.0) : step_(step) {}
    double NextFrameDelta() override { return step_; }
    bool Realtime() const override { return false; }
    void SetStep(double step) { step_ = step; }
    double Step() const { return step_; }

private:
    double step_;
};

}  // namespace engine
