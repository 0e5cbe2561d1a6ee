#pragma once
// 2D physics over Box2D: one world for the process, stepped once per fixed step; 2D rigid
// bodies (Rigidbody2D, class 50) whose poses are written back into their transforms (parents
// first); box and circle colliders (BoxCollider2D 61, CircleCollider2D 58, base Collider2D 53)
// whose fixtures sit on the body of the nearest 2D rigid body or on the world's static ground
// body; the collision and trigger messages after each step; and the 2D queries (ray casts,
// 3D-ray intersection, point overlap) that the touch road asks. Main thread only.

#include "Core/BaseObject/Component.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"
#include "Scene/Behaviour.h"
#include "Serialize/TransferDeclare.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class b2Body;
class b2Fixture;
class b2Shape;
class Transform;
class Collider2D;
class Rigidbody2D;
struct AnimatorMoveRecord;

struct RaycastHit2D {
    Vector2f centroid{0, 0};
    Vector2f point{0, 0};
    Vector2f normal{0, 0};
    float distance = 0.0f;
    float fraction = 0.0f;
    Collider2D* collider = nullptr;
};

// What the 2D collision messages carry (kMessageParamCollision2D), seen from the receiver.
struct Collision2DRecord {
    Collider2D* collider = nullptr;      // the receiver's
    Collider2D* otherCollider = nullptr; // the one it touched
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    Vector2f relativeVelocity{0, 0}; // the receiver's less the other's, at the first point
    std::vector<Vector2f> contactPoints;
    Vector2f normal{0, 0}; // from the other collider towards the receiver
};

// The settings the world runs with.
struct Physics2DSettingsValues {
    Vector2f gravity{0.0f, -9.81f};
    std::int32_t defaultMaterial = 0; // PhysicsMaterial2D of colliders without one
    int velocityIterations = 8;
    int positionIterations = 3;
    bool raycastsHitTriggers = true;
    bool raycastsStartInColliders = true;
    // A collider of a pair losing its shapes while its messages go out stops the rest of them.
    bool changeStopsCallbacks = false;
    // The tuning values that reach the library at run time. The packaged Box2D compiles the
    // others in (b2_common.h: b2_maxLinearCorrection, b2_maxAngularCorrection,
    // b2_maxTranslation, b2_maxRotation, b2_baumgarte, b2_toiBaumgarte, b2_linearSlop): the
    // settings keep and serialize them, the solver runs with its own.
    // Bounces start at this approach speed (each fixture's and touching pair's threshold).
    float velocityThreshold = 1.0f;
    // Skin radius of polygon and chain shapes made afterwards.
    float polygonRadius = 0.01f;
    // Sleep: the library's own island sleep (its timer and tolerances are compiled in) is off;
    // after each step the manager puts to sleep every group of touching or jointed bodies whose
    // bodies all allow sleep and have stayed under both tolerances (radians for the angular one)
    // for timeToSleep seconds.
    float timeToSleep = 0.5f;
    float linearSleepTolerance = 0.01f;
    float angularSleepTolerance = 0.034906585f;
    std::array<std::uint32_t, 32> layerCollisionMatrix = [] {
        std::array<std::uint32_t, 32> m{};
        m.fill(0xFFFFFFFFu);
        return m;
    }();
};

class Physics2DManager {
public:
    Physics2DManager();
    ~Physics2DManager();
    Physics2DManager(const Physics2DManager&) = delete;
    Physics2DManager& operator=(const Physics2DManager&) = delete;

    Physics2DSettingsValues& Settings() { return m_Settings; }
    void SetGravity(const Vector2f& gravity);
    // Every fixture and touching pair takes the new bounce threshold.
    void SetVelocityThreshold(float threshold);
    // The skin radius and the sleep values; values that are not finite are refused (the old
    // ones stay).
    void SetTuning(float polygonRadius, float timeToSleep, float linearSleepTolerance,
                   float angularSleepTolerance);
    // Wakes every dynamic body whose gravity scale is not 0.
    void WakeBodiesFeelingGravity();
    // Both words change.
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    void FixedUpdate();
    // After a scene unload: a world left with nothing but its empty ground body starts afresh
    // with the settings' gravity.
    void ResetEmptyWorld();
    // Once per frame after the fixed steps: bodies with interpolation between their last two
    // steps, with extrapolation ahead of the last, `elapsed` seconds after it
    // (InterpolatePoses reads it from the time manager).
    void InterpolatePoses();
    void InterpolatePosesAt(float elapsed);

    // Queries. A collider matches when bit (its layer) of the mask is set and its depth (the
    // world z of its transform) lies in [minDepth, maxDepth] (swapped when reversed).
    int RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance,
                   std::uint32_t mask, float minDepth, float maxDepth,
                   std::vector<RaycastHit2D>& hits);
    // The first `count` hits of RaycastAll into `hits`; their number (0 at once for count 0).
    int Raycast(const Vector2f& origin, const Vector2f& direction, float distance,
                std::uint32_t mask, float minDepth, float maxDepth, RaycastHit2D* hits, int count);
    int Linecast(const Vector2f& start, const Vector2f& end, std::uint32_t mask, float minDepth,
                 float maxDepth, std::vector<RaycastHit2D>& hits);
    // The 3D ray against the colliders' planes, nearest depth first along the ray.
    int GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, float distance,
                              std::uint32_t mask, std::vector<RaycastHit2D>& hits);
    // The collider containing the point with the lowest depth, or null.
    Collider2D* OverlapPoint(const Vector2f& point, std::uint32_t mask, float minDepth,
                             float maxDepth);
    int OverlapPointAll(const Vector2f& point, std::uint32_t mask, float minDepth, float maxDepth,
                        std::vector<Collider2D*>& colliders);

    // Bodies in depth order for the write-back.
    void AddBody(Rigidbody2D& body, int depth);
    void RemoveBody(Rigidbody2D& body);
    bool TransformMessagesEnabled() const { return m_TransformMessages; }
    // While the poses between steps are written, the bodies hear none of those writes.
    bool SmoothingPoses() const { return m_SmoothingPoses; }

    // A collider's shapes go: its pairs end without messages; with `keepContacts` (the shapes
    // are made again) they go on without a new Enter when the new shapes touch, and end with
    // an Exit when they do not.
    void ForgetCollider(const Collider2D& collider, bool keepContacts = false);
    void SendContactMessages();

    struct Impl;
    Impl& Internals() { return *m_Impl; }

private:
    Physics2DSettingsValues m_Settings;
    Impl* m_Impl;
    struct BodyEntry {
        Rigidbody2D* body;
        int depth;
    };
    std::vector<BodyEntry> m_Bodies;
    // Per awake body: seconds under the sleep tolerances, and where it was after the last step.
    struct RestRecord {
        float time = 0.0f;
        float x = 0.0f, y = 0.0f, angle = 0.0f;
    };
    std::unordered_map<const b2Body*, RestRecord> m_RestTimes;
    void UpdateSleep(float dt);
    bool m_TransformMessages = true;
    bool m_SmoothingPoses = false;
    // While the contact messages go out: the colliders whose shapes went meanwhile.
    bool m_Sending = false;
    std::vector<const Collider2D*> m_ForgottenWhileSending;
};

// Null before the module starts and after it stops.
Physics2DManager* GetPhysics2DManager();

class Collider2D : public Behaviour {
public:
    static constexpr int kClassID = 53;
    Collider2D(MemLabelId label, ObjectCreationMode mode);
    ~Collider2D() override;
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Serialized (after the Behaviour fields): m_Material, m_IsTrigger, alignment.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    static void InitializeClass();

    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    std::int32_t GetMaterial() const { return m_Material; }
    // Fixtures that exist are made again with the new material.
    void SetMaterial(std::int32_t material);
    // The body of the first fixture's rigid body when that body is not static.
    Rigidbody2D* GetAttachedRigidbody() const;
    bool OverlapPoint(const Vector2f& point) const;
    float GetDepth() const;
    bool HasShapes() const { return !m_Fixtures.empty(); }
    int GetShapeCount() const { return static_cast<int>(m_Fixtures.size()); }

    void Recreate(Rigidbody2D* exclude);
    // `keepContacts`: the shapes are about to be made again (see ForgetCollider).
    void DestroyShapes(bool keepContacts = false);
    void TransformChanged(int flags);

protected:
    // Local-space outline of the kind: a box (4 points) or a circle (centre, radius).
    virtual bool IsCircle() const = 0;
    virtual void GetLocalBox(Vector2f corners[4]) const { (void)corners; }
    virtual void GetLocalCircle(Vector2f& center, float& radius) const {
        center = Vector2f(0, 0);
        radius = 0.0f;
    }
    // Kinds made of point lists (edges, polygons) give their shapes in the body's frame, one
    // fixture each; no shape leaves the collider without fixtures.
    virtual bool HasPointShapes() const { return false; }
    virtual void MakePointShapes(const Transform& transform, const b2Body& body,
                                 std::vector<std::unique_ptr<b2Shape>>& shapes) const {
        (void)transform;
        (void)body;
        (void)shapes;
    }

    std::int32_t m_Material = 0;
    bool m_IsTrigger = false;

private:
    std::vector<b2Fixture*> m_Fixtures;
};

class BoxCollider2D : public Collider2D {
public:
    static constexpr int kClassID = 61;
    BoxCollider2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    const Vector2f& GetSize() const { return m_Size; }
    void SetSize(const Vector2f& size);
    const Vector2f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center);
    // A size that is not finite becomes (1, 1), a side below 0.0001 that minimum; a centre that is
    // not finite becomes (0, 0).
    void CheckConsistency() override;
    // Fits the box to the renderer's local bounds, or takes the reset size without them.
    void ResetWithContext() override;

protected:
    bool IsCircle() const override { return false; }
    void GetLocalBox(Vector2f corners[4]) const override;

private:
    Vector2f m_Size{0, 0};
    Vector2f m_Center{0, 0};
};

class CircleCollider2D : public Collider2D {
public:
    static constexpr int kClassID = 58;
    CircleCollider2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector2f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center);
    // The radius held to [0.0001, 1000000] (not a number gives the minimum); a centre that is not
    // finite becomes (0, 0).
    void CheckConsistency() override;
    // Fits the circle to the renderer's local bounds, or takes the reset size without them.
    void ResetWithContext() override;

protected:
    bool IsCircle() const override { return true; }
    void GetLocalCircle(Vector2f& center, float& radius) const override;

private:
    float m_Radius = 0.0f;
    Vector2f m_Center{0, 0};
};

class Rigidbody2D : public Component {
public:
    static constexpr int kClassID = 50;
    Rigidbody2D(MemLabelId label, ObjectCreationMode mode);
    ~Rigidbody2D() override;
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation mode) override;
    void WillDestroyComponent() override;
    // Repairs stored values: mass, drags and gravity scale into their ranges, modes past the
    // last known one back to their defaults.
    void CheckConsistency() override;
    // Serialized: m_Mass, m_LinearDrag, m_AngularDrag, m_GravityScale, m_FixedAngle,
    // m_IsKinematic, m_Interpolate, m_SleepingMode, m_CollisionDetection (bytes), alignment.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    static void InitializeClass();

    b2Body* GetBody() const { return m_Body; }
    // The body, made now when there is none and the game object is active: a joint awoken
    // before this rigid body asks for it.
    b2Body* MakeBodyOnDemand();
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetGravityScale() const { return m_GravityScale; }
    // Clamped to [-1000000, 1000000]; a scale other than 0 wakes the body.
    void SetGravityScale(float scale);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    // 0 never sleeps (and wakes the body), 1 starts awake, 2 starts asleep.
    std::uint8_t GetSleepingMode() const { return m_SleepingMode; }
    void SetSleepingMode(std::uint8_t mode);
    // Dynamic bodies only, waking them: a force into the body's accumulator, or an impulse
    // that changes the velocity by impulse / mass at the centre of mass.
    void AddForce(const Vector2f& force, bool asImpulse);
    Vector2f GetVelocity() const;
    void SetVelocity(const Vector2f& velocity);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    // Degrees per second; during a rotation move the velocity the move replaced.
    float GetAngularVelocityDegrees() const;
    // Turns the body to `angle` (radians) over the coming fixed step by the shortest way: its
    // angular velocity and damping are replaced for that step only.
    void MoveRotation(float angle);
    bool IsRotationMovePending() const { return m_RotationMovePending; }
    // After a fixed step: a pending rotation move gives the body its own velocity back.
    void EndRotationMove();
    // "OnAnimatorMoveBuiltin": the animator's root motion drives the body.
    void ApplyRootMotion(AnimatorMoveRecord& record);

    // Mass from the rigid body, the shape of the solid fixtures giving only the inertia.
    void UpdateMass();
    void TransformChanged(int flags);
    // Writes the body's pose into the transform.
    void WritePose();
    // 0 none, 1 interpolate, 2 extrapolate.
    std::uint8_t GetInterpolate() const { return m_Interpolate; }
    void SetInterpolate(std::uint8_t mode) { m_Interpolate = mode < 3 ? mode : 0; }
    // Before a step: the last written pose becomes the previous one.
    void KeepPreviousPose();
    // Between steps: the smoothed pose into the transform.
    void WriteSmoothedPose(float alpha, float elapsed);

    // The 2D rigid body on the game object or its nearest ancestor (active, with a body).
    static Rigidbody2D* FindAttachedRigidbody(GameObject& go, Rigidbody2D* exclude);
    // At the origin with angle 0 and at rest, its joints made again.
    void ResetBodyPose();
    // Every joint holding the body (on its own object or connected from another) is made again.
    void RecreateJoints();

private:
    void CreateBody();
    // The stored values into the live body (an awake that is neither a load nor a creation).
    void ApplyProperties();
    // forgetJointReferences: the joints on the body drop their saved reference angles (the body
    // or its object is about to be destroyed) instead of keeping them for the next body.
    void DestroyBody(bool recreateColliders, bool forgetJointReferences);
    // The transform set by physics: the body hears no message of its own write.
    void SetTransformPose(Transform& t, const Vector3f& position, const Quaternionf& rotation);

    b2Body* m_Body = nullptr;
    float m_Mass = 1.0f;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    bool m_FixedAngle = false;
    bool m_IsKinematic = false;
    std::uint8_t m_Interpolate = 0;
    std::uint8_t m_SleepingMode = 1;
    std::uint8_t m_CollisionDetection = 0;
    bool m_InBodyList = false;
    bool m_HasPrevious = false;
    Vector3f m_PreviousPosition{0, 0, 0};
    Quaternionf m_PreviousRotation{0, 0, 0, 1};
    Vector3f m_CurrentPosition{0, 0, 0};
    Quaternionf m_CurrentRotation{0, 0, 0, 1};
    // Written to the transform by physics, or read from it.
    Vector3f m_LastWrittenPosition{0, 0, 0};
    Quaternionf m_LastWrittenRotation{0, 0, 0, 1};
    bool m_BeingWrittenByPhysics = false;
    float m_SavedAngularVelocity = 0.0f; // radians per second
    bool m_RotationMovePending = false;
};

void RegisterPhysics2DClasses();
