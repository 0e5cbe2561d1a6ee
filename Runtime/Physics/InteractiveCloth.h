#pragma once
// InteractiveCloth (class 160): a free-hanging cloth built from a mesh, simulated in world space
// in the physics manager's dynamics scene with the rigid bodies, so it collides with colliders
// and can be attached to them. With a tear factor above 0 its edges tear when stretched beyond
// (factor + 1) x their rest length (the kit splits vertices; the new ones reach the receive
// arrays and the render side), and tearable attachments let go when pulled beyond their factor
// + 1. The cloth does not push bodies back beyond its attachments: the collision response is
// kept, passed on as a flag and serialized. Main thread only.

#include "Physics/Cloth.h"

#include <vector>

class Collider;

struct ClothAttachment {
    std::int32_t m_Collider = 0; // PPtr<Collider>
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;
    static const char* GetTypeString() { return "ClothAttachment"; }
    template <class T> void Transfer(T& transfer);
};

class InteractiveCloth : public Cloth {
public:
    static constexpr int kClassID = 160;
    InteractiveCloth(MemLabelId label, ObjectCreationMode mode);
    ~InteractiveCloth() override;
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void FixedUpdate() override;
    // Notices a tear (then the pressure flag goes off) before the results are taken.
    void ProcessSimulationResults() override;
    // True once the kit delivered torn vertices.
    bool IsTorn() const { return m_Torn; }
    void AddToManager() override;
    void RemoveFromManager() override;
    // Serialized after the Cloth fields: m_Mesh, m_Friction, m_Density, m_Pressure,
    // m_CollisionResponse, m_AttachmentTearFactor, m_AttachmentResponse, m_TearFactor,
    // m_AttachedColliders (count, then collider, two-way, tearable; no alignment between).
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    void Create() override;
    void PutToSleep() override;
    void WakeUp() override;

    std::int32_t GetMesh() const { return m_Mesh; }
    void SetMesh(std::int32_t mesh) { m_Mesh = mesh; }
    float GetFriction() const { return m_Friction; }
    void SetFriction(float value);
    float GetDensity() const { return m_Density; }
    void SetDensity(float value);
    float GetPressure() const { return m_Pressure; }
    void SetPressure(float value);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    void SetCollisionResponse(float value);
    float GetTearFactor() const { return m_TearFactor; }
    void SetTearFactor(float value);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetAttachmentTearFactor(float value);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    void SetAttachmentResponse(float value);
    const std::vector<ClothAttachment>& GetAttachedColliders() const { return m_AttachedColliders; }
    void SetAttachedColliders(std::vector<ClothAttachment> list) {
        m_AttachedColliders = std::move(list);
    }
    // Holds the cloth's vertices inside the collider's shape to it (its shape is made first
    // when it is missing).
    void AttachToCollider(Collider* collider, bool tearable, bool twoWay);

private:
    void NoticeTear();

    float m_Friction = 0.5f;
    float m_Density = 1.0f;
    float m_Pressure = 0.0f;
    float m_CollisionResponse = 0.0f;
    float m_TearFactor = 0.0f;
    float m_AttachmentTearFactor = 0.5f;
    float m_AttachmentResponse = 0.2f;
    std::vector<ClothAttachment> m_AttachedColliders;
    bool m_Torn = false;
    std::int32_t m_MeshAtCreation = 0;
    ListNode m_FixedNode;
};

void RegisterInteractiveClothClass();
