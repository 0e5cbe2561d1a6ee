#pragma once
// Cloth (class 183, abstract): the common part of the cloth components. It owns one kit cloth
// built from a mesh, the arrays through which the simulated vertices, normals and triangles
// come back (the receive arrays), the render-side copies used when the mesh's duplicated
// vertices differ in their texture coordinates or colours (a vertex map from render vertex to
// simulated vertex), the shared simulation settings, the external and random acceleration,
// and the pause count that keeps the kit cloth asleep while the component is disabled or its
// renderer hidden. Main thread only.

#include "Core/Containers/DynamicArray.h"
#include "Core/Math/Vector3.h"
#include "Scene/Behaviour.h"
#include "Scene/BehaviourManager.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>

class Mesh;
namespace physkit {
class Cloth;
class Scene;
struct ClothDesc;
} // namespace physkit

class Cloth : public Behaviour {
public:
    static constexpr int kClassID = 183;
    Cloth(MemLabelId label, ObjectCreationMode mode);
    ~Cloth() override;
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation mode) override;
    // The acceleration: external plus the random amplitude times three generator values.
    void FixedUpdate() override;
    void SetEnabled(bool enabled) override;
    // Serialized after the Behaviour fields: m_BendingStiffness, m_StretchingStiffness,
    // m_Damping, m_Thickness, m_UseGravity, m_SelfCollision, alignment,
    // m_ExternalAcceleration, m_RandomAcceleration.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

    // The kit's latest vertices into the receive arrays, and on into the render copies.
    virtual void ProcessSimulationResults();
    virtual void PutToSleep();
    virtual void WakeUp();
    virtual void Create() = 0;
    virtual void ReleaseCloth();
    // After the cloth job of its cloth scene fetched the step (on that job's thread): only
    // cloth living in a cloth scene does anything.
    virtual void ClothSceneFetched() {}

    // Renderers hidden add a pause, shown take it back.
    void SetRendererPaused(bool paused);
    int GetPauseCount() const { return m_PauseCount; }

    float GetThickness() const { return m_Thickness; }
    void SetThickness(float value);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetBendingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetStretchingStiffness(float value);
    float GetDamping() const { return m_Damping; }
    void SetDamping(float value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool GetSelfCollision() const { return m_SelfCollision; }
    void SetSelfCollision(bool on);
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetExternalAcceleration(const Vector3f& a);
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }
    void SetRandomAcceleration(const Vector3f& a);
    // The acceleration the last fixed step handed the kit.
    const Vector3f& GetLastAcceleration() const { return m_LastAcceleration; }

    physkit::Cloth* GetKitCloth() const { return m_KitCloth; }
    // What readers draw: the receive arrays, or the render copies when a vertex map exists.
    const DynamicArray<Vector3f>& GetPositions() const;
    const DynamicArray<Vector3f>& GetNormals() const;
    const DynamicArray<std::uint16_t>& GetIndices() const;
    const DynamicArray<std::uint16_t>& GetVertexMap() const { return m_VertexMap; }
    const DynamicArray<std::uint16_t>& GetParentIndices() const { return m_ParentIndices; }
    std::uint32_t GetSimulatedVertexCount() const { return m_SimulatedVertexCount; }
    std::uint32_t GetRenderVertexCount() const { return m_RenderVertexCount; }
    std::uint32_t GetRenderIndexCount() const { return m_RenderIndexCount; }
    std::uint32_t GetSimulatedIndexCount() const { return m_SimulatedIndexCount; }
    // Vertices the kit delivered and nobody consumed yet (0: nothing new since the last
    // ConsumeKitVertices).
    std::uint32_t GetKitVertexCount();
    void ConsumeKitVertices() { m_KitVertexCount = 0; }
    // Per render vertex: colours (may be shorter than the positions when the mesh had
    // none), two floats of each uv set and four of the tangent (empty when absent).
    DynamicArray<std::uint32_t>& GetColors() { return m_Colors; }
    const DynamicArray<float>& GetUV0() const { return m_UV0; }
    const DynamicArray<float>& GetUV1() const { return m_UV1; }
    const DynamicArray<float>& GetTangents() const { return m_Tangents; }
    std::size_t GetVertexCapacity() const { return m_ReceivePositions.size(); }

    // The generator every cloth shares, back at its seed (after each level load).
    static void ResetRandom();
    // One value in [0, 1) from the shared generator.
    static float NextRandom();

protected:
    // The mesh's welded triangles into the receive arrays (and render copies when needed);
    // false when the mesh cannot be used.
    bool SetupMeshData(Mesh& mesh, bool toWorldSpace, bool skipRenderData, int tearMultiplier);
    // The kit description from the receive arrays and the shared settings. A mesh the kit
    // cannot cook logs "Failed cooking cloth" and leaves the description without one (the
    // kit then makes no cloth).
    void FillClothDesc(physkit::ClothDesc& desc) const;
    void SetKitCloth(physkit::Cloth* cloth, physkit::Scene* scene);
    void MarkChanged() { m_Changed = true; }
    bool IsPutToSleep() const { return m_PutToSleep; }
    void SetLastAcceleration(const Vector3f& a) { m_LastAcceleration = a; }
    // The receive arrays themselves (simulated-vertex order, capacity entries).
    DynamicArray<Vector3f>& ReceivePositions() { return m_ReceivePositions; }
    DynamicArray<Vector3f>& ReceiveNormals() { return m_ReceiveNormals; }

    std::int32_t m_Mesh = 0;
    std::uint32_t m_KitVertexCount = 0;

private:
    void ApplyPause();

    float m_BendingStiffness = 0.0f;
    float m_StretchingStiffness = 1.0f;
    float m_Damping = 0.0f;
    float m_Thickness = 0.2f;
    bool m_UseGravity = true;
    bool m_SelfCollision = false;
    Vector3f m_ExternalAcceleration{0, 0, 0};
    Vector3f m_RandomAcceleration{0, 0, 0};
    Vector3f m_LastAcceleration{0, 0, 0};
    physkit::Cloth* m_KitCloth = nullptr;
    physkit::Scene* m_KitScene = nullptr;
    int m_PauseCount = 0;
    bool m_PutToSleep = false;
    bool m_Changed = false;
    std::uint64_t m_KitResultsSeen = 0;
    std::uint32_t m_SimulatedVertexCount = 0;
    std::uint32_t m_RenderVertexCount = 0;
    std::uint32_t m_SimulatedIndexCount = 0;
    std::uint32_t m_RenderIndexCount = 0;
    DynamicArray<Vector3f> m_ReceivePositions;
    DynamicArray<Vector3f> m_ReceiveNormals;
    DynamicArray<std::uint16_t> m_ReceiveIndices;
    DynamicArray<Vector3f> m_RenderPositions;
    DynamicArray<Vector3f> m_RenderNormals;
    DynamicArray<std::uint16_t> m_RenderIndices;
    DynamicArray<float> m_Tangents; // four a render vertex
    DynamicArray<float> m_UV0;      // two a render vertex
    DynamicArray<float> m_UV1;
    DynamicArray<std::uint32_t> m_Colors;
    DynamicArray<std::uint16_t> m_VertexMap;
    // Per simulated vertex, the one it was torn from (tearable cloth only).
    DynamicArray<std::uint16_t> m_ParentIndices;
};
