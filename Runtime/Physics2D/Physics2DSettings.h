#pragma once
// Physics2DSettings (class 19, manager slot 16): the project-wide 2D physics asset. Loading it
// hands gravity, iteration counts, the query switches, the default material and the layer
// matrix to the 2D world (ApplyToWorld), then the tuning values that have a run-time form
// (ApplyTuning): the velocity threshold to every fixture and touching pair (Box2D reads a
// bounce threshold per fixture), the skin radius to polygon and chain shapes made afterwards,
// and time to sleep with the two sleep tolerances to the manager's own sleep pass. The
// correction limits, translation and rotation limits and Baumgarte factors are compile-time
// constants in the packaged library: those fields are kept and serialized but do not reach it.

#include "Core/BaseObject/GameManager.h"
#include "Core/Math/FiniteValues.h"
#include "Core/Math/Vector2.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <vector>

class Physics2DSettings : public GlobalGameManager {
public:
    static constexpr int kClassID = 19;
    static const char* GetClassStringStatic() { return "Physics2DSettings"; }

    Physics2DSettings(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Iteration counts below 1 become 1; the tuning floats are kept in 0.0001..1000000 (the
    // penetration skin in 0.0001..1, NaN at the lower bound); a gravity that is not finite
    // becomes the default.
    void CheckConsistency() override;
    // The defaults; the default material stays, the matrix only grows to 32 words (new words
    // collide with everything).
    void Reset() override;
    // Serialized: m_Gravity, m_DefaultMaterial, the two iteration counts, the eleven tuning
    // floats, m_RaycastsHitTriggers, m_RaycastsStartInColliders, m_ChangeStopsCallbacks (old
    // name m_DeleteStopsCallbacks, a built-in field rename), alignment, m_LayerCollisionMatrix.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    // Layers outside 0..31 log "Failed GetIgnoreLayerCollision : layer numbers must be between
    // 0 and 31" and answer false.
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Gravity to the world; a non-zero gravity wakes the dynamic bodies that feel gravity.
    void ApplyToWorld();
    // The tuning values the library can take at run time (degrees become radians).
    void ApplyTuning();

    const Vector2f& GetGravity() const { return m_Gravity; }
    // A gravity that is not finite is refused.
    void SetGravity(const Vector2f& gravity) {
        if (IsFiniteValue(gravity))
            m_Gravity = gravity;
    }
    int GetVelocityIterations() const { return m_VelocityIterations; }
    int GetPositionIterations() const { return m_PositionIterations; }
    float GetMinPenetrationForPenalty() const { return m_MinPenetrationForPenalty; }
    float GetVelocityThreshold() const { return m_VelocityThreshold; }
    bool GetChangeStopsCallbacks() const { return m_ChangeStopsCallbacks; }
    const std::vector<std::uint32_t>& GetLayerCollisionMatrix() const {
        return m_LayerCollisionMatrix;
    }

private:
    Vector2f m_Gravity{0.0f, -9.81f};
    std::int32_t m_DefaultMaterial = 0;
    int m_VelocityIterations = 8;
    int m_PositionIterations = 3;
    float m_VelocityThreshold = 1.0f;
    float m_MaxLinearCorrection = 0.2f;
    float m_MaxAngularCorrection = 8.0f;
    float m_MaxTranslationSpeed = 100.0f;
    float m_MaxRotationSpeed = 360.0f;
    float m_MinPenetrationForPenalty = 0.01f;
    float m_BaumgarteScale = 0.2f;
    float m_BaumgarteTimeOfImpactScale = 0.75f;
    float m_TimeToSleep = 0.5f;
    float m_LinearSleepTolerance = 0.01f;
    float m_AngularSleepTolerance = 2.0f;
    bool m_RaycastsHitTriggers = true;
    bool m_RaycastsStartInColliders = true;
    bool m_ChangeStopsCallbacks = false;
    std::vector<std::uint32_t> m_LayerCollisionMatrix;
};
