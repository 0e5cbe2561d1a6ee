// The engine clocks the game actions wait on: game time (Time.time, scaled, stops while the
// game clock is paused), real time since start-up (Time.realtimeSinceStartup) and the frame
// number (Time.frameCount). The default answers through the engine's script class
// OndraEngine.Time whenever the engine registered its time calls; a process without the engine
// (a unit test of game code) gets clocks standing at 0 (delays and one-frame waits never end).
// Tests install a clock they step by hand.
#pragma once

#include "seams/ServiceSlot.h"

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

// The engine's clocks: OndraEngine.Time.time, realtimeSinceStartup and frameCount.
class OndraEngineTime final : public EngineTime {
public:
    float Time() override;
    float RealtimeSinceStartup() override;
    std::int32_t FrameCount() override;
};

ServiceSlot<EngineTime>& EngineTimeSlot();

} // namespace Vorn::UI::GameActions
