// What the UI animation tests share: a log of what players did, frames of chosen lengths on
// the fake clock, and a player that records its calls.
#pragma once

#include "EngineApiTest.h"
#include "Testing/FakeClock.h"
#include "UI/Animation/UIAnimation.h"
#include "engine-api/Objects/GameObject.h"

#include <cmath>
#include <string>
#include <vector>

namespace AnimationTests {

std::vector<std::string>& Log();
// Two decimals.
std::string Num(float v);
// Moves the fake clock on by `seconds` and runs one player-loop frame.
void StepFrame(double seconds);
// A callback that appends `tag` to the log.
ferrox::Ref<Vorn::UIAnimation::AnimationCallback> LogCallback(const char* tag);

// Logs "play", each factor with two decimals, and "stop".
class RecordingAnimation final : public Vorn::UIAnimation::UIAnimation {
    FERROX_CLASS(RecordingAnimation, Vorn::UIAnimation::UIAnimation)
public:
protected:
    void OnPlay() override;
    void OnUpdate(float factor) override;
    void OnStop() override;
};

class AnimationTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The first frame after the suite's set-up carries the set-up's own frames: settle the
        // clock so that every test's frames last what they ask for. Each test starts on a whole
        // second, so its frames' sums are exact in the float times the animations keep (the
        // clock has run on through the tests before, in whatever order they ran).
        SetFakeClock(std::ceil(FakeClockNow()) + 1.0);
        StepFrame(0.25);
        StepFrame(0.25);
        go = OndraEngine::GameObject::New(S("Animated").Get());
    }
    void TearDown() override {
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        Log().clear();
        EngineApiTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> go;
};

} // namespace AnimationTests
