#pragma once
// CharacterController (class 143): a capsule moved by sweeping it through the world rather than
// by simulation. A move climbs steps up to the step offset, slides along what it meets, lands
// on slopes up to the slope limit and sends "OnControllerColliderHit" for each shape it met
// (script receivers get no hit object: the record is for engine code). Root motion reaches it
// through "OnAnimatorMoveBuiltin". Main thread only.

#include "Core/Math/FiniteValues.h"
#include "Physics/Collider.h"

struct AnimatorMoveRecord;

// What "OnControllerColliderHit" carries (as a pointer) to engine receivers.
struct ControllerColliderHit {
    class CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3f point{0, 0, 0};
    Vector3f normal{0, 0, 0};
    Vector3f moveDirection{0, 0, 0};
    float moveLength = 0.0f;
};

class CharacterController : public Collider {
public:
    static constexpr int kClassID = 143;
    enum CollisionFlags : int { kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

    CharacterController(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fitted when added: radius and height reach the far sides of the renderer's local bounds
    // (no bounds: radius 0.5, height 2).
    void ResetWithContext() override;
    // A controller is never a trigger: true is refused with an error.
    void SetIsTrigger(bool trigger) override;
    // Serialized (version 2) after the Component fields: m_Height, m_Radius, m_SlopeLimit,
    // m_StepOffset, m_SkinWidth, m_MinMoveDistance, m_Center.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    static void InitializeClass();

    // Sweeps the capsule by the displacement; the collision flags.
    int Move(const Vector3f& displacement);
    void ApplyRootMotion(AnimatorMoveRecord& record);

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees) {
        if (IsFiniteValue(degrees))
            m_SlopeLimit = degrees;
    }
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset) {
        if (IsFiniteValue(offset))
            m_StepOffset = offset;
    }
    float GetSkinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float width) {
        if (IsFiniteValue(width))
            m_SkinWidth = width;
    }
    const Vector3f& GetControllerCenter() const { return m_Center; }
    void SetControllerCenter(const Vector3f& center);
    float GetVerticalSpeed() const { return m_VerticalSpeed; }
    void SetVerticalSpeed(float speed) {
        if (IsFiniteValue(speed))
            m_VerticalSpeed = speed;
    }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    int GetCollisionFlags() const { return m_CollisionFlags; }
    // cos(slope limit), 0 when that is not positive (90 degrees or more: no limit).
    float GetSlopeLimitCosine() const;
    float GetWorldRadius() const;
    float GetWorldCylinderHeight() const;
    Vector3f GetWorldCenter() const;

protected:
    void FillShape(physkit::ShapeDesc& desc) override;
    Vector3f GetCenter() const override { return m_Center; }

private:
    float m_MinMoveDistance = 0.0f;
    float m_SkinWidth = 0.08f;
    float m_SlopeLimit = 45.0f;
    float m_StepOffset = 0.3f;
    float m_Height = 2.0f;
    float m_Radius = 0.3f;
    Vector3f m_Center{0, 0, 0};
    float m_VerticalSpeed = 0.0f;
    Vector3f m_Velocity{0, 0, 0};
    int m_CollisionFlags = 0;
    // Where the last move left the centre: a transform moved elsewhere since was teleported,
    // and the vertical speed starts again at 0.
    bool m_HasLastCenter = false;
    Vector3f m_LastCenter{0, 0, 0};
};

void RegisterCharacterControllerClass();
