/*
 * Answers each clock query from OndraEngine::Time, after checking that the engine can serve that
 * particular call, and falls back to 0.
 */
#include "UI/Framework/GameActions/EngineTime.h"

#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Runtime.h"

namespace Vorn::UI::GameActions {

namespace {
// True when the script run time is up and the engine registered the call's body.
bool EngineAnswers(const char* internalCall) {
    // The order matters: the lookup is attempted only once the run time is initialized.
    return ferrox::IsInitialized() && ferrox::ResolveInternalCall(internalCall) != nullptr;
}
} // namespace

// Each clock checks its own call, so one that is unregistered leaves the other two working.
float OndraEngineTime::Time() {
    return EngineAnswers("OndraEngine.Time::get_time") ? OndraEngine::Time::get_time() : 0.0f;
}

float OndraEngineTime::RealtimeSinceStartup() {
    return EngineAnswers("OndraEngine.Time::get_realtimeSinceStartup")
               ? OndraEngine::Time::get_realtimeSinceStartup()
               : 0.0f;
}

std::int32_t OndraEngineTime::FrameCount() {
    return EngineAnswers("OndraEngine.Time::get_frameCount") ? OndraEngine::Time::get_frameCount()
                                                             : 0;
}

ONDRA_DEFINE_SERVICE_SLOT(EngineTimeSlot, EngineTime, OndraEngineTime)

} // namespace Vorn::UI::GameActions
