// What the UI animation tests share: a log of what players did, frames of chosen lengths on
// the fake clock, and a player that records its calls.
#pragma once

#include "EngineApiTest.h"
#include "UI/Animation/UIAnimation.h"
#include "engine-api/Objects/GameObject.h"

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
        // clock so that every test's frames last what they ask for.
        StepFrame(0.02);
        StepFrame(0.02);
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
