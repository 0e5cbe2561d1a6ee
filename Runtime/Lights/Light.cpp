/*
 * Turns the stored settings of a light into the values the renderer reads and passes them on to
 * the light manager, the halo and flare services, the shader keywords and the device. Precalc
 * derives the final colour, texture, projection, keyword and cone terms, then refreshes halo and
 * flare. These two use the cached world transform, so UpdateTransformCache has to run before
 * Precalc after a move. The inline setters only store their value: derived state stays as it was
 * until Precalc runs. The device light is built lazily by SetupVertexLight once m_VertexLightValid
 * has been cleared.
 */
#include "Lights/Light.h"
#include "Lights/LightsInternal.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/FiniteValues.h"
#include "Core/Math/MatrixKernels.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/LightManager.h"
#include "Lights/RenderSettings.h"
#include "Player/QualitySettings.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Texture.h"
#include "Textures/Texture2D.h"
#include "Utilities/EngineServices.h"

#include <algorithm>
#include <cmath>

ONDRA_DEFINE_SERVICE_SLOT(LightEffectServicesSlot, LightEffectServices, NullLightEffectServices)

namespace {

// Compared with the class ID of a cookie in CheckConsistency to tell cube textures from flat ones.
constexpr int kCubemapClassID = 89;

int LightTexture0Name() {
    // Interned on every call: the registry forgets its names when the engine shuts down and
    // hands out new IDs afterwards, so an ID kept in a static would go stale.
    FastPropertyName name;
    name.Init("_LightTexture0");
    return name.index;
}

// The cast is unchecked: it relies on InitializeClass registering this handler under the class ID
// of Light.
void OnLightTransformChanged(Object* receiver, int, MessageData&) {
    static_cast<Light*>(receiver)->TransformChanged();
}

// Null for a light without a game object, so callers have to check the result.
Transform* LightTransform(const Light& light) {
    GameObject* go = light.GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

bool IsActiveInScene(const Light& light) {
    GameObject* go = light.GetGameObjectPtr();
    return go != nullptr && go->IsActiveInHierarchy() && light.GetEnabled();
}

} // namespace

// x is the squared distance over the squared range, so the fade starts at 80% of the range (0.8 *
// 0.8 = 0.64). For x = 0.82 the curve gives 1 / 21.5 = 0.0465 and the fade (0.18 / -0.36) + 1 =
// 0.5, together about 0.023.
float LightAttenuation(float x) {
    const float a = 1.0f / (1.0f + 25.0f * x);
    if (x < 0.64000005f)
        return a;
    if (x > 1.0f)
        return 0.0f;
    return a * ((x - 0.64000005f) / -0.35999998f + 1.0f);
}

// Range 10 gives 0.25, so at distance 2 the term 1 / (1 + 0.25 * 4) halves the light. The range
// must not be zero.
float LightQuadraticAttenuation(float range) {
    return 25.0f / (range * range);
}

// Does not reach zero at the range: there it still gives 1 / 26, where LightAttenuation has faded
// to 0.
float LightAttenuateDistanceSquared(float squaredDistance, float range) {
    return 1.0f / (1.0f + squaredDistance * 25.0f / (range * range));
}

// 0.5 becomes about 0.214. Negative channels take the linear branch, so pow is not given a
// negative base; both upper branches meet at 1.
float LightGammaToLinear(float c) {
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}

Light::Light(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {
    SetEnabledFlagInternal(true); // a new light is enabled
    // UpdateTransformCache leaves the matrix alone when there is no transform, so it has to start
    // out invertible.
    m_WorldToLocal.SetIdentity();
    // Placeholders until the first SetupVertexLight, which rebuilds the cache because
    // m_VertexLightValid starts false. An area light does not overwrite position and direction, so
    // they need defined values.
    m_CachedVertexLight.position = Vector4f(0, 0, 0, 1);
    m_CachedVertexLight.spotDirection = Vector4f(0, 0, 1, 1);
    m_CachedVertexLight.color = Vector4f(0, 0, 0, 1);
    m_CachedVertexLight.type = 1;
}

// The manager's list is linked through pointers inside the light, so a light that is still in it
// must be unlinked before its memory goes away.
Light::~Light() {
    if (m_InManagerList) {
        if (LightManager* manager = GetLightManagerPtr())
            manager->RemoveLight(*this);
    }
}

template <class TransferFunction> void Light::Transfer(TransferFunction& transfer) {
    // True for transfer types that have EndArrayTransfer. Only these get the version and node
    // calls; the field calls are shared by all, and their sequence sets the order of the stored
    // fields.
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    Behaviour::Transfer(transfer);
    if constexpr (kTree)
        transfer.SetVersion(kVersion);
    transfer.Transfer(m_Type, "m_Type", kMetaPlainSetting);
    if constexpr (kTree)
        transfer.BeginTransfer("m_Color", "ColorRGBA", &m_Color,
                               kMetaPlainSetting | kMetaCompactNode);
    transfer.Transfer(m_Color.r, "r", kMetaHidden);
    transfer.Transfer(m_Color.g, "g", kMetaHidden);
    transfer.Transfer(m_Color.b, "b", kMetaHidden);
    transfer.Transfer(m_Color.a, "a", kMetaHidden);
    if constexpr (kTree)
        transfer.EndTransfer();
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", kMetaPlainSetting);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", kMetaPlainSetting);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    if constexpr (kTree)
        transfer.BeginTransfer("m_Shadows", "ShadowSettings", &m_Shadows, 0);
    transfer.Transfer(m_Shadows.m_Type, "m_Type");
    transfer.Transfer(m_Shadows.m_Resolution, "m_Resolution");
    transfer.Transfer(m_Shadows.m_Strength, "m_Strength");
    transfer.Transfer(m_Shadows.m_Bias, "m_Bias");
    transfer.Transfer(m_Shadows.m_Softness, "m_Softness");
    transfer.Transfer(m_Shadows.m_SoftnessFade, "m_SoftnessFade");
    if constexpr (kTree)
        transfer.EndTransfer();
    TransferObjectReference(transfer, m_Cookie, "PPtr<Texture>", "m_Cookie", 0);
    // The flag is a byte in memory but is transferred as a bool. The detour through a local
    // reduces it to 0 or 1 in both directions.
    bool drawHalo = m_DrawHalo != 0;
    transfer.Transfer(drawHalo, "m_DrawHalo", kMetaPlainSetting);
    m_DrawHalo = drawHalo ? 1 : 0;
    bool lightmapped = m_ActuallyLightmapped != 0;
    transfer.Transfer(lightmapped, "m_ActuallyLightmapped", kMetaBakedLighting);
    m_ActuallyLightmapped = lightmapped ? 1 : 0;
    // Pads after the two bools, so that the flare reference starts aligned.
    transfer.Align();
    TransferObjectReference(transfer, m_Flare, "PPtr<Flare>", "m_Flare", 0);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    if constexpr (kTree) {
        transfer.BeginTransfer("m_CullingMask", "BitField", &m_CullingMask, 0);
        // Set inside the m_CullingMask node, apart from the version of the light itself set at the
        // top.
        transfer.SetVersion(2);
    }
    transfer.Transfer(m_CullingMask, "m_Bits", kMetaLayerMaskBits | kMetaHidden);
    if constexpr (kTree)
        transfer.EndTransfer();
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
    if (TransferFunction::IsReading())
        ReplaceValuesThatAreNotFinite();
}

IMPLEMENT_OBJECT_SERIALIZE(Light)

// Stored values that are not finite take the defaults: NaN passes the clamps of
// CheckConsistency and would reach the colour, the cone, the attenuation and the shadows.
void Light::ReplaceValuesThatAreNotFinite() {
    // One bad channel replaces the whole colour with white, not just that channel.
    if (!std::isfinite(m_Color.r) || !std::isfinite(m_Color.g) || !std::isfinite(m_Color.b) ||
        !std::isfinite(m_Color.a))
        m_Color = ColorRGBAf(1, 1, 1, 1);
    // These fallbacks repeat the values of Reset and of the member initialisers; change them
    // together.
    m_Intensity = FiniteOr(m_Intensity, 1.0f);
    m_Range = FiniteOr(m_Range, 10.0f);
    m_SpotAngle = FiniteOr(m_SpotAngle, 30.0f);
    m_CookieSize = FiniteOr(m_CookieSize, 10.0f);
    const ShadowSettings defaults;
    m_Shadows.m_Strength = FiniteOr(m_Shadows.m_Strength, defaults.m_Strength);
    m_Shadows.m_Bias = FiniteOr(m_Shadows.m_Bias, defaults.m_Bias);
    m_Shadows.m_Softness = FiniteOr(m_Shadows.m_Softness, defaults.m_Softness);
    m_Shadows.m_SoftnessFade = FiniteOr(m_Shadows.m_SoftnessFade, defaults.m_SoftnessFade);
}

void Light::Reset() {
    Behaviour::Reset();
    m_Type = kLightPoint;
    m_Color = ColorRGBAf(1, 1, 1, 1);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Shadows = ShadowSettings{};
    m_Cookie = 0;
    m_DrawHalo = 0;
    m_ActuallyLightmapped = 0;
    m_Flare = 0;
    m_RenderMode = kLightRenderAuto;
    m_CullingMask = 0xFFFFFFFFu;
    m_Lightmapping = kLightAuto;
    // The cone terms of the 30 degree default: cot(15°) and 1 / cos(15°). The other derived values
    // keep their old state until the next Precalc.
    m_CotanHalfSpotAngle = 3.7320507f;
    m_InvCosHalfSpotAngle = 1.0352762f;
}

void Light::CheckConsistency() {
    Behaviour::CheckConsistency();
    ReplaceValuesThatAreNotFinite();
    m_Range = std::max(m_Range, 0.0f);
    // Keeps the half angle between 0.5 and 89.5 degrees, so neither the sine nor the cosine that
    // Precalc divides by becomes zero.
    m_SpotAngle = std::clamp(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_Softness = std::clamp(m_Shadows.m_Softness, 1.0f, 8.0f);
    m_Shadows.m_SoftnessFade = std::clamp(m_Shadows.m_SoftnessFade, 0.1f, 5.0f);
    Texture* cookie = LightsInternal::ResolveTexture(m_Cookie);
    // A reference that does not resolve is kept, as the kind of its texture cannot be checked.
    if (cookie == nullptr)
        return;
    // Point lights accept only cube cookies and the other types only flat ones; a mismatch clears
    // the reference. Spot cookies must also be square, while a directional cookie may have any
    // proportions.
    const bool cube = cookie->GetClassID() == kCubemapClassID;
    if (m_Type == kLightPoint) {
        if (!cube)
            m_Cookie = 0;
    } else if (cube) {
        m_Cookie = 0;
    } else if (m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight()) {
        LogMessage("Spotlight cookies must be square (width and height must be equal)", 0, "", 0,
                   kLogModeError, GetInstanceID());
        m_Cookie = 0;
    }
}

void Light::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    // The transform is read first because the halo and flare are placed from the cached position.
    // Modes with bit 0 set skip this block.
    if ((int(mode) & 1) == 0 && IsActiveInScene(*this)) {
        UpdateTransformCache();
        SetupHalo();
        SetupFlare();
    }
    m_VertexLightValid = false;
    // Runs for inactive lights too: AddToManager does not derive these values when such a light is
    // switched on later.
    Precalc();
}

void Light::AddToManager() {
    // Moves made while the light was out of the list did not refresh the cache, so it may be stale
    // and has to be read before halo and flare are placed.
    UpdateTransformCache();
    if (LightManager* manager = GetLightManagerPtr())
        manager->AddLight(*this);
    SetupHalo();
    SetupFlare();
}

// Handles go back to their "none" values, 0 for halos and -1 for flares, so that a later SetupHalo
// or SetupFlare requests a new entry and does not use a deleted one.
void Light::RemoveFromManager() {
    if (m_InManagerList) {
        if (LightManager* manager = GetLightManagerPtr())
            manager->RemoveLight(*this);
    }
    LightEffectServices& effects = LightEffectServicesSlot().Get();
    if (m_HaloHandle != 0) {
        effects.DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1) {
        effects.DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::TransformChanged() {
    // Membership is the list flag: the only light of the list has no neighbours.
    if (m_InManagerList) {
        // Has to come before Precalc, which moves the halo and flare to the cached position.
        UpdateTransformCache();
        Precalc();
    }
    // Cleared for unlinked lights as well, so a light moved while out of the list does not later
    // send its old position to the device.
    m_VertexLightValid = false;
}

// Unlike the inline setters, this one brings the derived state up to date itself. All channels are
// tested before the store, so the colour is never half changed.
void Light::SetColor(const ColorRGBAf& color) {
    if (!std::isfinite(color.r) || !std::isfinite(color.g) || !std::isfinite(color.b) ||
        !std::isfinite(color.a))
        return; // refused: the light keeps its colour
    m_Color = color;
    m_VertexLightValid = false;
    Precalc();
}

// Tests the resolved texture, not the ID: a reference to a texture that cannot be found counts as
// no cookie, and Precalc then picks the default texture.
bool Light::HasCookie() const {
    return LightsInternal::ResolveTexture(m_Cookie) != nullptr;
}

// Without a transform the last cached values stay. The matrix leaves out scale, so scaling the
// object does not stretch the range or the cookie.
void Light::UpdateTransformCache() {
    Transform* t = LightTransform(*this);
    if (t == nullptr)
        return;
    m_WorldToLocal = t->GetWorldToLocalMatrixNoScale();
    m_WorldPosition = t->GetPosition();
    m_WorldDirection = t->TransformDirection(Vector3f(0, 0, 1));
}

Vector3f Light::GetWorldDirection() const {
    return m_WorldDirection;
}

// Inverts the cached matrix on each call and falls back to identity if that fails.
Matrix4x4f Light::GetLocalToWorldMatrixNoScale() const {
    Matrix4x4f out;
    if (!InvertMatrix4x4_Full(m_WorldToLocal, out))
        out.SetIdentity();
    return out;
}

void Light::Precalc() {
    const bool linear = GetActiveColorSpace() == 1;
    ColorRGBAf c = m_Color;
    // Only r, g and b are converted; alpha stays as stored. Intensity is applied afterwards, in
    // the working space: r = 0.5 at intensity 2 ends as about 0.43 in linear and as 1.0 otherwise.
    if (linear) {
        c.r = LightGammaToLinear(c.r);
        c.g = LightGammaToLinear(c.g);
        c.b = LightGammaToLinear(c.b);
    }
    m_FinalColor =
        ColorRGBAf(c.r * m_Intensity, c.g * m_Intensity, c.b * m_Intensity, c.a * m_Intensity);

    const bool cookie = HasCookie();
    switch (m_Type) {
    case kLightPoint:
        if (cookie) {
            m_LightTexture = m_Cookie;
            m_KeywordIndex = kLightKeywordPointCookie;
        } else {
            Texture2D* attenuation = GetAttenuationTexture();
            m_LightTexture = attenuation != nullptr ? attenuation->GetInstanceID() : 0;
            m_KeywordIndex = kLightKeywordPoint;
        }
        m_TextureProjection = kProjectionPoint;
        break;
    case kLightDirectional:
        m_LightTexture = cookie ? m_Cookie : 0;
        m_TextureProjection = cookie ? kProjectionDirectionalCookie : kProjectionDirectional;
        m_KeywordIndex = cookie ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
        break;
    case kLightSpot:
        if (cookie) {
            m_LightTexture = m_Cookie;
        } else {
            // A spot light without its own cookie uses the one from the render settings, so
            // projection and keyword are the same either way.
            RenderSettings* settings = GetRenderSettings();
            m_LightTexture = settings != nullptr ? settings->GetSpotCookie() : 0;
        }
        m_TextureProjection = kProjectionSpot;
        m_KeywordIndex = kLightKeywordSpot;
        break;
    // An area light keeps whatever texture, projection and keyword were set before.
    default:
        break;
    }

    // Half the cone angle in radians: 30 degrees gives 0.2618, hence a cotangent of 3.732 and an
    // inverse cosine of 1.035.
    const float h = m_SpotAngle * 0.5f / 360.0f * 2.0f * 3.14159265f;
    m_CotanHalfSpotAngle = std::cos(h) / std::sin(h);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(h);
    // Last, because the flare is sent the final colour computed above.
    SetupHalo();
    SetupFlare();
}

// Creates, updates or deletes the halo entry to match the current settings, so it can be called
// repeatedly. If the service returns no handle, the next call asks again.
void Light::SetupHalo() {
    LightEffectServices& effects = LightEffectServicesSlot().Get();
    GameObject* go = GetGameObjectPtr();
    if (m_DrawHalo && go != nullptr && go->IsActiveInHierarchy() && GetEnabled()) {
        if (m_HaloHandle == 0) {
            m_HaloHandle = effects.AddHalo();
            if (m_HaloHandle == 0)
                return;
        }
        RenderSettings* settings = GetRenderSettings();
        const float haloStrength = settings != nullptr ? settings->GetHaloStrength() : 0.5f;
        // Uses the stored colour, not the converted final colour. Alpha enters s and each channel
        // is multiplied by s again, so the packed alpha grows with its square. White at intensity
        // 1 and strength 0.5 gives 0.5 per channel, packed as 128.
        const float s = m_Color.a * (haloStrength * m_Intensity);
        const float channels[4] = {m_Color.r * s, m_Color.g * s, m_Color.b * s, m_Color.a * s};
        std::uint32_t packed = 0;
        for (int i = 0; i < 4; ++i) {
            const float v = channels[i];
            // Clamped before the conversion, since casting a float outside the integer's range is
            // undefined. Red lands in the lowest byte.
            const std::uint32_t byte = v <= 0.0f  ? 0u
                                       : v > 1.0f ? 255u
                                                  : std::uint32_t(v * 255.0f + 0.5f);
            packed |= byte << (8 * i);
        }
        const int layer = go->GetLayer();
        // Shifting by 32 or more is undefined, so such layers get an empty mask.
        const std::uint32_t layerBit = layer < 32 ? (1u << layer) : 0u;
        effects.UpdateHalo(m_HaloHandle, m_WorldPosition, packed, haloStrength * m_Range, layerBit);
    } else if (m_HaloHandle != 0) {
        effects.DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

// Same life cycle as the halo, but the reference must also resolve to a flare asset; if it stops
// doing so, the entry is deleted.
void Light::SetupFlare() {
    LightEffectServices& effects = LightEffectServicesSlot().Get();
    GameObject* go = GetGameObjectPtr();
    if (m_Flare != 0 && effects.FlareResolves(m_Flare) && go != nullptr &&
        go->IsActiveInHierarchy() && GetEnabled()) {
        if (m_FlareHandle == -1)
            m_FlareHandle = effects.AddFlare();
        if (m_FlareHandle == -1)
            return;
        RenderSettings* settings = GetRenderSettings();
        const bool directional = m_Type == kLightDirectional;
        const int layer = go->GetLayer();
        // A directional light has no meaningful position, so the same argument carries its
        // direction and the flag tells the service which one it is.
        effects.UpdateFlare(m_FlareHandle, m_Flare,
                            directional ? m_WorldDirection : m_WorldPosition, directional,
                            settings != nullptr ? settings->GetFlareStrength() : 1.0f, m_FinalColor,
                            settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0f,
                            layer < 32 ? (1u << layer) : 0u, 6u);
    } else if (m_FlareHandle != -1) {
        effects.DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::SetLightKeyword() const {
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    // The five light keywords exclude each other, so the one left by the previous light must go
    // first. Their indices 0 to 4 are the values of LightKeyword.
    for (int i = 0; i < 5; ++i)
        keywords.Disable(i);
    keywords.Enable(m_KeywordIndex);
}

void Light::SetLightColorAndTexture(float multiplier) const {
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    static const int color0 = LightsInternal::BuiltinVector("_LightColor0");
    // A negative index means there is no slot to write, and the colour is skipped. The multiplier
    // scales alpha here too, unlike in SetupVertexLight.
    if (color0 >= 0)
        values.SetVectorParam(color0,
                              Vector4f(m_FinalColor.r * multiplier, m_FinalColor.g * multiplier,
                                       m_FinalColor.b * multiplier, m_FinalColor.a * multiplier));
    // If the light texture does not resolve, the global property keeps its previous texture.
    if (Texture* texture = LightsInternal::ResolveTexture(m_LightTexture))
        PropertySheet::Global().SetTexture(LightTexture0Name(), texture);
}

void Light::GetLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const {
    Matrix4x4f scale;
    switch (m_TextureProjection) {
    // Maps light space x and y to texture coordinates and drops z. With a cookie size of 10, x =
    // -5 becomes 0 and x = 5 becomes 1, so the cookie is centred on the light.
    case kProjectionDirectionalCookie: {
        const float s = 1.0f / m_CookieSize;
        Matrix4x4f m;
        m.SetIdentity();
        m.Get(0, 0) = s;
        m.Get(1, 1) = s;
        m.Get(2, 2) = 0.0f;
        m.Get(0, 3) = 0.5f;
        m.Get(1, 3) = 0.5f;
        MultiplyMatrices4x4(m, worldToLight, out);
        break;
    }
    case kProjectionPoint: {
        // Distances become fractions of the range: a point exactly at the range ends up with
        // length 1.
        const float s = 1.0f / m_Range;
        scale.SetScale(Vector3f(s, s, s));
        MultiplyMatrices4x4(scale, worldToLight, out);
        break;
    }
    case kProjectionSpot: {
        const float s = 1.0f / m_Range;
        scale.SetScale(Vector3f(s, s, s));
        Matrix4x4f p;
        p.SetIdentity();
        // Makes w = 2 * z * tan(half angle), so that dividing by w puts the cone's edge at 0.5.
        // For 30 degrees and z = 1, w is 0.536 and the edge lies at x = 0.268. The zero below
        // removes the constant part of w.
        p.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
        p.Get(3, 3) = 0.0f;
        Matrix4x4f tmp;
        MultiplyMatrices4x4(scale, worldToLight, tmp);
        MultiplyMatrices4x4(p, tmp, out);
        break;
    }
    // A directional light without a cookie needs no matrix: out is left unwritten, and callers
    // must not read it.
    default:
        break;
    }
}

void Light::GetVertexLight(GfxVertexLight& out) {
    out.type = m_Type;
    switch (m_Type) {
    case kLightSpot:
        out.position = Vector4f(m_WorldPosition.x, m_WorldPosition.y, m_WorldPosition.z, 1.0f);
        out.spotDirection = Vector4f(m_WorldDirection.x, m_WorldDirection.y, m_WorldDirection.z, 0);
        out.spotAngle = m_SpotAngle;
        out.quadAtten = LightQuadraticAttenuation(m_Range);
        break;
    case kLightDirectional:
        // w = 0 marks the vector as a direction; the other kinds pass a point with w = 1. No
        // falloff and a spot angle of -1 switch off distance and cone terms.
        out.position = Vector4f(m_WorldDirection.x, m_WorldDirection.y, m_WorldDirection.z, 0);
        out.quadAtten = 0.0f;
        out.spotAngle = -1.0f;
        out.spotDirection = Vector4f(1, 0, 0, 0);
        break;
    case kLightPoint:
        out.position = Vector4f(m_WorldPosition.x, m_WorldPosition.y, m_WorldPosition.z, 1.0f);
        out.spotAngle = -1.0f;
        out.quadAtten = LightQuadraticAttenuation(m_Range);
        out.spotDirection = Vector4f(1, 0, 0, 0);
        break;
    // Only type, colour and range are written for an area light; the remaining fields keep what
    // out held before.
    case kLightArea:
        break;
    default:
        LogMessage("Unsupported light type", 0, "", 0, kLogModeError, GetInstanceID());
        break;
    }
    out.color = Vector4f(m_FinalColor.r, m_FinalColor.g, m_FinalColor.b, m_FinalColor.a);
    out.range = m_Range;
}

void Light::SetupVertexLight(int slot, float multiplier) {
    if (!m_VertexLightValid) {
        GetVertexLight(m_CachedVertexLight);
        m_VertexLightValid = true;
    }
    // Works on a copy so that the multiplier does not build up in the cache. The colour is taken
    // from m_FinalColor on each call, so a new Precalc shows up even while the cache is valid.
    // Alpha is not scaled.
    GfxVertexLight light = m_CachedVertexLight;
    light.color = Vector4f(m_FinalColor.r * multiplier, m_FinalColor.g * multiplier,
                           m_FinalColor.b * multiplier, m_FinalColor.a);
    GetGfxDevice().SetLight(slot, light);
}

int Light::GetShadowResolution() const {
    // -1 stands for "use the quality level"; without quality settings the result is 0.
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadowResolution : 0;
}

// Rejects ranges near zero, which GetLightMatrix would divide by. Directional and area lights pass
// whatever their range is.
bool Light::IsValidToRender() const {
    switch (m_Type) {
    case kLightSpot:
        return !(m_Range < 0.001f || m_SpotAngle < 0.001f);
    case kLightPoint:
        return m_Range >= 1e-8f;
    default:
        return true;
    }
}

int Light::GetEffectiveLightmapping() const {
    if (m_Type == kLightArea)
        return kLightBakedOnly;
    return m_ActuallyLightmapped ? m_Lightmapping : kLightRealtimeOnly;
}

void Light::RegisterClass() {
    // The base class record has to exist before Light names it as its parent, whichever class is
    // registered first.
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, Behaviour::kClassID, "Light", sizeof(Light), &ProduceObject<Light>,
                    false);
}

void Light::InitializeClass() {
    // Declared without a type: the light reads nothing from the argument.
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged, &OnLightTransformChanged);
}

void RegisterLightClasses() {
    RegisterClassCallbacks(Light::kClassID, &Light::RegisterClass, &Light::InitializeClass, nullptr,
                           nullptr);
}
