/*
 * Accumulates the camera's lights into a light buffer that the final pre-pass stage reads.
 * RenderPrepassLighting fills one LightStageState and passes it to RenderPrepassLight light by
 * light, the main light last. A light first renders its shadow map if it needs one, then draws a
 * volume mesh or a quad, and the stencil code that the base stage left in the camera target's
 * depth surface decides which pixels it touches. That surface therefore has to reach this code
 * uncleared. The first light drawn creates the buffer; with none, a tiny cleared one takes its
 * place.
 */
#include "Camera/Camera.h"
#include "Camera/CameraUtils.h"
#include "Camera/DepthTextures.h"
#include "Camera/LightmapSettings.h"
#include "Camera/ShaderServices.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Math/MatrixKernels.h"
#include "GfxDevice/GLES/GLESDeviceTypes.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/Light.h"
#include "Lights/LightVolumes.h"
#include "Lights/LightsBuiltins.h"
#include "Lights/LightsInternal.h"
#include "Lights/PrePass.h"
#include "Lights/RenderLoops.h"
#include "Lights/RenderSettings.h"
#include "Lights/ShadowBlur.h"
#include "Lights/ShadowKeywords.h"
#include "Lights/ShadowMaps.h"
#include "Meshes/Mesh.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureFormat.h"
#include "Utilities/EngineServices.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Process-wide cached objects (instance IDs, resolved again on each use).
int g_LightingMaterial = 0;
int g_CollectMaterial = 0;
// Indexed by volume kind, so a kind given to VolumeMesh has to be 0, 1 or 2.
int g_VolumeMeshes[3] = {0, 0, 0};

int LightingNameID(const char* name) {
    FastPropertyName id;
    id.Init(name);
    return id.index;
}

// Returns a live material for the shader, creating it when needed. The ID is kept instead of a
// pointer, so a material destroyed in the meantime fails the lookup or the cast and is made anew.
// A missing shader leaves the ID at 0, and the next call tries again.
Ondra::Material* CachedMaterial(int& id, const char* shaderName) {
    if (id != 0)
        if (auto* m = dynamic_cast<Ondra::Material*>(ResolveInstanceID(id)))
            return m;
    id = 0;
    Shader* shader = FindLightsShader(shaderName);
    if (shader == nullptr)
        return nullptr;
    Ondra::Material* material = Ondra::Material::CreateMaterial(*shader, 13);
    id = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// The light-volume mesh of a kind: the built-in resource, else (no built-in resource file,
// as in tests) one made here.
Mesh* VolumeMesh(int kind) {
    int& id = g_VolumeMeshes[kind];
    if (id != 0)
        if (auto* mesh = dynamic_cast<Mesh*>(ResolveInstanceID(id)))
            return mesh;
    Mesh* mesh = FindBuiltinLightVolumeMesh(kind);
    if (mesh == nullptr)
        mesh = CreateLightVolumeMesh(kind);
    id = mesh != nullptr ? mesh->GetInstanceID() : 0;
    return mesh;
}

Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b) {
    Matrix4x4f out;
    MultiplyMatrices4x4(a, b, out);
    return out;
}

void SetGlobalVector(const char* name, const Vector4f& v) {
    PropertySheet::Global().SetVectorByValue(LightingNameID(name), v.x, v.y, v.z, v.w);
}

// Writes to the device's built-in parameters, not to the global property sheet that
// SetGlobalVector uses. A name without a built-in index comes back negative and is silently
// ignored.
void SetBuiltinMatrix(const char* name, const Matrix4x4f& m) {
    const int index = LightsInternal::BuiltinMatrix(name);
    if (index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(index, m.m_Data);
}

// Borrows a texture from the pool; the caller has to see that it goes back. A texture that cannot
// be created is released here, so a null result leaves nothing to clean up. The empty form is 16
// by 16 and ARGB32 even in HDR, since it holds nothing but the clear colour.
RenderTexture* NewLightBuffer(const PrepassContext& context, bool empty) {
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    const int size = empty ? 16 : -1;
    const int format = context.hdr && !empty ? kRTFormatDefaultHDR : kRTFormatARGB32;
    RenderTexture* buffer =
        pool->GetTemporary(size, size, kDepthFormatNone, format, 0, kRTReadWriteLinear, 1);
    if (buffer == nullptr)
        return nullptr;
    buffer->SetFilterMode(0);
    buffer->ApplySettings();
    if (!buffer->IsCreated() && !buffer->Create()) {
        pool->Release(buffer);
        return nullptr;
    }
    return buffer;
}

// Pairs the texture's colour with the depth surface of the camera's target, so the light volumes
// are tested against the depth and stencil that the base stage wrote there.
void ActivateWithTargetDepth(RenderTexture* texture, const PrepassContext& context) {
    RenderSurfaceHandle color = texture->GetColorSurfaceHandle();
    RenderTexture::SetActiveBuffers(1, &color, context.targetDepth, &texture, 0, -1,
                                    kRTFlagDevice0);
}

// The clear colour stands for "no light": zero in HDR, white otherwise. RenderPrepassFinal picks
// its black or white fallback texture by the same rule, so the two have to change together. Mask 1
// clears colour alone and keeps the shared depth and stencil.
void ClearLightBuffer(const PrepassContext& context) {
    const float white[4] = {1, 1, 1, 1};
    const float black[4] = {0, 0, 0, 0};
    GetGfxDevice().Clear(1, context.hdr ? black : white, 1.0f, 0);
}

// Draws the light's shape: a sphere or pyramid mesh, or a quad over its screen rectangle.
void DrawPrepassLightShape(Camera& camera, const ActiveLight& active,
                           const ChannelAssigns& channels, const Matrix4x4f& lightMatrix,
                           bool asQuad) {
    const Light& light = *active.light;
    GfxDevice& device = GetGfxDevice();
    if (!asQuad && active.type == kLightPoint) {
        // The range goes on the diagonal and the position into the fourth column, which scales
        // first and then moves. With range 10 at (1, 2, 3), the mesh point (1, 0, 0) lands on (11,
        // 2, 3). The rounder icosphere is used once the light covers more than a quarter of the
        // viewport height.
        Matrix4x4f m;
        m.SetScale(Vector3f(light.GetRange(), light.GetRange(), light.GetRange()));
        const Vector3f p = light.GetWorldPosition();
        m.Get(0, 3) = p.x;
        m.Get(1, 3) = p.y;
        m.Get(2, 3) = p.z;
        Mesh* mesh =
            VolumeMesh(active.screenRect.height > 0.25f ? kVolumeIcosphere : kVolumeIcosahedron);
        if (mesh != nullptr)
            DrawMeshNow(channels, *mesh, m, 0, 0);
        return;
    }
    if (!asQuad && active.type == kLightSpot) {
        // Dividing by the cotangent multiplies by the tangent of the half angle, which gives the
        // cone's half width at its far end. With range 10, a 90 degree cone has cotangent 1 and
        // side 10; a 60 degree cone has about 1.732 and side 5.77.
        const float side = light.GetRange() / light.GetCotanHalfSpotAngle();
        Matrix4x4f scale;
        scale.SetScale(Vector3f(side, side, light.GetRange()));
        if (Mesh* mesh = VolumeMesh(kVolumePyramid))
            DrawMeshNow(channels, *mesh, Product(lightMatrix, scale), 0, 0);
        return;
    }
    DeviceMatrixScope saved;
    LoadFullScreenOrthoMatrix(0.0f, camera.GetFar(), true, device);
    const Rectf& r = active.screenRect;
    // The normal slot does not hold a surface normal here: it carries the camera-space point of
    // each corner, interpolated over the quad. The factor 1.001 keeps these points just beyond the
    // near plane.
    const float nearDistance = camera.GetNear() * 1.001f;
    const float corners[4][2] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& c : corners) {
        const Vector3f ray = camera.ViewportToCameraPoint(Vector3f(c[0], c[1], nearDistance));
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateVertex(c[0], c[1], 0.0f);
    }
    device.ImmediateEnd();
}

// The directional light's shadow collected into a screen-size texture (null when it can not).
RenderTexture* CollectScreenSpaceShadow(Camera& camera, RenderTexture* shadowMap, int shadowType) {
    // On success the shadow map goes back to the pool and the caller holds the returned texture in
    // its place. On null the map is untouched and still the caller's, so each failure exit has to
    // come before the release at the end.
    Ondra::Material* collect =
        CachedMaterial(g_CollectMaterial, "Hidden/Internal-PrePassCollectShadows");
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (collect == nullptr || pool == nullptr)
        return nullptr;
    SetShadowKeywords(kLightDirectional, shadowType, false, false);
    RenderTexture* screen =
        pool->GetTemporary(-1, -1, kDepthFormatNone, kRTFormatARGB32, 0, kRTReadWriteLinear, 1);
    if (screen == nullptr)
        return nullptr;
    if (!screen->IsCreated() && !screen->Create()) {
        pool->Release(screen);
        return nullptr;
    }
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(screen);
    // White is also the result when the pass yields no channels, because the quad is then not
    // drawn.
    const float white[4] = {1, 1, 1, 1};
    device.Clear(1, white, 1.0f, 0);
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false, device);
    collect->SetTexture(LightingNameID("_ShadowMapTexture"), shadowMap);
    PropertySheet::Global().SetTexture(LightingNameID("_ShadowMapTexture"), shadowMap);
    const ChannelAssigns* channels = collect->SetPassWithShader(0, collect->GetShader(), 0);
    if (channels != nullptr) {
        const Matrix4x4f cameraToLocal = camera.GetWorldToCameraMatrix();
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& c : corners) {
            const Vector3f world =
                camera.ViewportToWorldPoint(Vector3f(c[0], c[1], camera.GetFar()));
            // The view matrix looks down -z; the rays run along +z.
            Vector3f ray = cameraToLocal.MultiplyPoint3(world);
            ray.z = -ray.z;
            device.ImmediateTexCoordAll(c[0], c[1], 0.0f);
            device.ImmediateNormal(ray.x, ray.y, ray.z);
            device.ImmediateVertex(c[0], c[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    pool->Release(shadowMap);
    return screen;
}

// Values shared by the lights of one RenderPrepassLighting call, set up once there. The
// lightBuffer field points at that function's output parameter, so a buffer made by the first
// light is found by the later ones and by the caller.
struct LightStageState {
    PrepassContext* context = nullptr;
    ShadowCullData* cull = nullptr;
    // 0 turns shadows off, and 1 reduces each shadowed light to shadow type 1. It is also forced
    // to 0 when cull is null.
    int qualityShadows = 0;
    bool dual = false;
    RenderTexture** lightBuffer = nullptr;
    DeviceStencilState* stencilOff = nullptr;
    MinMaxAABB receivers;
    Vector4f fade;
    const LightLayerStencilTable* layers = nullptr;
    Ondra::Material* material = nullptr;
};

// Draws one light. The order matters: the shadow step switches target and matrices, so it runs
// before the stencil-limited draws and then binds the light buffer again. The main light's shadow
// texture is returned for the caller to release later; other lights give theirs back to the pool
// before returning.
RenderTexture* RenderPrepassLight(LightStageState& s, const ActiveLight& active, bool isMain) {
    PrepassContext& context = *s.context;
    Camera& camera = context.loop->GetCamera();
    const Light& light = *active.light;
    GfxDevice& device = GetGfxDevice();
    const int P = active.lightmapping;
    const Matrix4x4f lightMatrix = light.GetLocalToWorldMatrixNoScale();
    const Vector3f position = light.GetWorldPosition();
    const Vector3f direction = light.GetWorldDirection();

    // Created on demand, so the clear happens once, before the first light adds to it. On failure
    // this light is skipped and the next one tries again.
    if (*s.lightBuffer == nullptr) {
        *s.lightBuffer = NewLightBuffer(context, false);
        if (*s.lightBuffer == nullptr)
            return nullptr;
        ActivateWithTargetDepth(*s.lightBuffer, context);
        ClearLightBuffer(context);
    }
    light.SetLightKeyword();

    ColorRGBAf color = light.GetColor();
    // The conversion has to precede the intensity scaling, because the gamma curve is not linear.
    // Alpha is scaled but not converted.
    if (context.linear) {
        color.r = LightGammaToLinear(color.r);
        color.g = LightGammaToLinear(color.g);
        color.b = LightGammaToLinear(color.b);
    }
    const float k = light.GetIntensity() * 2.0f;
    const Vector4f C(color.r * k, color.g * k, color.b * k, color.a * k);

    // _LightMatrix0.
    const Matrix4x4f& W = light.GetWorldToLocalMatrix();
    Matrix4x4f lightTexture = W;
    if (active.type == kLightDirectional) {
        Matrix4x4f m;
        m.SetIdentity();
        // Maps light-space x and y to cookie coordinates centred on 0.5. With cookie size 10, x =
        // -5 gives 0, x = 0 gives 0.5 and x = 5 gives 1. Size 0 gives a zero scale, so each point
        // samples the centre and no division by zero occurs.
        const float inv = light.GetCookieSize() != 0.0f ? 1.0f / light.GetCookieSize() : 0.0f;
        m.Get(0, 0) = inv;
        m.Get(1, 1) = inv;
        m.Get(2, 2) = 0.0f;
        m.Get(0, 3) = 0.5f;
        m.Get(1, 3) = 0.5f;
        lightTexture = Product(m, W);
    } else if (active.type == kLightSpot) {
        // The perspective sets w to -z, and the -0.5 scale cancels that sign after the divide.
        // With cotangent 1, the light-space point (2, 0, 4) becomes x = -1 and w = -4; the offset
        // adds 0.5 * w, giving -3, and -3 / -4 = 0.75, which is 0.5 + 0.5 * 2 / 4.
        Matrix4x4f perspective;
        perspective.SetZero();
        perspective.Get(0, 0) = light.GetCotanHalfSpotAngle();
        perspective.Get(1, 1) = light.GetCotanHalfSpotAngle();
        perspective.Get(2, 2) = 0.0f;
        perspective.Get(2, 3) = 0.0f;
        perspective.Get(3, 2) = -1.0f;
        perspective.Get(3, 3) = 0.0f;
        // z row (0, 0, -1, 0): the projective depth.
        perspective.Get(2, 2) = -1.0f;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
        Matrix4x4f offset;
        offset.SetIdentity();
        offset.Get(0, 3) = 0.5f;
        offset.Get(1, 3) = 0.5f;
        lightTexture = Product(offset, Product(perspective, Product(scale, W)));
    }
    SetBuiltinMatrix("_LightMatrix0", lightTexture);

    Ondra::Material& material = *s.material;
    if (Texture* cookie = LightsInternal::ResolveTexture(light.GetCookie())) {
        material.SetTexture(LightingNameID("_LightTexture0"), cookie);
    } else if (active.type == kLightSpot) {
        if (RenderSettings* settings = GetRenderSettings())
            if (Texture* spot = LightsInternal::ResolveTexture(settings->GetSpotCookie()))
                material.SetTexture(LightingNameID("_LightTexture0"), spot);
    }

    // A directional light has no volume, and a volume crossing both the near and the far plane
    // loses faces to clipping at both ends. The shader's _LightAsQuad and the shape draws below
    // take this same flag and have to agree.
    const bool asQuad =
        (active.reachesNear && active.reachesFar) || active.type == kLightDirectional;
    PropertySheet::Global().SetFloat(LightingNameID("_LightAsQuad"), asQuad ? 1.0f : 0.0f);
    const float range = light.GetRange();
    SetGlobalVector("_LightPos",
                    Vector4f(position.x, position.y, position.z, 1.0f / (range * range)));
    SetGlobalVector("_LightDir", Vector4f(direction.x, direction.y, direction.z, 0.0f));
    SetGlobalVector("_LightColor", C);
    if (Texture2D* attenuation = GetAttenuationTexture())
        material.SetTexture(LightingNameID("_LightTextureB0"), attenuation);

    // Shadows.
    RenderTexture* shadow = nullptr;
    const float strength = light.GetShadows().m_Strength;
    // The record's shadow entry: the light casts shadows this frame.
    const bool castsShadows = active.castsShadows != 0 && light.GetShadowType() != 0;
    // An empty receiver box means nothing would show the shadow, so the map is not rendered. A
    // nonzero qualityShadows also guarantees that s.cull is not null, which the copy below relies
    // on.
    if (castsShadows && !s.receivers.IsEmpty() && s.qualityShadows != 0) {
        // With quality 1, a light of type 2 becomes type 1, which also skips the screen-space blur
        // further down.
        const int T =
            s.qualityShadows == 1 && light.GetShadowType() != 0 ? 1 : light.GetShadowType();
        SetShadowKeywords(active.type, T, false, true);
        // The stencil test of the preceding light would otherwise still apply while the shadow
        // casters are drawn.
        device.SetViewMatrix(context.loop->GetWorldToCamera().m_Data);
        device.SetStencilState(s.stencilOff, 0);
        ShadowCullData copy = *s.cull;
        Matrix4x4f matrices[4];
        ShadowCascadeInfo cascades;
        DeviceMatrixScope saved;
        shadow = RenderShadowMap(copy, active, s.receivers, matrices, cascades);
        if (shadow == nullptr) {
            ResetShadowKeywords();
        } else {
            LightsInternal::SetBuiltinVector("_LightShadowData",
                                             Vector4f(1.0f - strength, 0, 0, 0));
            if (active.type == kLightSpot) {
                SetBuiltinMatrix("_World2Shadow", matrices[0]);
            } else if (active.type == kLightDirectional) {
                SetBuiltinMatrix("_World2Shadow", matrices[0]);
                SetCascadeShadowParams(matrices, cascades.splitDistances, cascades.splitSpheres);
                saved.Restore();
                RenderTexture* screen = CollectScreenSpaceShadow(camera, shadow, T);
                // From here the map itself has been released if a screen texture came back, so
                // shadow must be switched to that texture.
                if (screen == nullptr) {
                    // The map itself stays the light's shadow; receivers read it directly.
                    SetShadowKeywords(kLightDirectional, T, false, true);
                } else {
                    SetShadowKeywords(kLightDirectional, T, true, true);
                    shadow = screen;
                    if (T == 2 && SoftShadowsEnabled())
                        shadow = BlurScreenSpaceShadows(shadow, 2, camera.GetFar(),
                                                        light.GetShadows().m_Softness,
                                                        light.GetShadows().m_SoftnessFade);
                }
            }
            // Half a texel in each diagonal direction: a width of 1024 gives x = 0.00048828. The
            // size is read after the switch to the screen-space texture, so the offsets match
            // whichever texture is bound.
            const float x = 0.5f / float(shadow->GetDataWidth());
            const float y = 0.5f / float(shadow->GetDataHeight());
            LightsInternal::SetBuiltinVector("_ShadowOffsets0", Vector4f(-x, -y, 0, 0));
            LightsInternal::SetBuiltinVector("_ShadowOffsets1", Vector4f(x, -y, 0, 0));
            LightsInternal::SetBuiltinVector("_ShadowOffsets2", Vector4f(-x, y, 0, 0));
            LightsInternal::SetBuiltinVector("_ShadowOffsets3", Vector4f(x, y, 0, 0));
            material.SetTexture(LightingNameID("_ShadowMapTexture"), shadow);
        }
        // Needed whether or not the shadow map succeeded, since the attempt may have changed
        // target and matrices. The light buffer is bound without a clear because it already holds
        // the earlier lights.
        saved.Restore();
        ActivateWithTargetDepth(*s.lightBuffer, context);
        device.SetWorldTransformType(0, false);
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetWorldMatrix(identity.m_Data);
    } else {
        // Shadow keywords outlive a light, so an unshadowed one has to drop those of its
        // predecessor.
        ResetShadowKeywords();
    }

    // Passes and stencil references.
    const std::uint32_t B = LightLayerStencilBits(*s.layers, light.GetCullingMask());
    int passes = 1;
    int offsets[2] = {0, 0};
    // The offset becomes stencil bit 0x40 of the reference. A light with P = 0 takes one pass
    // without testing that bit. Otherwise a pass covers the pixels with the bit set, and in dual
    // mode a second pass covers those with both 0x40 and 0x20 clear.
    if (P != 0 && !s.dual) {
        offsets[0] = 64;
    } else if (P != 0) {
        passes = 2;
        offsets[0] = 64;
    }
    const bool pointOrSpot = active.type == kLightPoint || active.type == kLightSpot;
    // Marking counts the volume's faces at each pixel, so neither the near nor the far plane may
    // clip it. Requiring P = 0 also means that a single light pass follows, so the mark serves one
    // draw.
    bool mark = !active.reachesNear && !active.reachesFar && P == 0 && pointOrSpot;

    if (mark) {
        // Without the default material nothing can mark the volume: the light is drawn
        // unmarked (its depth-tested volume alone limits it).
        Ondra::Material* def = Ondra::GetDefaultMaterial();
        const ChannelAssigns* channels =
            def != nullptr ? def->SetPassWithShader(0, def->GetShader(), 0) : nullptr;
        mark = channels != nullptr;
        if (mark) {
            // Colour writes are off; the draw just inverts stencil bit 0x10 wherever a face fails
            // the depth test. One failing face leaves the bit set, as for a surface inside the
            // volume; two failing faces, as for a surface in front of it, flip it back to clear.
            GfxBlendState blend;
            blend.renderTargetWriteMask = 0;
            device.SetBlendState(device.CreateBlendState(blend), 0.0f);
            GfxRasterState raster;
            raster.cullMode = 0;
            device.SetRasterState(device.CreateRasterState(raster));
            GfxDepthState depth;
            depth.depthWrite = 0;
            depth.depthFunc = 4;
            device.SetDepthState(device.CreateDepthState(depth));
            GfxStencilState st;
            st.stencilEnable = 1;
            st.readMask = 0xFF;
            st.writeMask = 0x10;
            st.stencilFuncFront = st.stencilFuncBack = B != 0 ? 6 : 8;
            st.stencilPassOpFront = st.stencilPassOpBack = 0;
            st.stencilFailOpFront = st.stencilFailOpBack = 0;
            st.stencilZFailOpFront = st.stencilZFailOpBack = 5; // invert
            device.SetStencilState(device.CreateStencilState(st), int(B | 0xC0));
            DrawPrepassLightShape(camera, active, *channels, lightMatrix, asQuad);
            GfxBlendState restore;
            device.SetBlendState(device.CreateBlendState(restore), 0.0f);
        }
    }

    const Vector4f F = s.fade;
    for (int i = 0; i < passes; ++i) {
        const bool first = P == 0 || i == 0;
        LightsInternal::SetBuiltinVector(
            "ondra_LightmapFade", Vector4f(F.x, F.y, first ? 0.0f : F.z, first ? 0.0f : F.w));
        LightsInternal::SetBuiltinVector(
            "_LightShadowData",
            Vector4f(1.0f - strength, F.y, first ? F.z : 0.0f, first ? F.w : 0.0f));
        if (PropertySheet* sheet = material.GetProperties())
            if (TexEnv* env = sheet->FindTexEnv(LightingNameID("_LightTexture0"))) {
                // SetSamplerState takes an integer, so the float is passed as its bit pattern:
                // -8.0f becomes 0xC1000000.
                float bias = -8.0f;
                std::uint32_t bits = 0;
                static_assert(sizeof(bits) == sizeof(bias));
                std::memcpy(&bits, &bias, sizeof(bits));
                env->SetSamplerState(bits);
            }
        const int pass = material.GetPassCount() >= 2 && context.hdr ? 1 : 0;
        const ChannelAssigns* channels = material.SetPassWithShader(pass, material.GetShader(), 0);

        GfxStencilState st;
        st.stencilEnable = 1;
        st.stencilFuncFront = st.stencilFuncBack = 3; // equal
        st.writeMask = 0xFF;
        // The reference holds none of the layer bits in B, while the read mask includes them, so
        // equality fails on objects of a layer this light excludes. With B = 8, an unmarked light
        // with P = 0 reads 0x88 against 0x80: stencil 0x80 is lit and 0x88 is not.
        std::uint32_t readMask = (P != 0 ? 0xC0u : 0x80u) | B;
        if (P != 0 && i != 0)
            readMask |= 0x20u;
        std::uint32_t ref = 0x80u + std::uint32_t(offsets[i]);
        if (mark) {
            ref |= 0x10u;
            readMask |= 0x10u;
            st.writeMask = 0x10;
            st.stencilPassOpFront = st.stencilPassOpBack = 1;
            st.stencilFailOpFront = st.stencilFailOpBack = 1;
            st.stencilZFailOpFront = st.stencilZFailOpBack = 1;
        }
        st.readMask = std::uint8_t(readMask);
        device.SetStencilState(device.CreateStencilState(st), int(ref));

        GfxRasterState raster;
        GfxDepthState depth;
        depth.depthWrite = 0;
        depth.depthFunc = 4;
        if (active.reachesNear && !active.reachesFar && pointOrSpot) {
            raster.cullMode = 1;
            depth.depthFunc = 5;
        }
        device.SetRasterState(device.CreateRasterState(raster));
        device.SetDepthState(device.CreateDepthState(depth));
        if (channels != nullptr)
            DrawPrepassLightShape(camera, active, *channels, lightMatrix, asQuad);
    }

    if (shadow != nullptr && !isMain) {
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->Release(shadow);
        return nullptr;
    }
    return isMain ? shadow : nullptr;
}

} // namespace

void RenderPrepassLighting(PrepassContext& context, const ActiveLights& lights, int depthTextureID,
                           RenderTexture* normals, RenderTexture*& outLightBuffer,
                           const Vector4f& shadowFade, const LightLayerStencilTable& layers,
                           MinMaxAABB receiverBounds, RenderTexture*& outMainShadowMap) {
    GfxDevice& device = GetGfxDevice();
    Camera& camera = context.loop->GetCamera();
    // Both outputs start as null and may stay so. The main shadow map is registered as a pre-pass
    // temporary below, but the light buffer is not: the caller has to register it after its last
    // use.
    outLightBuffer = nullptr;
    outMainShadowMap = nullptr;
    const QualitySetting* quality = LightsInternal::CurrentQuality();
    const LightmapSettings* lightmapSettings = GetLightmapSettings();

    LightStageState s;
    s.context = &context;
    s.cull = context.lightData != nullptr ? &context.lightData->shadow : nullptr;
    s.qualityShadows = quality != nullptr && s.cull != nullptr ? quality->shadows : 0;
    s.dual = lightmapSettings != nullptr && lightmapSettings->GetLightmapsMode() == 1;
    s.lightBuffer = &outLightBuffer;
    s.fade = shadowFade;
    s.layers = &layers;
    // The box is padded so receivers lying exactly on its border stay inside. An empty box is left
    // as it is, because its emptiness is what switches shadows off for each light.
    if (!receiverBounds.IsEmpty()) {
        receiverBounds.min = receiverBounds.min - Vector3f(0.01f, 0.01f, 0.01f);
        receiverBounds.max = receiverBounds.max + Vector3f(0.01f, 0.01f, 0.01f);
    }
    s.receivers = receiverBounds;
    s.material = CachedMaterial(g_LightingMaterial, "Hidden/Internal-PrePassLighting");

    if (depthTextureID != 0 && DepthTextureServicesSlot().Get().HasNativeDepthTextures() &&
        normals != nullptr) {
        const float texel[4] = {1.0f / float(normals->GetDataWidth()),
                                1.0f / float(normals->GetDataHeight()),
                                float(normals->GetDataWidth()), float(normals->GetDataHeight())};
        PropertySheet::Global().SetTextureByID(LightingNameID("_CameraDepthTexture"),
                                               depthTextureID, 1.0f, 1.0f, texel);
    }
    if (normals != nullptr)
        normals->SetGlobalProperty(LightingNameID("_CameraNormalsTexture"));

    // Volumes and quads have to be filled for the lighting and the stencil marks to cover whole
    // areas. The camera's setting is put back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetWorldTransformType(0, false);
    GfxStencilState off;
    off.stencilEnable = 0;
    s.stencilOff = device.CreateStencilState(off);
    {
        DeviceMatrixScope matrices;
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetWorldMatrix(identity.m_Data);

        if (s.material != nullptr) {
            // The main light is entry 0 and goes last, so the built-in shadow values it sets are
            // not overwritten by another light. Unlike the others, it is drawn without a look at
            // its visible flag.
            const bool hasMain = lights.hasMainLight != 0 && !lights.lights.empty();
            for (std::size_t i = hasMain ? 1 : 0; i < lights.lights.size(); ++i)
                if (lights.lights[i].visible)
                    RenderPrepassLight(s, lights.lights[i], false);
            if (hasMain) {
                RenderTexture* shadow = RenderPrepassLight(s, lights.lights[0], true);
                if (shadow != nullptr) {
                    AddPrepassTemporary(shadow);
                    outMainShadowMap = shadow;
                }
            }
        }
        ResetShadowKeywords();
        const Vector4f F = shadowFade;
        LightsInternal::SetBuiltinVector("ondra_LightmapFade",
                                         s.dual ? F : Vector4f(F.x, F.y, 1.0f, 1.0f));
        device.SetStencilState(s.stencilOff, 0);
        // Still null when no light was drawn or no buffer could be made. If this small one fails
        // as well, the final stage uses a plain fallback texture.
        if (outLightBuffer == nullptr) {
            outLightBuffer = NewLightBuffer(context, true);
            if (outLightBuffer != nullptr) {
                RenderTexture::SetActive(outLightBuffer);
                ClearLightBuffer(context);
            }
        }
    }
    device.SetWireframe(wireframe);
    (void)camera;
}

// Forgets the cached IDs without destroying the objects; the next use creates or finds them again.
// The depth-normals material is cached in the loop's own code and has to be reset along with them.
void ResetPrepassCaches() {
    g_LightingMaterial = 0;
    g_CollectMaterial = 0;
    for (int& id : g_VolumeMeshes)
        id = 0;
    ResetDepthNormalsMaterial();
}
