#pragma once
// SkinnedCloth (class 163): cloth that follows the skinned mesh of the SkinnedMeshRenderer on
// its game object. After every skinning of the renderer (the cloth pass of the frame's cloth
// step) the skinned vertices become the kit cloth's constrain positions and normals; each
// simulated vertex may leave its skinned position only within its coefficients' distance
// (scaled by a fade that opens from 0 when the component is enabled); the root bone's motion
// acts on the cloth as drag and inertia. The kit cloth lives in one of the physics manager's
// cloth scenes without collision; its job writes the results back into the renderer's skinned
// vertices before they are uploaded. Main thread, except WriteBackResults (the cloth job).

#include "Core/Math/FiniteValues.h"
#include "Core/Math/Matrix3x3.h"
#include "Physics/Cloth.h"

#include <vector>

class SkinnedMeshRenderer;

// How far one simulated vertex may leave its skinned position (four floats in memory and in
// files, in this order).
struct ClothConstrainCoefficients {
    float maxDistance = 0.05f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0.0f;
    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    template <class T> void Transfer(T& transfer);
};

class SkinnedCloth : public Cloth {
public:
    static constexpr int kClassID = 163;
    SkinnedCloth(MemLabelId label, ObjectCreationMode mode);
    ~SkinnedCloth() override;
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    // Serialized after the Cloth fields: m_WorldVelocityScale, m_WorldAccelerationScale,
    // m_Coefficients (count, then the four floats of each).
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    // The root's drag and inertia into the acceleration, and the fade's next step (LateUpdate
    // reads the frame time and its inverse from the time manager).
    void LateUpdate() override;
    void LateUpdateAt(float frameTime, float inverseFrameTime);
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Create() override;
    void ReleaseCloth() override;
    void ClothSceneFetched() override;

    // The coefficients (one per simulated vertex) to the kit, distances scaled by the fade.
    void ApplyCoefficients();
    // The renderer's skinned vertices (normals and tangents may be null; elements `stride`
    // bytes apart, as many as the renderer's mesh has vertices); the results go back there.
    void SetSkinnedInput(void* positions, void* normals, void* tangents, int stride);
    // The fetched results, rotated into the root bone's frame, into the skinned vertices
    // handed over with the last input (once per input).
    void WriteBackResults();

    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(float value) {
        if (IsFiniteValue(value))
            m_WorldVelocityScale = value;
    }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldAccelerationScale(float value) {
        if (IsFiniteValue(value))
            m_WorldAccelerationScale = value;
    }
    const std::vector<ClothConstrainCoefficients>& GetCoefficients() const {
        return m_Coefficients;
    }
    void SetCoefficients(std::vector<ClothConstrainCoefficients> coefficients);
    float GetFadeValue() const { return m_FadeValue; }
    float GetFadeTarget() const { return m_FadeTarget; }
    const Vector3f& GetRootVelocityTerm() const { return m_RootVelocity; }

private:
    SkinnedMeshRenderer* FindRenderer() const;
    Vector3f RootPosition(SkinnedMeshRenderer& renderer) const;
    void LinkRenderer(SkinnedMeshRenderer& renderer);
    void UnlinkRenderer();

    float m_FadeValue = 0.0f;
    float m_FadeTarget = 1.0f;
    float m_FadeTime = 0.1f;
    bool m_FirstInput = true;
    std::uint8_t* m_OutPositions = nullptr;
    std::uint8_t* m_OutNormals = nullptr;
    std::uint8_t* m_OutTangents = nullptr;
    Matrix3x3f m_RootRotation;
    std::int32_t m_OutStride = 0;
    Vector3f m_PreviousRootPosition{0, 0, 0};
    Vector3f m_RootVelocity{0, 0, 0};
    float m_WorldVelocityScale = 0.5f;
    float m_WorldAccelerationScale = 1.0f;
    ListNode m_LateNode;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    // Mesh vertices of the last build.
    std::int32_t m_BuiltVertexCount = -1;
    bool m_RendererLinked = false;
};

void RegisterSkinnedClothClass();
