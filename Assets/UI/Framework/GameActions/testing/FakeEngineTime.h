// A test double of the engine clocks: game time, real time and the frame number are set by the
// test (installed for the double's lifetime).
#pragma once

#include "UI/Framework/GameActions/EngineTime.h"

namespace Vorn::UI::GameActions::Testing {

class FakeEngineTime final : public EngineTime {
public:
    FakeEngineTime() : m_Installed(EngineTimeSlot(), *this) {}
    float Time() override { return gameTime; }
    float RealtimeSinceStartup() override { return realTime; }
    std::int32_t FrameCount() override { return frame; }

    // Advances both clocks (game time scaled) and the frame number.
    void Advance(float seconds, float timeScale = 1.0f) {
        realTime += seconds;
        gameTime += seconds * timeScale;
        ++frame;
    }

    float gameTime = 0.0f;
    float realTime = 0.0f;
    std::int32_t frame = 0;

private:
    ScopedServiceInstall<EngineTime> m_Installed;
};

} // namespace Vorn::UI::GameActions::Testing
