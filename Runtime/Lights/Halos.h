#pragma once
// HaloManager (class 127, the level manager in slot 19): the glowing discs of lights with a
// halo. It is a camera renderable at order 3000, so the render loops draw all halos of a
// camera in one strip when they reach the transparent queue: camera-facing squares of eight
// triangles around a centre pulled towards the camera, drawn with "Hidden/Internal-Halo".
// Main thread only.

#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/Math/Vector3.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <vector>

struct HaloEntry {
    Vector3f position{0, 0, 0};
    std::uint32_t color = 0xFF000000u; // bytes r, g, b, a from the lowest
    float size = 1.0f;
    std::int32_t handle = 0;
    std::uint32_t layerMask = 1u;
};

// The vertex the halo strip is made of: position, colour, one texture coordinate.
struct HaloVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};
constexpr int kMaxHalos = 3120;
constexpr int kHaloRenderOrder = 3000;

class HaloManager : public LevelGameManager, public CameraRenderable {
public:
    static constexpr int kClassID = 127;
    HaloManager(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~HaloManager() override;
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    int AddHalo();
    void UpdateHalo(int handle, const Vector3f& position, std::uint32_t color, float size,
                    std::uint32_t layerMask);
    void DeleteHalo(int handle);
    const std::vector<HaloEntry>& GetHalos() const { return m_Halos; }

    void RenderHalos(const CullResults& results);
    void RenderRenderable(const CullResults& results) override { RenderHalos(results); }

    // The strip vertices of the visible halos in camera space (what RenderHalos draws);
    // returns the number of halos written.
    int BuildHaloStrip(const Matrix4x4f& worldToCamera, std::uint32_t cullingMask,
                       HaloVertex* out) const;

    static void RegisterClass();

private:
    std::vector<HaloEntry> m_Halos;
    bool m_Registered = false;
};
HaloManager* GetHaloManager();
void RegisterHaloClasses();
// Forgets the halo material (the objects are destroyed with the others at shutdown).
void ResetHaloMaterial();
