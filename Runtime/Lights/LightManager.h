#pragma once
// The light manager holds every registered light in registration order. Around it sit the
// per-object light selection of the forward and vertex-lit loops (which lights light an
// object per pixel, per vertex or through spherical harmonics) and the routines that turn a
// selection into the device's built-in light values and keywords before a pass is drawn.
// Main thread only.

#include "Core/Math/Color.h"
#include "Core/Math/Vector3.h"
#include "GfxDevice/BoundsAndFrustum.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Light;
struct ActiveLight;
struct ActiveLights;
struct LightProbeData;

class LightManager {
public:
    LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;
    ~LightManager();

    // Unlinks the light if it is linked anywhere, then appends it.
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    // In registration order.
    Light* First() const;
    Light* Next(const Light& light) const;
    int Count() const;
    // Lights of one type whose culling mask has the layer's bit.
    void CollectLightsOfType(std::vector<Light*>& out, int type, int layer) const;

private:
    // The list ends; the links live in the lights.
    Light* m_Last = nullptr;
    Light* m_First = nullptr;
};
LightManager& GetLightManager();
LightManager* GetLightManagerPtr();
void CreateLightManager();
void DestroyLightManager();

// The per-object result of the forward selection: fixed fields followed by
// (addLightCount + vertexLightCount) ActiveLight pointers, additive lights first.
struct ObjectLightSet {
    float sh[9][3];
    const ActiveLight* mainLight;
    std::int32_t addLightCount;
    std::int32_t vertexLightCount;
    float lastAddLightFade;
    float lastVertexLightFade;

    const ActiveLight* const* GetLights() const {
        return reinterpret_cast<const ActiveLight* const*>(this + 1);
    }
    const ActiveLight* const* GetVertexLights() const { return GetLights() + addLightCount; }
    std::size_t GetByteSize() const {
        return sizeof(ObjectLightSet) +
               std::size_t(addLightCount + vertexLightCount) * sizeof(const ActiveLight*);
    }
};
bool operator==(const ObjectLightSet& a, const ObjectLightSet& b);

// A vertex-lit list: count, then that many pointers.
struct VertexLitLightList {
    std::int32_t count;
    std::int32_t pad;
    const ActiveLight* const* GetLights() const {
        return reinterpret_cast<const ActiveLight* const*>(this + 1);
    }
};
bool operator==(const VertexLitLightList& a, const VertexLitLightList& b);

struct LightImportance {
    std::int32_t index;
    float importance;
};
// Importance of each candidate at a position, sorted descending.
void SortLightsByImportance(std::vector<LightImportance>& out, const std::int32_t* candidates,
                            int count, const ActiveLights& lights, const Vector3f& position);
float ComputeLightImportance(const ActiveLight& light, const Vector3f& position);

// What the selection reads of the object.
struct LightSelectionObject {
    AABB worldBounds{};
    AABB localBounds{};
    float inverseScale = 1.0f;
    std::uint32_t layerMask = 1u;
    int rendererType = 0;
    bool useLightProbes = false;
    Vector3f probePosition{0, 0, 0};
    std::int32_t* probeTetrahedron = nullptr; // the renderer's remembered cell (in/out)
};

struct LightSelectionOptions {
    bool lightmapped = false;
    bool dualLightmaps = false;
    bool vertexLit = false;
    int pixelLightCount = 4;
    bool noAdditivePass = false;
    ColorRGBAf ambient{0, 0, 0, 0};
    int maxVertexLights = 4; // the device's fixed-function light count
    const LightProbeData* probes = nullptr;
};

// Appends one ObjectLightSet to `out`; returns its byte offset.
std::size_t SelectObjectLights(std::vector<std::uint8_t>& out, const std::int32_t* candidates,
                               int count, const ActiveLights& lights,
                               const LightSelectionObject& object,
                               const LightSelectionOptions& options);
// Appends a vertex-lit list; returns its byte offset.
std::size_t SelectVertexLitObjectLights(std::vector<std::uint8_t>& out,
                                        const std::int32_t* candidates, int count,
                                        const ActiveLights& lights,
                                        const LightSelectionObject& object, int maxLights);

void AddLightToSH(const LightSelectionObject& object, const Light& light, float weight,
                  float sh[9][3]);
void SetSHConstants(const float sh[9][3]);
void SetupForwardBaseLights(const ObjectLightSet& set);
void SetupForwardAddLight(const Light& light, float fade);
void SetupVertexLights(int count, const ActiveLight* const* lights);

// Registers "VERTEXLIGHT_ON" (once; again after the keyword map was cleaned up).
int GetVertexLightKeyword();
