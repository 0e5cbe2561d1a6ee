#pragma once
// Colliders: Collider (class 56, abstract) owns one kit shape on the actor of the nearest
// active rigid body on its game object or an ancestor, else on a static actor of its own,
// and keeps the shape's trigger flag, layer, material and pose in step with the component.
// BoxCollider (65), SphereCollider (135), CapsuleCollider (136) and RaycastCollider (140) supply
// the shape and its world size from the transform's lossy scale. Main thread only.

#include "Core/BaseObject/Component.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>

namespace physkit {
class Shape;
class Actor;
struct ShapeDesc;
} // namespace physkit

class Rigidbody;
class Transform;

class Collider : public Component {
public:
    static constexpr int kClassID = 56;
    Collider(MemLabelId label, ObjectCreationMode mode);
    ~Collider() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation mode) override;
    void WillDestroyComponent() override;
    void SupportedMessagesDidChange(unsigned mask) override;
    // Serialized: m_Material, m_IsTrigger, m_Enabled, alignment.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    static void InitializeClass();

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool GetIsTrigger() const { return m_IsTrigger; }
    // The character controller refuses to be a trigger.
    virtual void SetIsTrigger(bool trigger);
    // Whether the class takes a physic material (every shape kind here; not the wheel).
    virtual bool SupportsMaterial() const { return true; }
    std::int32_t GetMaterial() const { return m_Material; }
    // Stores the reference (logging an error for a class that takes no material) and gives
    // an existing shape its material.
    void SetMaterial(std::int32_t material);
    // The shape takes its material's values again (its own, else the manager's default).
    void ApplyMaterial();
    // The attached body: null without a shape or on a static actor.
    Rigidbody* GetRigidbody() const;
    physkit::Shape* GetShape() const { return m_Shape; }
    // World bounds of the shape (centre, half size); without one the transform's position.
    void GetBounds(Vector3f& center, Vector3f& extents);

    // Builds the shape (on the body found while ignoring `ignore`); an existing one goes first.
    void Create(Rigidbody* ignore);
    void Cleanup();
    virtual void ReCreate();
    void CreateIfNeeded();
    void CreateIfNeededIgnoring(Rigidbody* ignore);
    void UpdateAttachedBodyMass();
    void TransformChanged(int flags);
    void LayersChanged();
    Transform* GetTransform() const;

protected:
    // The kind's shape description in world size, relative to the collider's own pose.
    virtual void FillShape(physkit::ShapeDesc& desc) = 0;
    // The kind's centre in its transform's space and its fixed turn.
    virtual Vector3f GetCenter() const = 0;
    virtual Quaternionf GetTurn() const { return Quaternionf::identity(); }
    // Re-applies the world sizes to the existing shape.
    void ScaleChanged();
    // Before the shape is described: false leaves the collider without one.
    virtual bool PrepareShape() { return true; }
    // After Cleanup let the shape go (also when there was none).
    virtual void ShapeReleased() {}
    // After Create made a shape.
    virtual void ShapeCreated() {}
    // Whether a transform change of a collider without a shape tries to make one (the mesh
    // collider's, whose mesh may have been empty or missing when it was last built).
    virtual bool CreatesOnTransformChange() const { return false; }
    // With no body to attach to: true puts the shape on a static actor of its own, false leaves
    // the collider without one.
    virtual bool AllowsStaticActor() { return true; }
    // The collider's pose (centre and kind's turn) in the body's space without scale; the
    // transform's own frame without a body. False, with an error, when it is not finite.
    bool GetRelativeMatrix(Rigidbody* body, Vector3f& position, Quaternionf& rotation) const;

    std::int32_t m_Material = 0;
    bool m_IsTrigger = false;
    bool m_Enabled = true;

private:
    Rigidbody* FindNewAttachedRigidbody(Rigidbody* ignore) const;
    void FetchPoseFromTransform();

    physkit::Shape* m_Shape = nullptr;
    physkit::Actor* m_StaticActor = nullptr;
    bool m_StaticInHolding = false;
};

class BoxCollider : public Collider {
public:
    static constexpr int kClassID = 65;
    BoxCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fits the shape to the renderer's (or mesh's) local bounds; without any, the Reset values.
    void ResetWithContext() override;
    // With a shape, the stored sizes and centre reach it again (values written in place, as
    // animation writes them), then the collider's own awake.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    Vector3f GetCenter() const override { return m_Center; }
    void SetCenter(const Vector3f& center);
    // (|size * s * 0.5|) per axis.
    Vector3f GetWorldExtents() const;

protected:
    void FillShape(physkit::ShapeDesc& desc) override;

private:
    Vector3f m_Center{0, 0, 0};
    Vector3f m_Size{0, 0, 0};
};

class SphereCollider : public Collider {
public:
    static constexpr int kClassID = 135;
    SphereCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fits the shape to the renderer's (or mesh's) local bounds; without any, the Reset values.
    void ResetWithContext() override;
    // With a shape, the stored sizes and centre reach it again (values written in place, as
    // animation writes them), then the collider's own awake.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    Vector3f GetCenter() const override { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetWorldRadius() const;

protected:
    void FillShape(physkit::ShapeDesc& desc) override;

private:
    float m_Radius = 0.5f;
    Vector3f m_Center{0, 0, 0};
};

class CapsuleCollider : public Collider {
public:
    static constexpr int kClassID = 136;
    CapsuleCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fits the shape to the renderer's (or mesh's) local bounds; without any, the Reset values.
    void ResetWithContext() override;
    // With a shape, the stored sizes and centre reach it again (values written in place, as
    // animation writes them), then the collider's own awake.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction);
    Vector3f GetCenter() const override { return m_Center; }
    void SetCenter(const Vector3f& center);
    // Radius max(1e-5, r * max(|s.x|, |s.z|)); distance between the cap centres
    // max(1e-5, |height * s.y| - 2r).
    float GetWorldRadius() const;
    float GetWorldCylinderHeight() const;

protected:
    void FillShape(physkit::ShapeDesc& desc) override;

private:
    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    std::int32_t m_Direction = 1;
    Vector3f m_Center{0, 0, 0};
};

// A segment hanging from the centre down the transform's y axis (a wheel's or a foot's ray): a
// capsule of the world length, hair thin (radius 1e-5), or 0.05 thick as a trigger.
class RaycastCollider : public Collider {
public:
    static constexpr int kClassID = 140;
    RaycastCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fits the shape to the renderer's (or mesh's) local bounds; without any, the Reset values.
    void ResetWithContext() override;
    // With a shape, the stored sizes and centre reach it again (values written in place, as
    // animation writes them), then the collider's own awake.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Serialized after the Collider fields: alignment, m_Center, m_Length.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    float GetLength() const { return m_Length; }
    void SetLength(float length);
    const Vector3f& GetSegmentCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // max(1e-5, |length * s.y|).
    float GetWorldLength() const;

protected:
    void FillShape(physkit::ShapeDesc& desc) override;
    // The segment's midpoint: half the length below the centre.
    Vector3f GetCenter() const override;

private:
    Vector3f m_Center{0, 0, 0};
    float m_Length = 1.0f;
};

void RegisterColliderClasses();
