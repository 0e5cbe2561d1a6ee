#pragma once
// ParticleSystemRenderer (class 199): draws the particles of the ParticleSystem on its game
// object, together with those of child systems that have no renderer of their own, as
// camera-facing, stretched, horizontal or vertical quads written straight into the device's
// dynamic vertex buffer in camera space (drawn with an identity view matrix). Runs of
// consecutive particle renderers that the device's batch renderer hands over share one draw
// of at most 5333 particles. Main thread only; every entry point first waits for the
// particle jobs.

#include "Core/BaseObject/PPtr.h"
#include "Core/Math/AABB.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector3.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/UserList.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <vector>

class Mesh;
class ParticleArrays;
class ParticleSystem;
struct ParticleRenderData;

// One vertex of a particle quad: 52 bytes, channel mask 47.
struct ParticleVertex {
    Vector3f position; // camera space
    Vector3f normal;   // world space
    std::uint32_t color;
    float uv[2];      // this texture-sheet frame
    float tangent[4]; // next frame's uv, blend weight, 0
};
static_assert(sizeof(ParticleVertex) == 52, "particle vertices are 52 bytes");

// The values one draw hands to the quad generator.
struct ParticleRenderParams {
    int renderMode = 0;
    Matrix4x4f viewMatrix;            // the camera's, as saved before drawing
    Matrix4x4f particleToCamera;      // view x particle-to-world
    Matrix4x4f cameraToWorldRot;      // the inverse view matrix (only its rotation is read)
    Vector3f cameraVelocity{0, 0, 0}; // camera space
    float cameraVelocityScale = 0.0f, velocityScale = 0.0f, lengthScale = 2.0f;
    int tilesX = 1, tilesY = 1;
    float tileCount = 1.0f, invTilesX = 1.0f, invTilesY = 1.0f;
    float maxSizePerDepth = 0.0f, maxSizeConstant = 0.0f;
    Vector3f axis1{-1, 0, 0}, axis2{0, 0, 1}; // camera space (modes 2 and 3)
    bool hasFrames = false;
    float bend = 0.0f;
    Vector3f baseNormal{0, 0, 0}; // world space
};

// Four vertices per particle of [first, end) into `out` (which holds 4 x (end - first)).
void GenerateParticleQuads(const ParticleRenderParams& params, const ParticleArrays& particles,
                           const ParticleRenderData& renderData, std::uint32_t first,
                           std::uint32_t end, ParticleVertex* out);

// Reorders the particles (and the render data's entries when given) for sort modes 1 to 3:
// farthest first, youngest first, oldest first. Mode 0 leaves them.
void SortParticlesForRender(int sortMode, const Matrix4x4f& particleToCamera,
                            ParticleArrays& particles, ParticleRenderData* renderData);

class ParticleSystemRenderer : public Renderer, public BatchableRenderer {
public:
    static constexpr int kClassID = 199;
    // Mesh particles pick their mesh with this constant of the per-particle random values.
    static constexpr std::uint32_t kMeshChoiceRandom = 3159510623u;
    static constexpr int kMaxMeshes = 4;
    // A chunk of mesh particles stays below these totals.
    static constexpr std::uint32_t kMeshChunkVertices = 65536;
    static constexpr std::uint32_t kMeshChunkIndices = 32000;
    // Particles of one draw: 4 vertices each, so a chunk holds at most 21332 vertices.
    static constexpr std::uint32_t kMaxParticlesPerDraw = 5333;

    enum RenderMode { kBillboard = 0, kStretched = 1, kHorizontal = 2, kVertical = 3, kMesh = 4 };
    enum SortMode {
        kSortNone = 0,
        kSortDistance = 1,
        kSortYoungestFirst = 2,
        kSortOldestFirst = 3
    };

    ParticleSystemRenderer(MemLabelId label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE();

    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void UpdateSceneRegistration() override;
    // The base renderer's, then the system's wake-up or sleep.
    void BecameVisible() override;
    void BecameInvisible() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // BatchableRenderer.
    std::uint8_t GetBatchRendererType() const override { return kBatchRendererParticles; }
    int GetBatchRenderMode() const override { return m_RenderMode; }
    void RenderSubset(int subsetIndex, const ChannelAssigns& channels) override {
        Render(subsetIndex, channels);
    }

    // A run of particle renderers from the batch renderer: systems are packed into draws of
    // at most kMaxParticlesPerDraw particles; a system above that draws alone.
    static void RenderMultiple(const BatchItem* items, int count, const ChannelAssigns& channels);

    // Particles drawn for the system: its own plus those of renderer-less child systems; a
    // system with its own renderer counts only as the root.
    static std::uint32_t CountParticles(ParticleSystem& system, bool isRoot);
    // The bounds of the system and its renderer-less children in the frame of the game
    // object's position and rotation.
    static void ComputeBounds(ParticleSystem& system, AABB& box, bool isRoot);
    // From the particle system after its update.
    void SetLocalBounds(const AABB& box);
    const AABB& GetLocalAABB() const { return m_LocalBounds; }

    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    int GetSortMode() const { return m_SortMode; }
    void SetSortMode(int mode) { m_SortMode = mode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float size) { m_MaxParticleSize = size; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    void SetCameraVelocityScale(float v) { m_CameraVelocityScale = v; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float v) { m_VelocityScale = v; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float v) { m_LengthScale = v; }
    float GetSortingFudge() const override { return m_SortingFudge; }
    void SetSortingFudge(float v) { m_SortingFudge = v; }
    float GetNormalDirection() const { return m_NormalDirection; }
    void SetNormalDirection(float v) { m_NormalDirection = v; }
    PPtr<Mesh> GetMesh(int index) const { return m_Meshes[index & 3]; }
    void SetMesh(int index, PPtr<Mesh> mesh) { m_Meshes[index & 3] = mesh; }

    static void RegisterClass();
    // A deleted mesh leaves the mesh cache at once.
    static void InitializeClass();
    // The usable meshes of mode 4: those with exactly one sub-mesh, as triangle lists.
    void BuildMeshCache();
    void OnMeshDeleted();
    int GetMeshCacheCount() const { return m_MeshCount; }
    Mesh* GetCachedMesh(int index) const { return m_MeshCache[index].mesh; }
    const std::vector<std::uint16_t>& GetCachedTriangles(int index) const {
        return m_MeshCache[index].indices;
    }

private:
    struct MeshCacheEntry {
        Mesh* mesh = nullptr;
        std::int32_t instanceID = 0;
        std::vector<std::uint16_t> indices; // triangle list
    };
    void RenderMeshParticles(const ParticleArrays& particles, const ParticleRenderData& data,
                             const Matrix4x4f& view, const Matrix4x4f& particleToWorld,
                             const ChannelAssigns& channels);
    ParticleSystem* FindSystem() const;
    // Render from step 2 on: into `batchBuffer` when given (no draw), else in chunks.
    void RenderParticles(ParticleSystem& system, std::uint32_t count,
                         const ChannelAssigns& channels, ParticleVertex* batchBuffer);
    static void DrawBatch(const BatchItem* items, int count, std::uint32_t total,
                          const ChannelAssigns& channels);

    std::int32_t m_RenderMode = 0;
    std::int32_t m_SortMode = 0;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
    PPtr<Mesh> m_Meshes[4];
    MeshCacheEntry m_MeshCache[kMaxMeshes];
    UserListNode m_MeshNodes[kMaxMeshes];
    int m_MeshCount = 0;
    AABB m_LocalBounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
};
