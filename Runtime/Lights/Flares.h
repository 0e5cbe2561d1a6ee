#pragma once
// Lens flares: lights with a flare asset own an entry in the process-wide flare manager;
// cameras with an enabled FlareLayer (class 124) keep one brightness per entry, faded towards
// visible (in the viewport and not occluded along the ray from the camera) or hidden each
// time the camera renders, and every flare with a positive brightness is drawn as textured
// quads in camera space along the line from the light through the screen centre.
// Main thread only.

#include "Core/Math/Color.h"
#include "Core/Math/Vector3.h"
#include "Scene/Behaviour.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <map>
#include <vector>

class Camera;
struct ChannelAssigns;

struct FlareElement {
    std::int32_t imageIndex = 0;
    float position = 0.0f;
    float size = 1.0f;
    ColorRGBAf color{1, 1, 1, 1};
    bool useLightColor = false;
    bool rotate = false;
    bool zoom = false;
    bool fade = false;
};

// The flare asset as the flares read it (the asset class has no serialized form yet).
struct Flare {
    std::int32_t texture = 0; // Texture instance ID
    std::int32_t textureLayout = 0;
    bool useFog = false;
    float halfTexelX = -1.0f;
    float halfTexelY = -1.0f;
    std::vector<FlareElement> elements;
};

// Flare assets by instance ID (a service slot; the flare asset class is not built yet, so
// null: no flare reference resolves).
class FlareAssetSource {
public:
    virtual ~FlareAssetSource() = default;
    virtual Flare* ResolveFlare(std::int32_t) { return nullptr; }
};
class NullFlareAssetSource : public FlareAssetSource {};
ServiceSlot<FlareAssetSource>& FlareAssetSourceSlot();

// The physics raycast the visibility test asks (a service slot; null until physics: nothing
// occludes).
class FlareRaycast {
public:
    virtual ~FlareRaycast() = default;
    virtual bool Raycast(const Vector3f&, const Vector3f&, float, std::uint32_t) { return false; }
};
class NullFlareRaycast : public FlareRaycast {};
ServiceSlot<FlareRaycast>& FlareRaycastSlot();

struct FlareEntry {
    ColorRGBAf color{0, 0, 0, 0};
    Vector3f position{0, 0, 0};
    std::int32_t flare = 0;
    std::uint32_t layerMask = 0xFFFFFFFFu;
    std::uint32_t ignoreMask = 0xFFFFFFFFu;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool infinite = false;
    bool used = true;
};

// One flare quad vertex: position, colour, texture coordinate (channel mask 13).
struct FlareVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

class FlareManager {
public:
    int AddFlare();
    void UpdateFlare(int handle, std::int32_t flare, const Vector3f& position, bool infinite,
                     float brightness, const ColorRGBAf& color, float fadeSpeed,
                     std::uint32_t layerMask, std::uint32_t ignoreMask);
    void DeleteFlare(int handle);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    // Fades the camera's brightnesses (step 1 of RenderFlares).
    void FadeFlares(Camera& camera, float deltaTime);
    void RenderFlares(Camera& camera);

    const std::vector<FlareEntry>& GetEntries() const { return m_Entries; }
    const std::vector<float>* GetBrightness(const Camera& camera) const;
    std::vector<float>* GetBrightness(const Camera& camera);

private:
    std::map<const Camera*, std::vector<float>> m_Brightness;
    std::vector<FlareEntry> m_Entries;
};
FlareManager& GetFlareManager();
void DestroyFlareManager();

// The texture rectangle [u0, u1] x [v0, v1] of an image of a flare texture layout.
void GetFlareImageRect(int layout, int image, float hx, float hy, float out[4]);
// Writes the quads of one flare at camera-space position p with brightness b; returns the
// number of vertices (4 per element).
int BuildFlareQuads(Flare& asset, const Vector3f& p, float b, const FlareEntry& entry,
                    float fogFactor, FlareVertex* out);
// Draws one flare at camera-space position p with brightness b through the dynamic buffer
// (4 vertices per element, as quads), with the pass's channel assignment.
void DrawFlare(Flare& asset, const Vector3f& p, float b, const FlareEntry& entry,
               const ChannelAssigns& channels);

class FlareLayer : public Behaviour {
public:
    static constexpr int kClassID = 124;
    FlareLayer(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void AddToManager() override;
    void RemoveFromManager() override;
    static void RegisterClass();
};
void RegisterFlareClasses();
// Draws the flares of the camera when its game object has an enabled flare layer.
void RenderCameraFlares(Camera& camera);
