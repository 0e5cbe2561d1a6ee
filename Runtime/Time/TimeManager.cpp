/*
 * Turns the system clock into game time, with scaling, a cap on long frames and a separate
 * fixed-step clock. Update runs once per frame and advances the dynamic time; StepFixedTime is
 * then called until it returns false, letting the fixed time catch up. The active time is a copy
 * of whichever clock is current, so code run inside a fixed step sees fixed values. ResetTime and
 * DidLoadLevel re-arm the first-frame flags, which keep loading time out of the game clock.
 */
#include "Time/TimeManager.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Serialize/TransferMacros.h"
#include "Time/TimeSource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float kDefaultFixedTimestep = 0.02f;
constexpr float kDefaultMaximumTimestep = 0.33333334f;
constexpr float kFirstFrameStep = 0.02f;
constexpr float kMinimumDelta = 0.00001f;

// Deltas of 0.00001 or less, including zero and negative ones, give 1 instead of a huge or
// infinite inverse; 0.02 gives 50.
float InverseDelta(float delta) {
    return delta > kMinimumDelta ? 1.0f / delta : 1.0f;
}

} // namespace

TimeManager::TimeManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode) {
    // Must come before ResetTime, which divides by this step.
    m_FixedTime.deltaTime = kDefaultFixedTimestep;
    ResetTime();
}

void TimeManager::RegisterClass() {
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "TimeManager", sizeof(TimeManager),
                    &ProduceObject<TimeManager>, false);
}

void TimeManager::ResetTime() {
    m_DynamicTime.curTime = m_DynamicTime.lastTime = 0.0;
    // In play mode the first frame already reports a usable step of 0.02; otherwise time stands
    // still.
    if (GetPlayStateFlag()) {
        m_DynamicTime.deltaTime = 0.02f;
        m_DynamicTime.invDeltaTime = 50.0f;
    } else {
        m_DynamicTime.deltaTime = 0.0f;
        m_DynamicTime.invDeltaTime = 0.0f;
    }
    m_DynamicTime.smoothDeltaTime = 0.0f;
    m_DynamicTime.smoothingWeight = 0.0f;

    m_FixedTime.curTime = m_FixedTime.lastTime = 0.0;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;

    m_ActiveTime = m_DynamicTime;
    m_FirstFrame = m_FirstFrameAfterReset = m_FirstFixedFrame = true;
    m_FrameCount = m_FrameStamp = 0;
    // Both origins are the same instant here. Later m_ZeroTime moves with scaling and clamping,
    // while m_RealtimeStartTime stays put for the unscaled clock.
    m_ZeroTime = m_RealtimeStartTime = GetTimeSinceStartup();
    m_LevelLoadOffset = m_UnscaledTime = m_UnscaledDeltaTime = 0.0;
}

void TimeManager::UpdateSmoothing() {
    TimeHolder& t = m_DynamicTime;
    t.invDeltaTime = InverseDelta(t.deltaTime);
    // The weight grows from 0 towards 1, so k falls from 1 to 0.2 and early frames are not dragged
    // towards the initial zero. Deltas of 0.02 and then 0.04 give k = 1 and a result of 0.02, then
    // k = 0.2 / 0.36 = 0.556 and about 0.031.
    t.smoothingWeight = t.smoothingWeight * 0.8f + 0.2f;
    const float k = 0.2f / t.smoothingWeight;
    t.smoothDeltaTime = (1.0f - k) * t.smoothDeltaTime + k * t.deltaTime;
}

void TimeManager::SetTime(double newTime) {
    m_DynamicTime.lastTime = m_DynamicTime.curTime;
    m_DynamicTime.curTime = newTime;
    m_DynamicTime.deltaTime = static_cast<float>(newTime - m_DynamicTime.lastTime);
    UpdateSmoothing();
    m_ActiveTime = m_DynamicTime;
    // Real elapsed time is measured from now on.
    m_ZeroTime = GetTimeSinceStartup() - m_DynamicTime.curTime;
}

void TimeManager::Update() {
    ++m_FrameCount;
    ++m_FrameStamp;
    // The first frame only counts; game time stays where it is.
    if (m_FirstFrame) {
        m_FirstFrame = false;
        return;
    }
    if (m_FirstFrameAfterReset) {
        m_FirstFrameAfterReset = false;
        // The second frame takes a nominal step whatever the clock says, and SetTime re-anchors so
        // that loading time is dropped. Clearing the weight in both copies makes the next measured
        // delta restart the smoothing.
        SetTime(m_DynamicTime.curTime + kFirstFrameStep * m_TimeScale);
        m_ActiveTime.smoothingWeight = 0.0f;
        m_DynamicTime.smoothingWeight = 0.0f;
        return;
    }

    const double now = GetTimeSinceStartup();
    const double unscaled = now - m_RealtimeStartTime;
    // Neither the cap nor the scale applies here. The two early returns skip this update, so the
    // first delta after them also covers their time.
    m_UnscaledDeltaTime = unscaled - m_UnscaledTime;
    m_UnscaledTime = unscaled;

    const double t = now - m_ZeroTime;
    const double elapsed = t - m_DynamicTime.curTime;
    // A 2 s stall advances by the maximum timestep times the scale, and the rest is discarded.
    if (elapsed > m_MaximumTimestep) {
        SetTime(m_DynamicTime.curTime + m_MaximumTimestep * m_TimeScale);
    } else if (elapsed < static_cast<double>(kMinimumDelta)) {
        SetTime(m_DynamicTime.curTime + m_TimeScale * kMinimumDelta);
    } else if (std::fabs(m_TimeScale - 1.0f) < 0.000001f) {
        // Unscaled: follow real time without re-anchoring the zero point.
        m_DynamicTime.lastTime = m_DynamicTime.curTime;
        m_DynamicTime.curTime = t;
        m_DynamicTime.deltaTime = static_cast<float>(elapsed);
        UpdateSmoothing();
        m_ActiveTime = m_DynamicTime;
    } else {
        SetTime(m_DynamicTime.curTime + static_cast<float>(elapsed) * m_TimeScale);
    }
}

// With a step of 0.02 and dynamic time 0.05, calls after a reset run at 0, 0.02 and 0.04. The next
// would be at 0.06, so it returns false and makes the dynamic time active again.
bool TimeManager::StepFixedTime() {
    const bool due = m_FixedTime.curTime + m_FixedTime.deltaTime <= m_DynamicTime.curTime;
    if (!due && !m_FirstFixedFrame) {
        m_ActiveTime = m_DynamicTime;
        m_InFixedStep = false;
        return false;
    }
    m_FixedTime.lastTime = m_FixedTime.curTime;
    // The first fixed step after a reset runs at the unchanged fixed time.
    if (due && !m_FirstFixedFrame)
        m_FixedTime.curTime += m_FixedTime.deltaTime;
    m_ActiveTime = m_FixedTime;
    m_InFixedStep = true;
    m_FirstFixedFrame = false;
    return true;
}

double TimeManager::GetRealtime() const {
    return GetTimeSinceStartup() - m_RealtimeStartTime;
}

void TimeManager::DidLoadLevel() {
    // Adding this offset to the current time gives the time since the level loaded; game time
    // itself is not reset, and neither is the fixed clock.
    m_LevelLoadOffset = -m_DynamicTime.curTime;
    m_FirstFrame = true;
    m_FirstFrameAfterReset = true;
}

// Refreshes the values derived from the loaded step. It belongs after CheckConsistency, which may
// change the step but leaves these alone, and which keeps the divisor above zero.
void TimeManager::AwakeFromLoad(AwakeFromLoadMode) {
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
}

void TimeManager::CheckConsistency() {
    const float fixed = m_FixedTime.deltaTime;
    const float maximum = m_MaximumTimestep;
    const float scale = m_TimeScale;
    // Also catches a NaN read from data, which no comparison below would.
    if (!(m_FixedTime.deltaTime >= 0.0001f))
        m_FixedTime.deltaTime = 0.0001f;
    m_FixedTime.deltaTime = std::min(m_FixedTime.deltaTime, 10.0f);
    // NaN passes std::max: stored values that are not finite take the defaults first.
    if (!std::isfinite(m_MaximumTimestep))
        m_MaximumTimestep = kDefaultMaximumTimestep;
    // Relies on the fixed step already being repaired: a step of 0.5 with a maximum of 0.333
    // raises the maximum to 0.5, so a capped frame can still hold one fixed step.
    m_MaximumTimestep = std::max(m_MaximumTimestep, m_FixedTime.deltaTime);
    if (!std::isfinite(m_TimeScale))
        m_TimeScale = 1.0f;
    // Bit comparison: a NaN that was replaced compares unequal to everything.
    const auto changed = [](float before, float after) {
        return std::memcmp(&before, &after, sizeof before) != 0;
    };
    if (changed(fixed, m_FixedTime.deltaTime) || changed(maximum, m_MaximumTimestep) ||
        changed(scale, m_TimeScale))
        LogMessage(FormatString("CheckConsistency: TimeManager values out of range were "
                                "repaired: fixed timestep %g -> %g, maximum timestep %g -> %g, "
                                "time scale %g -> %g",
                                double(fixed), double(m_FixedTime.deltaTime), double(maximum),
                                double(m_MaximumTimestep), double(scale), double(m_TimeScale)),
                   0, "", __LINE__, kLogModeWarning, GetInstanceID());
}

IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

TimeManager* GetTimeManagerPtr() {
    // The result can be null, so direct callers have to check it; GetTimeManager does so for the
    // rest.
    return static_cast<TimeManager*>(GetManagerFromContext(kTimeManager));
}

TimeManager& GetTimeManager() {
    TimeManager* manager = GetTimeManagerPtr();
    if (manager == nullptr)
        std::abort(); // the global managers are created before anything asks for time
    return *manager;
}
