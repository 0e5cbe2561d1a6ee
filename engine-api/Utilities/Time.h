// OndraEngine.Time: the frame clock.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace OndraEngine {

class Time : public System::Object {
    FERROX_CLASS(Time, System::Object)
public:
    Time() = default;
    // Game time of the frame (scaled): the clock of delayed calls and WaitForSeconds.
    static float get_time();
    static float get_deltaTime();
    static float get_unscaledTime();
    static float get_unscaledDeltaTime();
    static std::int32_t get_frameCount();
    // Real time since start-up, read at the call.
    static float get_realtimeSinceStartup();
};

} // namespace OndraEngine
