#pragma once
// RenderSettings (class 104, the level manager in slot 18): the scene's fog, ambient light,
// skybox material, halo and flare settings and default spot cookie. Loading pushes the fog
// values, the attenuation and halo falloff textures to the device and the global sheet; the
// render loops read its ambient light before every draw. Main thread only.

#include "Core/BaseObject/GameManager.h"
#include "Core/Math/Color.h"
#include "Core/Math/FiniteValues.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>

enum FogMode : int { kFogOff = 0, kFogLinear = 1, kFogExp = 2, kFogExp2 = 3 };

class RenderSettings : public LevelGameManager {
public:
    static constexpr int kClassID = 104;

    RenderSettings(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE();

    void SetupFog() const;
    // The device ambient: 0.5 x ambient light (linear RGB in linear colour space).
    void SetupAmbient() const;
    // The ambient light in the working colour space (alpha kept).
    ColorRGBAf GetAmbientInWorkingSpace() const;
    float CalcFogFactor(float distance) const;
    // m_SpotCookie when it resolves, else the built-in "Soft.psd" (looked up once); 0: none.
    std::int32_t GetSpotCookie();

    bool GetFog() const { return m_Fog; }
    void SetFog(bool on) { m_Fog = on; }
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode) { m_FogMode = mode; }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    // A colour with a component that is not finite is refused (the scene keeps its colour).
    void SetFogColor(const ColorRGBAf& c) {
        if (IsFiniteValue(c))
            m_FogColor = c;
    }
    float GetFogDensity() const { return m_FogDensity; }
    // Values that are not finite are refused (the scene keeps its setting).
    void SetFogDensity(float d) {
        if (IsFiniteValue(d))
            m_FogDensity = d;
    }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    void SetLinearFogStart(float v) {
        if (IsFiniteValue(v))
            m_LinearFogStart = v;
    }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFogEnd(float v) {
        if (IsFiniteValue(v))
            m_LinearFogEnd = v;
    }
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& c) {
        if (IsFiniteValue(c))
            m_AmbientLight = c;
    }
    std::int32_t GetSkyboxMaterial() const { return m_SkyboxMaterial; }
    void SetSkyboxMaterial(std::int32_t id) { m_SkyboxMaterial = id; }
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float v) {
        if (IsFiniteValue(v))
            m_HaloStrength = v;
    }
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float v) {
        if (IsFiniteValue(v))
            m_FlareStrength = v;
    }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    void SetFlareFadeSpeed(float v) {
        if (IsFiniteValue(v))
            m_FlareFadeSpeed = v;
    }
    std::int32_t GetHaloTexture() const { return m_HaloTexture; }
    void SetHaloTexture(std::int32_t id) { m_HaloTexture = id; }
    std::int32_t GetSpotCookieSetting() const { return m_SpotCookie; }
    void SetSpotCookieSetting(std::int32_t id) { m_SpotCookie = id; }

    static void RegisterClass();
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

private:
    ColorRGBAf m_AmbientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    bool m_Fog = false;
    std::int32_t m_FogMode = kFogExp2;
    ColorRGBAf m_FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    float m_FogDensity = 0.01f;
    std::int32_t m_SpotCookie = 0;
    std::int32_t m_HaloTexture = 0;
    std::int32_t m_SkyboxMaterial = 0;
};
RenderSettings* GetRenderSettings();
void RegisterRenderSettingsClasses();

// The global fog mode every pass without its own fog mode reads (0 off).
int GetGlobalFogMode();
