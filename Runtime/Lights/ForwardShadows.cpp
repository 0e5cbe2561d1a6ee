#include "Lights/ForwardShadows.h"

#include "Camera/Camera.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/Light.h"
#include "Lights/LightsInternal.h"
#include "Lights/ShadowKeywords.h"
#include "Lights/ShadowMaps.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"

namespace {

int ShadowMapTextureName() {
    // Interned on every call: the registry forgets its names when the engine shuts down and
    // hands out new IDs afterwards, so an ID kept in a static would go stale.
    FastPropertyName name;
    name.Init("_ShadowMapTexture");
    return name.index;
}

} // namespace

void SetShadowReceiverValues(Camera& camera, const Light& light, RenderTexture* texture,
                             const Matrix4x4f& worldToShadow, bool dualLightmaps) {
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const int matrix = LightsInternal::BuiltinMatrix("_World2Shadow");
    if (matrix >= 0)
        values.SetMatrixParam(matrix, worldToShadow.m_Data);
    if (texture != nullptr)
        PropertySheet::Global().SetTexture(ShadowMapTextureName(), texture);
    if (light.GetType() == kLightPoint) {
        const Vector3f& p = light.GetWorldPosition();
        LightsInternal::SetBuiltinVector("_LightPositionRange",
                                         Vector4f(p.x, p.y, p.z, 1.0f / light.GetRange()));
    }
    Vector4f L, F;
    CalculateLightShadowData(GetShadowCameraInputs(camera), light.GetShadows().m_Strength, L, F);
    LightsInternal::SetBuiltinVector("ondra_LightmapFade", L);
    if (dualLightmaps)
        L.z = L.w = 0.0f;
    LightsInternal::SetBuiltinVector("_LightShadowData", L);
    LightsInternal::SetBuiltinVector("ondra_ShadowFadeCenterAndType", F);
    const float w = texture != nullptr ? float(texture->GetDataWidth()) : 1.0f;
    const float h = texture != nullptr ? float(texture->GetDataHeight()) : 1.0f;
    const float e = 0.5f / w, f = 0.5f / h;
    LightsInternal::SetBuiltinVector("_ShadowOffsets0", Vector4f(-e, -f, 0, 0));
    LightsInternal::SetBuiltinVector("_ShadowOffsets1", Vector4f(e, -f, 0, 0));
    LightsInternal::SetBuiltinVector("_ShadowOffsets2", Vector4f(-e, f, 0, 0));
    LightsInternal::SetBuiltinVector("_ShadowOffsets3", Vector4f(e, f, 0, 0));
}

void ShadowMapForwardServices::RenderLightShadow(RenderLoop& loop, ForwardShadowedLight& record,
                                                 const ShadowCullData& data, bool softAllowed,
                                                 bool) {
    const Light& light = *record.light->light;
    SetShadowKeywords(light.GetType(), light.GetShadowType(), false, softAllowed);
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.GetWorldToCamera().m_Data);
    ShadowCullData copy = data;
    Matrix4x4f matrices[4];
    ShadowCascadeInfo cascades;
    RenderTexture* map =
        RenderShadowMap(copy, *record.light, record.receiverBounds, matrices, cascades);
    record.shadowMap = map;
    record.worldToShadow = matrices[0];
    // The camera's own target again.
    if (map != nullptr) {
        Camera& camera = loop.GetCamera();
        auto* target = dynamic_cast<RenderTexture*>(ResolveInstanceID(camera.GetTargetTexture()));
        RenderTexture::SetActive(target);
    }
    ResetShadowKeywords();
}

void ShadowMapForwardServices::SetShadowReceiverValues(const ForwardShadowedLight& record,
                                                       const ShadowCullData& data,
                                                       bool dualLightmaps) {
    if (data.camera == nullptr)
        return;
    ::SetShadowReceiverValues(*data.camera, *record.light->light,
                              static_cast<RenderTexture*>(record.shadowMap), record.worldToShadow,
                              dualLightmaps);
}

void ShadowMapForwardServices::ReleaseShadowMap(void* map) {
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->Release(static_cast<RenderTexture*>(map));
}
