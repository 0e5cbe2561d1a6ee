#pragma once
// Light (class 108): one real-time light source of the scene (spot, directional, point or
// area) with its colour, range, cone, cookie, shadow settings, halo and flare. Besides the
// serialized settings it keeps derived values up to date for the render loops: the final
// colour in the working colour space, the light texture and keyword of its kind, the cone
// terms and a cached world transform. While enabled and active it sits in the light
// manager's list. Main thread only.

#include "Core/Math/Color.h"
#include "Core/Math/FiniteValues.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector3.h"
#include "Core/Math/Vector4.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "Scene/Behaviour.h"
#include "seams/ServiceSlot.h"

#include <cstdint>

enum LightType : int { kLightSpot = 0, kLightDirectional = 1, kLightPoint = 2, kLightArea = 3 };
enum LightRenderMode : int {
    kLightRenderAuto = 0,
    kLightRenderImportant = 1,
    kLightRenderNotImportant = 2
};
enum LightmappingMode : int { kLightRealtimeOnly = 0, kLightAuto = 1, kLightBakedOnly = 2 };
enum LightTextureProjection : int {
    kProjectionSpot = 0,
    kProjectionPoint = 1,
    kProjectionDirectionalCookie = 2,
    kProjectionDirectional = 3,
};
// Indices of the first five built-in keywords ("SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE",
// "POINT", "POINT_COOKIE").
enum LightKeyword : int {
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
};

struct ShadowSettings {
    std::int32_t m_Type = 0;
    std::int32_t m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;
};

// The attenuation curve over the normalised squared distance (distance / range)^2: 1 / (1 + 25x)
// faded linearly to 0 between 0.64 and 1.
float LightAttenuation(float normalizedSquaredDistance);
// 25 / range^2.
float LightQuadraticAttenuation(float range);
// 1 / (1 + d^2 * 25 / range^2): the curve without the fade, in absolute units.
float LightAttenuateDistanceSquared(float squaredDistance, float range);
// sRGB -> linear of one colour channel as lights convert it (c >= 1 gives c^2.4).
float LightGammaToLinear(float c);

// What a light asks of the halo and flare managers (a service slot, installed by the lights
// module; null: no halo or flare entry is ever made).
class LightEffectServices {
public:
    virtual ~LightEffectServices() = default;
    // Halo handles: 0 means none.
    virtual int AddHalo() { return 0; }
    virtual void UpdateHalo(int, const Vector3f&, std::uint32_t, float, std::uint32_t) {}
    virtual void DeleteHalo(int) {}
    // Whether a flare reference names a flare asset.
    virtual bool FlareResolves(int) { return false; }
    // Flare handles: -1 means none.
    virtual int AddFlare() { return -1; }
    virtual void UpdateFlare(int, int, const Vector3f&, bool, float, const ColorRGBAf&, float,
                             std::uint32_t, std::uint32_t) {}
    virtual void DeleteFlare(int) {}
};
class NullLightEffectServices : public LightEffectServices {};
ServiceSlot<LightEffectServices>& LightEffectServicesSlot();

class Light : public Behaviour {
public:
    static constexpr int kClassID = 108;
    static constexpr int kVersion = 3;

    Light(MemLabelId label, ObjectCreationMode mode);
    ~Light() override;
    int GetClassID() const override { return kClassID; }

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    DECLARE_OBJECT_SERIALIZE();

    void TransformChanged();
    void SetColor(const ColorRGBAf& color);
    void Precalc();
    void SetupHalo();
    void SetupFlare();

    // Puts the light's keyword into the global keyword set (bits 0-4 cleared first).
    void SetLightKeyword() const;
    // `_LightColor0` = final colour x multiplier; "_LightTexture0" = the light texture.
    void SetLightColorAndTexture(float multiplier) const;
    void GetLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    void GetVertexLight(GfxVertexLight& out);
    void SetupVertexLight(int slot, float multiplier);
    int GetShadowResolution() const;
    bool IsValidToRender() const;
    // 2 for an area light, m_Lightmapping when actually lightmapped, else 0.
    int GetEffectiveLightmapping() const;

    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetIntensity() const { return m_Intensity; }
    // Values that are not finite are refused (the light keeps its setting).
    void SetIntensity(float v) {
        if (IsFiniteValue(v))
            m_Intensity = v;
    }
    float GetRange() const { return m_Range; }
    void SetRange(float v) {
        if (IsFiniteValue(v))
            m_Range = v;
    }
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float v) {
        if (IsFiniteValue(v))
            m_SpotAngle = v;
    }
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float v) {
        if (IsFiniteValue(v))
            m_CookieSize = v;
    }
    ShadowSettings& GetShadows() { return m_Shadows; }
    const ShadowSettings& GetShadows() const { return m_Shadows; }
    int GetShadowType() const { return m_Shadows.m_Type; }
    std::int32_t GetCookie() const { return m_Cookie; }
    void SetCookie(std::int32_t id) { m_Cookie = id; }
    bool HasCookie() const;
    std::int32_t GetFlare() const { return m_Flare; }
    void SetFlare(std::int32_t id) { m_Flare = id; }
    bool GetDrawHalo() const { return m_DrawHalo != 0; }
    void SetDrawHalo(bool on) { m_DrawHalo = on ? 1 : 0; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped != 0; }
    void SetActuallyLightmapped(bool on) { m_ActuallyLightmapped = on ? 1 : 0; }
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    std::uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(std::uint32_t mask) { m_CullingMask = mask; }
    int GetLightmappingSetting() const { return m_Lightmapping; }
    void SetLightmappingSetting(int mode) { m_Lightmapping = mode; }

    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    std::int32_t GetLightTexture() const { return m_LightTexture; }
    int GetTextureProjection() const { return m_TextureProjection; }
    int GetKeywordIndex() const { return m_KeywordIndex; }
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }

    // The cached world transform (refreshed while registered).
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The world direction of the light's local +z axis.
    Vector3f GetWorldDirection() const;
    // The light's position and rotation as a matrix (scale ignored).
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    // Refreshes the cached world transform from the game object's transform.
    void UpdateTransformCache();

    // Light-manager links (owned by the manager's list). Membership is its own flag: the only
    // light of the list has neither neighbour yet is linked.
    Light* m_ManagerPrev = nullptr;
    Light* m_ManagerNext = nullptr;
    bool m_InManagerList = false;

    static void RegisterClass();
    static void InitializeClass();

private:
    void ReplaceValuesThatAreNotFinite();
    Matrix4x4f m_WorldToLocal;
    Vector3f m_WorldPosition{0, 0, 0};
    Vector3f m_WorldDirection{0, 0, 1};
    ShadowSettings m_Shadows;
    ColorRGBAf m_Color{1, 1, 1, 1};
    ColorRGBAf m_FinalColor{1, 1, 1, 1};
    std::int32_t m_Flare = 0;
    std::int32_t m_Cookie = 0;
    std::uint32_t m_CullingMask = 0xFFFFFFFFu;
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float m_CotanHalfSpotAngle = 3.7320507f;
    float m_InvCosHalfSpotAngle = 1.0352762f;
    std::int32_t m_RenderMode = 0;
    std::int32_t m_Lightmapping = 1;
    std::int32_t m_Type = kLightPoint;
    std::uint8_t m_DrawHalo = 0;
    std::uint8_t m_ActuallyLightmapped = 0;
    std::int32_t m_LightTexture = 0;
    std::int32_t m_TextureProjection = kProjectionPoint;
    std::int32_t m_KeywordIndex = kLightKeywordDirectional;
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
    GfxVertexLight m_CachedVertexLight{};
    bool m_VertexLightValid = false;
};
void RegisterLightClasses();
