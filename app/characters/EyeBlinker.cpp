/*
 * Runs a blink as a small state machine advanced by Update: wait, close, hold shut, open, wait
 * again. The wait ends at a random wake time or on a pending request, and blink carries the
 * progress, 0 open to 1 shut, from frame to frame. Closing and opening write that progress to the
 * mesh through UpdateEyeBlink, which holds back while a closed-eye expression shows. OnEnable has
 * to run first, since the initial phase is Stopped.
 */
#include "app/characters/EyeBlinker.h"

#include <random>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace mirova {

namespace {
float DefaultRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
}
}  // namespace

void EyeBlinker::VisitFields(engine::FieldVisitor& v) {
    v.Field("faceSkinnedMeshRenderer", faceSkinnedMeshRenderer);
    v.Field("eyeBlendShapeIndexList", eyeBlendShapeIndexList);
    v.Field("eyeBlinkBlendShapeIndexList", eyeBlinkBlendShapeIndexList);
    v.Field("closeEyeBlendShapeIndexList", closeEyeBlendShapeIndexList);
    v.Field("interVal", interVal);
    v.Field("closingTime", closingTime);
    v.Field("openingSeconds", openingSeconds);
    v.Field("closeSeconds", closeSeconds);
}

// An accepted false also starts the one-second pause, and it withdraws a request not yet served.
void EyeBlinker::SetRequest(bool value) {
    const double now = engine::Time::CurrentTime();
    if (now < nextRequest) return;
    request = value;
    nextRequest = now + 1.0;
}

void EyeBlinker::OnEnable() {
    ScheduleWake();
    phase = Phase::Waiting;
}

void EyeBlinker::OnDisable() {
    // Stopping mid-blink leaves the shapes at their last weights.
    phase = Phase::Stopped;
}

void EyeBlinker::ScheduleWake() {
    const float u = randomValue ? randomValue() : DefaultRandom();
    // With interVal 5, a draw of 0.5 wakes 2.5 seconds from now.
    wakeTime = engine::Time::CurrentTime() + static_cast<double>(u * interVal);
}

void EyeBlinker::Update() {
    const float dt = engine::Time::DeltaTime();
    switch (phase) {
        case Phase::Stopped:
            break;
        case Phase::Waiting:
            CheckWake(dt);
            break;
        case Phase::Closing:
            StepClosing(dt);
            break;
        case Phase::Holding:
            if (engine::Time::CurrentTime() >= holdEnd) {
                phase = Phase::Opening;
                // Closing can overshoot 1, so opening restarts from exactly 1; otherwise the
                // surplus would lengthen it.
                blink = 1;
                StepOpening(dt);
            }
            break;
        case Phase::Opening:
            StepOpening(dt);
            break;
    }
}

void EyeBlinker::CheckWake(float deltaTime) {
    if (wakeTime <= engine::Time::CurrentTime()) {
        // A pending request stays pending through a timed blink.
    } else if (request) {
        // Consumed here, so one request gives one blink.
        request = false;
    } else {
        return;
    }
    phase = Phase::Closing;
    blink = 0;
    StepClosing(deltaTime);
}

void EyeBlinker::StepClosing(float deltaTime) {
    // At closeSeconds 0.1 and frames of 0.04 seconds, blink goes 0.4, 0.8, 1.2 and is shut at the
    // third step; a duration of zero or less shuts at once.
    blink += closeSeconds > 0 ? deltaTime / closeSeconds : 1.0f;
    if (blink < 1) {
        UpdateEyeBlink(1 - blink, blink);
        return;
    }
    UpdateEyeBlink(0, 1);
    phase = Phase::Holding;
    holdEnd = engine::Time::CurrentTime() + closingTime;
}

void EyeBlinker::StepOpening(float deltaTime) {
    blink -= openingSeconds > 0 ? deltaTime / openingSeconds : 1.0f;
    if (blink >= 0) {
        UpdateEyeBlink(1 - blink, blink);
        return;
    }
    UpdateEyeBlink(1, 0);
    ScheduleWake();
    phase = Phase::Waiting;
    // Checked in the same frame, so a request left pending through the blink starts the next one
    // without a gap.
    CheckWake(deltaTime);
}

void EyeBlinker::UpdateEyeBlink(float faceWait, float blinkValue) {
    auto* mesh = faceSkinnedMeshRenderer.Get();
    if (!mesh) return;
    for (int index : closeEyeBlendShapeIndexList) {
        if (mesh->GetBlendShapeWeight(index) > 0.001f) {
            // A closed-eye expression is showing: no blink over it.
            if (currentValue > 0.001f) {
                // Clears the blink shapes once; with currentValue at 0, later calls skip this.
                for (int b : eyeBlinkBlendShapeIndexList) mesh->SetBlendShapeWeight(b, 0);
                currentValue = 0;
            }
            return;
        }
    }
    currentValue = blinkValue;
    for (int index : eyeBlendShapeIndexList) {
        const float w = mesh->GetBlendShapeWeight(index);
        if (w > 0.0001f) mesh->SetBlendShapeWeight(index, w * faceWait);
    }
    for (int b : eyeBlinkBlendShapeIndexList) mesh->SetBlendShapeWeight(b, blinkValue * 100);
}

}  // namespace mirova
