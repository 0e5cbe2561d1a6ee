#pragma once
// The 3D physics manager (class 55, manager slot 9): owns the kit and its two scenes (the
// dynamics scene that is stepped and the holding scene where the bodies of inactive game
// objects wait), keeps the project's physics settings and the 32 x 32 layer collision
// matrix, steps the dynamics scene once per fixed step, writes the simulated poses back into
// the transforms (parents before children), sends the contact and trigger messages and
// answers raycasts. Main thread only; RaycastClosest and OverlapBounds are also safe from
// workers that serialise among themselves while the main thread neither steps nor edits.

#include "Core/BaseObject/GameManager.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"
#include "Serialize/TransferDeclare.h"

#include <array>
#include <cstdint>
#include <vector>

namespace physkit {
class Scene;
class Shape;
} // namespace physkit

class Collider;
class Rigidbody;
class SkinnedMeshRenderer;

// The hit record the script side shares.
struct RaycastHit {
    Vector3f point{0, 0, 0};
    Vector3f normal{0, 0, 0};
    std::int32_t faceID = 0;
    float distance = 0.0f;
    Vector2f uv{0, 0};
    Collider* collider = nullptr;
};

// A contact as the collision messages carry it (kMessageParamCollision).
struct ContactPointRecord {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    Vector3f point{0, 0, 0};
    Vector3f normal{0, 0, 0};
};
struct ContactRecord {
    std::int32_t events = 0; // 2 began, 4 ended, 8 touching
    bool flipped = false;    // set while the message goes to side 1
    Rigidbody* rigidbody0 = nullptr;
    Rigidbody* rigidbody1 = nullptr;
    Collider* collider0 = nullptr;
    Collider* collider1 = nullptr;
    Vector3f normalForce{0, 0, 0};
    Vector3f frictionForce{0, 0, 0};
    Vector3f relativeVelocity{0, 0, 0};
    std::vector<ContactPointRecord> contacts;
};

class PhysicsManager : public GlobalGameManager {
public:
    static constexpr int kClassID = 55;
    PhysicsManager(MemLabelId label, ObjectCreationMode mode);

    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Serialized: m_Gravity, m_DefaultMaterial, m_BounceThreshold, m_SleepVelocity,
    // m_SleepAngularVelocity, m_MaxAngularVelocity, m_MinPenetrationForPenalty,
    // m_SolverIterationCount (read clamped to 1..100), m_RaycastsHitTriggers, alignment,
    // m_LayerCollisionMatrix.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    std::int32_t GetDefaultMaterial() const { return m_DefaultMaterial; }
    // Colliders without a material of their own take the new default at once.
    void SetDefaultMaterial(std::int32_t material);
    // Refreshes every collider's material, so those without a usable one of their own take the
    // default material's values (0.6, 0.6 and 0 without one).
    void ApplyDefaultMaterial();
    float GetSleepVelocity() const { return m_SleepVelocity; }
    float GetSleepAngularVelocity() const { return m_SleepAngularVelocity; }

    std::uint32_t GetLayerCollisionMask(int layer) const;
    // Both words change (bit b of word a and bit a of word b).
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    const std::array<std::uint32_t, 32>& GetLayerCollisionMatrix() const { return m_Matrix; }
    void SetLayerCollisionMatrixWord(int layer, std::uint32_t word);
    // The kit takes, for every pair i <= j, bit j of word i.
    void ApplyLayerCollisionMatrix();

    // `direction` need not be unit; one of length 1e-5 or less finds nothing. +infinity
    // reaches any distance; zero or less finds nothing.
    bool RaycastClosest(const Vector3f& origin, const Vector3f& direction, float distance,
                        RaycastHit& hit, std::uint32_t layerMask) const;
    // Main thread only: the answer is a list every call refills.
    const std::vector<RaycastHit>& RaycastAll(const Vector3f& origin, const Vector3f& direction,
                                              float distance, std::uint32_t layerMask);

    // Player-loop steps.
    void FixedUpdate();
    void UpdateWhilePaused();
    void ProcessMessages();
    // Once per frame after the fixed steps: interpolated bodies between their last two steps,
    // extrapolated ones ahead of the last, `elapsed` seconds after it (Interpolate reads it from
    // the time manager).
    void Interpolate();
    void InterpolateAt(float elapsed);
    // Before the first fixed step of a frame: interpolated transforms back to their actors.
    void ResetInterpolations();
    // Once per frame while rendering: the smoothed frame time, then (with cloth scenes) the
    // skinned meshes that feed cloth are skinned, each cloth scene holding cloths is stepped by
    // one job on the job scheduler (empty ones are released), the main thread waits for them,
    // and the skinned vertices the cloths wrote back are uploaded. Interactive cloth steps with
    // the bodies in the dynamics scene; its renderer takes in the results.
    void UpdateCloth();
    void UpdateClothAt(float frameTime);
    float GetSmoothedClothDeltaTime() const { return m_SmoothedClothDeltaTime; }

    // Bodies with interpolation (mode 1) or extrapolation (mode 2).
    void SetInterpolated(Rigidbody& body, bool interpolated);
    // The body was moved by hand: no smoothing until the next step.
    void SkipInterpolation(Rigidbody& body);

    // Depth-ordered write-back list.
    void AddToDepthList(Rigidbody& body, int depth);
    void RemoveBody(Rigidbody& body);

    // While physics writes poses, colliders and bodies ignore their own transform changes.
    bool ColliderTransformMessagesEnabled() const { return m_ColliderTransformMessages; }

private:
    void QueueTouches();
    void QueueBrokenJoints();

    Vector3f m_Gravity{0.0f, -9.81f, 0.0f};
    std::int32_t m_DefaultMaterial = 0;
    float m_BounceThreshold = 2.0f;
    float m_SleepVelocity = 0.15f;
    float m_SleepAngularVelocity = 0.14f;
    float m_MaxAngularVelocity = 7.0f;
    float m_MinPenetrationForPenalty = 0.01f;
    std::int32_t m_SolverIterationCount = 6;
    bool m_RaycastsHitTriggers = true;
    bool m_ColliderTransformMessages = true;
    std::array<std::uint32_t, 32> m_Matrix{};

    struct TriggerRecord {
        std::int32_t status;
        Collider* trigger;
        Collider* other;
    };
    std::vector<TriggerRecord> m_Triggers;
    std::vector<ContactRecord> m_Contacts;
    struct BrokenJointRecord {
        float impulse;
        std::int32_t joint; // instance ID: the joint may be gone before its message
    };
    std::vector<BrokenJointRecord> m_BrokenJoints;
    struct BodyEntry {
        Rigidbody* body;
        int depth;
    };
    std::vector<BodyEntry> m_Bodies;
    struct InterpolationEntry {
        Rigidbody* body;
        Vector3f previousPosition;
        Quaternionf previousRotation;
        bool skip;
    };
    std::vector<InterpolationEntry> m_Interpolated;
    std::vector<RaycastHit> m_AllHits;
    float m_SmoothedClothDeltaTime = 0.0f;
    std::vector<SkinnedMeshRenderer*> m_ClothSkinnedMeshes;
};

PhysicsManager* GetPhysicsManagerPtr();

// The kit's scenes; null without a kit (the engine then runs without 3D physics).
physkit::Scene* GetDynamicsScene();
physkit::Scene* GetHoldingScene();
// Start-up and clean-up of the kit ("Couldn't load physics" when it fails).
void InitializeSDK();
void CleanupSDK();
// After a scene unload: a dynamics scene left without actors starts afresh.
void RecreateSceneIfEmpty();
// The cloth scenes (skinned cloth): 4 slots a processor, at most 32, with one processor 1;
// a slot gets its scene on demand. PickClothScene answers the first empty scene or the one
// whose cloths are fewest (the earlier on ties); null without a kit.
int GetClothSceneSlotCount();
physkit::Scene* GetClothScene(int slot);
physkit::Scene* PickClothScene();
// The dynamics scene or a cloth scene that still stands (cloth may release into it).
bool IsLiveKitScene(const physkit::Scene* scene);
// Lets tests run the start-up failure.
void SetPhysicsKitFailsForTesting(bool fail);

// The collider a kit shape stands for.
Collider* ColliderFromShape(const physkit::Shape* shape);
