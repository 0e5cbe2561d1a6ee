/*
 * Holds a scene's fog, ambient, halo, flare and spot cookie settings and pushes them into the
 * graphics device and global shader properties. On loading, Transfer fills the members and repairs
 * non-finite values, then AwakeFromLoad binds the textures, calls SetupFog and refreshes the
 * lights. SetupFog and SetupAmbient copy the members as they are at the call, so a later change
 * shows only after the next one. The fog mode and the built-in cookie live in file-level variables
 * shared by all instances, which CleanupClass resets.
 */
#include "Lights/RenderSettings.h"
#include "Lights/LightsInternal.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Math/Vector4.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/Light.h"
#include "Lights/LightManager.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Player/BuiltinResourceManager.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Shaders/Glazework/Pass.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Texture.h"
#include "Textures/Texture2D.h"
#include "Utilities/EngineServices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Mode of the last SetupFog call, kept outside the object so that GetGlobalFogMode needs no
// settings instance.
int g_GlobalFogMode = kFogOff;
std::int32_t g_BuiltinSpotCookie = 0;
// Tells "not looked up yet" from "looked up and not found", since both leave the cookie ID at 0.
bool g_BuiltinSpotCookieLooked = false;

int PropertyID(const char* name) {
    FastPropertyName id;
    id.Init(name);
    return id.index;
}

// Transfers that have EndArrayTransfer get the color as a named "ColorRGBA" node with four
// children; the others get just the four floats in r, g, b, a order. Both compile-time tests must
// stay identical, or BeginTransfer and EndTransfer would no longer pair up.
template <class T>
void TransferColor(T& transfer, ColorRGBAf& c, const char* name, std::uint32_t flags) {
    if constexpr (requires { transfer.EndArrayTransfer(); })
        transfer.BeginTransfer(name, "ColorRGBA", &c, flags);
    transfer.Transfer(c.r, "r");
    transfer.Transfer(c.g, "g");
    transfer.Transfer(c.b, "b");
    transfer.Transfer(c.a, "a");
    if constexpr (requires { transfer.EndArrayTransfer(); })
        transfer.EndTransfer();
}

} // namespace

int GetGlobalFogMode() {
    return g_GlobalFogMode;
}

RenderSettings::RenderSettings(MemLabelId label, ObjectCreationMode mode)
    : LevelGameManager(label, mode) {}

// The same function serves reading and writing, so the order of the calls is the order of the
// fields in the data. Moving one, or the Align after the fog flag, changes the layout. The repairs
// below run on reading only, so writing never alters the members.
template <class TransferFunction> void RenderSettings::Transfer(TransferFunction& transfer) {
    LevelGameManager::Transfer(transfer);
    transfer.Transfer(m_Fog, "m_Fog", kMetaPlainSetting);
    transfer.Align();
    TransferColor(transfer, m_FogColor, "m_FogColor", kMetaPlainSetting);
    transfer.Transfer(m_FogMode, "m_FogMode", kMetaPlainSetting);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kMetaPlainSetting);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kMetaPlainSetting);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kMetaPlainSetting);
    TransferColor(transfer, m_AmbientLight, "m_AmbientLight", kMetaPlainSetting);
    TransferObjectReference(transfer, m_SkyboxMaterial, "PPtr<Material>", "m_SkyboxMaterial",
                            kMetaPlainSetting);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    TransferObjectReference(transfer, m_HaloTexture, "PPtr<Texture2D>", "m_HaloTexture", 0);
    TransferObjectReference(transfer, m_SpotCookie, "PPtr<Texture2D>", "m_SpotCookie", 0);
    if (TransferFunction::IsReading()) {
        // Stored values that are not finite are replaced by the defaults.
        m_FogColor = FiniteOr(m_FogColor, ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
        m_AmbientLight = FiniteOr(m_AmbientLight, ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
        m_FogDensity = FiniteOr(m_FogDensity, 0.01f);
        m_LinearFogStart = FiniteOr(m_LinearFogStart, 0.0f);
        m_LinearFogEnd = FiniteOr(m_LinearFogEnd, 300.0f);
        m_HaloStrength = FiniteOr(m_HaloStrength, 0.5f);
        m_FlareStrength = FiniteOr(m_FlareStrength, 1.0f);
        m_FlareFadeSpeed = FiniteOr(m_FlareFadeSpeed, 3.0f);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

void RenderSettings::Reset() {
    // The values below match the fallbacks Transfer uses for non-finite input; change both
    // together, along with the density and halo fallbacks in CheckConsistency.
    LevelGameManager::Reset();
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = kFogExp2;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_SkyboxMaterial = 0;
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_HaloTexture = 0;
    m_SpotCookie = 0;
}

void RenderSettings::CheckConsistency() {
    LevelGameManager::CheckConsistency();
    // The arguments after the value are the lower bound, the upper bound and the fallback, here 0
    // to 1 with 0.01.
    m_FogDensity = FiniteClamp(m_FogDensity, 0.0f, 1.0f, 0.01f);
    m_HaloStrength = FiniteClamp(m_HaloStrength, 0.0f, 1.0f, 0.5f);
}

// Works on a copy, so the stored color stays in gamma space and repeated calls do not convert it
// twice. Alpha is not a color channel and is left as it is.
ColorRGBAf RenderSettings::GetAmbientInWorkingSpace() const {
    ColorRGBAf c = m_AmbientLight;
    if (GetActiveColorSpace() == 1) {
        c.r = LightGammaToLinear(c.r);
        c.g = LightGammaToLinear(c.g);
        c.b = LightGammaToLinear(c.b);
    }
    return c;
}

void RenderSettings::SetupAmbient() const {
    const ColorRGBAf c = GetAmbientInWorkingSpace();
    // All four components are halved, alpha included: without conversion, the default ambient of
    // 0.2, 0.2, 0.2, 1 reaches the device as 0.1, 0.1, 0.1, 0.5.
    const float ambient[4] = {0.5f * c.r, 0.5f * c.g, 0.5f * c.b, 0.5f * c.a};
    GetGfxDevice().SetAmbient(ambient);
}

// Returns the share of fog, from 0 for none towards 1 for full, by the squared exponential curve.
// With density 0.01, a distance of 100 gives x = 1 and a factor of 1 - 1/e, about 0.63; a distance
// of 200 gives about 0.98.
float RenderSettings::CalcFogFactor(float distance) const {
    if (!m_Fog)
        return 0.0f;
    const float x = m_FogDensity * distance;
    return 1.0f - std::exp(-(x * x));
}

// The scene's own cookie wins as long as its ID resolves to a texture. Otherwise the built-in one
// is used, and the result is 0 when that is not found either.
std::int32_t RenderSettings::GetSpotCookie() {
    if (LightsInternal::ResolveTexture(m_SpotCookie) != nullptr)
        return m_SpotCookie;
    if (!g_BuiltinSpotCookieLooked) {
        // Set before the lookup, so a failed search is remembered too and is not repeated until
        // CleanupClass clears the flag.
        g_BuiltinSpotCookieLooked = true;
        Object* soft = GetBuiltinResourceManager().GetResource(28, "Soft.psd");
        g_BuiltinSpotCookie = soft != nullptr ? soft->GetInstanceID() : 0;
    }
    return g_BuiltinSpotCookie;
}

void RenderSettings::SetupFog() const {
    // The switch overrides the stored mode: with m_Fog false the result is kFogOff, whatever
    // m_FogMode holds.
    g_GlobalFogMode = m_Fog ? m_FogMode : kFogOff;
    // Every pass without a fog mode of its own draws with the scene's.
    Glazework::SetGlobalFogMode(g_GlobalFogMode);
    if (m_Fog) {
        LightsInternal::SetBuiltinVector(
            "ondra_FogStart",
            Vector4f(m_LinearFogStart, m_LinearFogStart, m_LinearFogStart, m_LinearFogStart));
        LightsInternal::SetBuiltinVector("ondra_FogEnd", Vector4f(m_LinearFogEnd, m_LinearFogEnd,
                                                                  m_LinearFogEnd, m_LinearFogEnd));
        LightsInternal::SetBuiltinVector(
            "ondra_FogDensity", Vector4f(m_FogDensity, m_FogDensity, m_FogDensity, m_FogDensity));
    } else {
        // The shader values are overwritten even with fog off, as they would otherwise keep those
        // of an earlier scene. Zero density removes exponential fog, and the linear range is moved
        // far out, to 10000 through 20000.
        LightsInternal::SetBuiltinVector("ondra_FogStart", Vector4f(10000, 10000, 10000, 10000));
        LightsInternal::SetBuiltinVector("ondra_FogEnd", Vector4f(20000, 20000, 20000, 20000));
        LightsInternal::SetBuiltinVector("ondra_FogDensity", Vector4f(0, 0, 0, 0));
    }
    ColorRGBAf c = m_FogColor;
    if (GetActiveColorSpace() == 1) {
        c.r = LightGammaToLinear(c.r);
        c.g = LightGammaToLinear(c.g);
        c.b = LightGammaToLinear(c.b);
    }
    LightsInternal::SetBuiltinVector("ondra_FogColor", Vector4f(c.r, c.g, c.b, c.a));
}

// Republishes the global state that depends on these settings. The textures go into the global
// property sheet, and a scene without a resolvable halo texture gets the built-in falloff instead.
void RenderSettings::AwakeFromLoad(AwakeFromLoadMode mode) {
    LevelGameManager::AwakeFromLoad(mode);
    PropertySheet& global = PropertySheet::Global();
    // Not kept in statics: the name registry hands out new IDs after an engine restart.
    const int lightTextureB0 = PropertyID("_LightTextureB0");
    const int haloFalloff = PropertyID("_HaloFalloff");
    if (Texture2D* attenuation = GetAttenuationTexture())
        global.SetTexture(lightTextureB0, attenuation);
    SetupFog();
    Texture* halo = LightsInternal::ResolveTexture(m_HaloTexture);
    if (halo == nullptr)
        halo = GetHaloFalloffTexture();
    if (halo != nullptr)
        global.SetTexture(haloFalloff, halo);
    GetGfxDevice().DisableLights(0);
    // Existing lights rebuild their halo and flare only when the lowest bit of the mode is clear.
    // IDs are gathered first and resolved one at a time, so one that no longer yields a Light is
    // skipped.
    if ((int(mode) & 1) == 0) {
        std::vector<int> ids;
        FindInstanceIDsOfClass(Light::kClassID, &ids, false);
        for (int id : ids) {
            if (Light* light = dynamic_cast<Light*>(ResolveInstanceID(id))) {
                light->SetupHalo();
                light->SetupFlare();
            }
        }
    }
}

void RenderSettings::RegisterClass() {
    // The base class record must exist before this class names it as its parent, so it is
    // registered here if nobody has done so yet.
    if (FindClassRecord(ClassID_LevelGameManager) == nullptr)
        LevelGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_LevelGameManager, "RenderSettings", sizeof(RenderSettings),
                    &ProduceObject<RenderSettings>, false);
}

void RenderSettings::InitializeClass() {
    // Lets data saved under the field name m_Ambient load into m_AmbientLight.
    RegisterRenamedField("RenderSettings", "m_Ambient", "m_AmbientLight");
    CreateLightManager();
}

void RenderSettings::PostInitializeClass() {}

// Undoes InitializeClass and forgets the cookie's instance ID, so the next engine start looks it
// up afresh instead of using an ID from the previous run.
void RenderSettings::CleanupClass() {
    DestroyLightManager();
    g_BuiltinSpotCookie = 0;
    g_BuiltinSpotCookieLooked = false;
    g_GlobalFogMode = kFogOff;
}

// Null when the context's manager in this slot is missing or of another class, so callers must
// check.
RenderSettings* GetRenderSettings() {
    return dynamic_cast<RenderSettings*>(GetManagerFromContext(kRenderSettings));
}

void RegisterRenderSettingsClasses() {
    RegisterClassCallbacks(RenderSettings::kClassID, &RenderSettings::RegisterClass,
                           &RenderSettings::InitializeClass, &RenderSettings::PostInitializeClass,
                           &RenderSettings::CleanupClass);
}
