// The engine clocks the game actions wait on: game time (Time.time, scaled, stops while the
// game clock is paused), real time since start-up (Time.realtimeSinceStartup) and the frame
// number (Time.frameCount). The engine's script classes are not built yet, so this is a seam:
// until they land the null clocks stand still at 0 (delays never end, a one-frame wait never
// ends); tests install a clock they step by hand.
#pragma once

#include "Core/Seams/ServiceSlot.h"

#include <cstdint>

namespace Vorn::UI::GameActions {

class EngineTime {
public:
    virtual ~EngineTime() = default;
    // Game time in seconds since start.
    virtual float Time() = 0;
    // Real time in seconds since start, unaffected by time scaling and pauses.
    virtual float RealtimeSinceStartup() = 0;
    // The number of the current frame.
    virtual std::int32_t FrameCount() = 0;
};

class NullEngineTime final : public EngineTime {
public:
    float Time() override { return 0.0f; }
    float RealtimeSinceStartup() override { return 0.0f; }
    std::int32_t FrameCount() override { return 0; }
};

ServiceSlot<EngineTime>& EngineTimeSlot();

} // namespace Vorn::UI::GameActions
