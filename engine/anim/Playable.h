#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {

class PlayableGraph;
struct AnimationStream;

enum class PlayState { Paused, Playing };

// A node of a playable graph: it has its own local time and speed, inputs
// with weights, and produces an AnimationStream. Owned by its graph; a Ref to
// it reads as empty once the graph destroys it.
class Playable : public Object {
public:
    struct Input {
        Ref<Playable> source;
        float weight = 0;
    };

    explicit Playable(PlayableGraph& graph) : graph_(&graph) {}

    PlayableGraph& Graph() const { return *graph_; }

    double GetTime() const { return time_; }
    // Moves the local time; root motion does not count a jump as travel.
    void SetTime(double t);
    // Moves the local time to t as if it had played there (root motion counts
    // the travel, end events fire).
    void AdvanceTo(double t);
    double GetPreviousTime() const { return previousTime_; }
    double GetSpeed() const { return speed_; }
    void SetSpeed(double s) { speed_ = s; }
    PlayState GetPlayState() const { return playState_; }
    void Play() { playState_ = PlayState::Playing; }
    void Pause() { playState_ = PlayState::Paused; }
    bool IsDone() const { return done_; }
    void SetDone(bool d) { done_ = d; }
    virtual double GetDuration() const { return 0; }

    int GetInputCount() const { return static_cast<int>(inputs_.size()); }
    void SetInputCount(int n);
    Playable* GetInput(int index) const;
    float GetInputWeight(int index) const;
    void SetInputWeight(int index, float weight);
    // Connects `source` to input `index` (growing the inputs as needed). An
    // input that is already connected must be disconnected first.
    bool ConnectInput(int index, Playable* source, float weight = 0);
    void DisconnectInput(int index);

    // Advances local time by dt * speed while playing, then the inputs'.
    virtual void PrepareFrame(float dt);
    // Produces this node's output.
    virtual void Evaluate(AnimationStream& out) = 0;

protected:
    virtual void OnTimeAdvanced(double /*previous*/) {}
    std::vector<Input> inputs_;

private:
    PlayableGraph* graph_;
    double time_ = 0;
    double previousTime_ = 0;
    double speed_ = 1;
    PlayState playState_ = PlayState::Playing;
    bool done_ = false;
    int preparedFrame_ = -1;
    friend class PlayableGraph;
};

}  // namespace engine
