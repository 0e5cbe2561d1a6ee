#pragma once
// The time manager (class 5, manager slot 7): the frame clock advanced once per frame
// from real time (scaled, clamped to the maximum timestep), the fixed-step clock of the
// fixed-update loop, the active clock every time query reads, unscaled real time and the
// frame counters. Main thread only.

#include "Core/BaseObject/GameManager.h"
#include "Serialize/TransferDeclare.h"
#include "Serialize/TransferFlags.h"

// One clock.
struct TimeHolder {
    double curTime = 0.0;
    double lastTime = 0.0;
    float deltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float smoothingWeight = 0.0f;
    float invDeltaTime = 0.0f;
};

class TimeManager : public GlobalGameManager {
public:
    static constexpr int kClassID = 5;

    TimeManager(MemLabelId label, ObjectCreationMode mode);

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // Serialized fields in stream order: "Fixed Timestep", "Maximum Allowed Timestep",
    // "m_TimeScale" (32-bit floats, kMetaPlainSetting).
    DECLARE_OBJECT_SERIALIZE();

    void ResetTime();
    // Per-frame advance of the frame clock.
    virtual void Update();
    // True when one fixed step is to run now; the false answer restores the frame clock.
    bool StepFixedTime();
    void SetTime(double newTime);
    double GetRealtime() const;
    void DidLoadLevel();
    void SetPauseResetFlag() { m_FirstFrameAfterReset = true; }

    // The clock queries read (script time, delta time).
    const TimeHolder& GetActiveTime() const { return m_ActiveTime; }
    const TimeHolder& GetDynamicTime() const { return m_DynamicTime; }
    const TimeHolder& GetFixedTime() const { return m_FixedTime; }
    double GetCurTime() const { return m_ActiveTime.curTime; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    double GetUnscaledTime() const { return m_UnscaledTime; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetFrameStamp() const { return m_FrameStamp; }
    double GetLevelLoadOffset() const { return m_LevelLoadOffset; }
    // Seconds of the frame clock since the current level was loaded.
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.curTime + m_LevelLoadOffset; }
    double GetZeroTime() const { return m_ZeroTime; }
    bool IsInFixedStep() const { return m_InFixedStep; }

    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    void SetFixedDeltaTime(float step) { m_FixedTime.deltaTime = step; }
    float GetTimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale) { m_TimeScale = scale; }
    float GetMaximumTimestep() const { return m_MaximumTimestep; }
    void SetMaximumTimestep(float step) { m_MaximumTimestep = step; }

    static void RegisterClass();

private:
    void UpdateSmoothing();

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrame = true;
    bool m_FirstFrameAfterReset = true;
    bool m_FirstFixedFrame = true;
    int m_FrameCount = 0;
    int m_FrameStamp = 0;
    double m_ZeroTime = 0.0;
    double m_RealtimeStartTime = 0.0;
    double m_LevelLoadOffset = 0.0;
    double m_UnscaledTime = 0.0;
    double m_UnscaledDeltaTime = 0.0;
    bool m_InFixedStep = false;
    float m_TimeScale = 1.0f;
    float m_MaximumTimestep = 0.33333334f;
};

template <class TransferFunction> void TimeManager::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep", kMetaPlainSetting);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", kMetaPlainSetting);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kMetaPlainSetting);
}

// The manager in slot 7 of the manager context (null before one is made).
TimeManager* GetTimeManagerPtr();
TimeManager& GetTimeManager();
