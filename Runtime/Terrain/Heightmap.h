#pragma once
// The height field of a terrain: m_Width x m_Height 16-bit samples (sample (x, z) at
// x * m_Height + z; a sample s stands for s * m_Scale.y / 32766), cut into patches of 16 x 16
// cells at every level of detail from 0 (finest) to m_Levels (one patch). Per patch it keeps the
// error of drawing it coarser and its lowest and highest height, finest level first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/BaseObject/PPtr.h"
#include "Core/Math/Vector3.h"

class TerrainData;
class PhysicMaterial;
class TerrainCollider;
namespace physkit {
class HeightField;
}

struct TerrainPatchBounds {
    Vector3f center;
    Vector3f extent;
};

class Heightmap {
public:
    explicit Heightmap(TerrainData* owner) : m_Owner(owner) {}
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    static constexpr float kMaxSample = 32766.0f;
    static const char* GetTypeString() { return "Heightmap"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Height of sample (x, z), each clamped into the heightmap.
    float GetHeight(int x, int z) const;
    // Height at normalised (u, v), on the cell's two triangles split from (ix, iz) to
    // (ix + 1, iz + 1).
    float GetInterpolatedHeight(float u, float v) const;
    Vector3f CalculateNormal(int x, int z) const;
    // Neighbours: left (-x), right (+x), bottom (-z), top (+z); null where there is none.
    Vector3f CalculateNormalWithNeighbors(int x, int z, const Heightmap* const neighbors[4]) const;
    Vector3f GetInterpolatedNormal(float u, float v) const;
    Vector3f GetSize() const;

    int GetPatchIndex(int px, int pz, int level) const;
    int GetTotalPatchCount() const;
    float GetPrecomputedError(int px, int pz, int level) const;
    TerrainPatchBounds GetPatchBounds(int px, int pz, int level) const;
    // 17 x 17 heights, element i * 17 + j at sample ((16 px + i) 2^level, (16 pz + j) 2^level).
    void GetPatchHeights(int px, int pz, int level, float* out) const;
    // The 289 vertices of a patch into three streams of `stride` bytes: vertex (i, j) at
    // i * 17 + j, position (x scale X, height, z scale Z), normal read across the neighbours
    // (left, right, bottom, top; null for none), texture coordinate over the whole terrain.
    void FillPatchVertices(void* positions, void* normals, void* uvs, size_t stride, int px, int pz,
                           int level, const Heightmap* const neighbors[4]) const;
    float ComputeMaximumHeightError(int px, int pz, int level) const;
    // Recomputes every patch whose error is +infinity; their indices, finest level first.
    void RecomputeInvalidPatches(std::vector<int>& recomputed);

    // After the heights were read or replaced: the physics height field takes the samples
    // again, then every linked collider builds its shape again.
    void AwakeFromLoad();

    // The physics height field of the samples, made on first use; null without a physics
    // scene or without samples. The heightmap holds it once.
    physkit::HeightField* GetPhysicsHeightField();
    // The instance ID of the surface's physics material, 0 for none.
    int32_t GetDefaultPhysicMaterialID() const { return m_DefaultPhysicMaterial.GetInstanceID(); }
    // The colliders whose shapes use the height field, in the order they linked.
    void LinkCollider(TerrainCollider* collider);
    void UnlinkCollider(TerrainCollider* collider);
    const std::vector<TerrainCollider*>& GetColliders() const { return m_Colliders; }

    // Whether the read data fit the patch scheme (m_Width - 1 = m_Height - 1 = 16 * 2^m_Levels
    // and per-patch arrays of matching lengths); the reason in `why` when not. Empty data
    // (no samples, zero sizes) fit.
    bool IsConsistent(std::string* why) const;
    // Drops every sample and per-patch value: no heightmap.
    void Clear();
    bool IsEmpty() const { return m_Heights.empty(); }

    int GetWidth() const { return m_Width; }
    int GetHeightSamples() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    // Direct access to the stored arrays and sizes, for code that loads or edits heights.
    std::vector<int16_t>& GetHeights() { return m_Heights; }
    const std::vector<int16_t>& GetHeights() const { return m_Heights; }
    std::vector<float>& GetPrecomputedErrors() { return m_PrecomputedError; }
    std::vector<float>& GetMinMaxPatchHeights() { return m_MinMaxPatchHeights; }
    void SetSizes(int width, int height, int levels) {
        m_Width = width;
        m_Height = height;
        m_Levels = levels;
    }
    void SetScale(const Vector3f& scale) { m_Scale = scale; }
    PPtr<PhysicMaterial>& GetDefaultPhysicMaterial() { return m_DefaultPhysicMaterial; }
    TerrainData* GetOwner() const { return m_Owner; }

protected:
    virtual void Unused() {}

private:
    void UpdatePhysicsHeightField();
    float Sample(int x, int z) const {
        return float(m_Heights[size_t(x) * size_t(m_Height) + size_t(z)]) *
               (m_Scale.y / kMaxSample);
    }

    TerrainData* m_Owner;
    std::vector<int16_t> m_Heights;
    std::vector<float> m_PrecomputedError;
    std::vector<float> m_MinMaxPatchHeights;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Levels = 0;
    Vector3f m_Scale{1.0f, 1.0f, 1.0f};
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    std::vector<TerrainCollider*> m_Colliders;            // run time, not owned
    physkit::HeightField* m_PhysicsHeightField = nullptr; // held once
};
