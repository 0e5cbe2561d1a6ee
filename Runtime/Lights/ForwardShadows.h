#pragma once
// The forward loop's shadow hooks: each shadowed light of the loop gets its shadow map, and
// each receiving draw gets the shadow values it reads (world-to-shadow matrix, the shadow map
// as "_ShadowMapTexture", fade data and sampling offsets). Main thread only.

#include "Lights/RenderLoops.h"

class RenderTexture;

class ShadowMapForwardServices final : public ForwardShadowServices {
public:
    void RenderLightShadow(RenderLoop& loop, ForwardShadowedLight& record,
                           const ShadowCullData& data, bool softAllowed,
                           bool dualLightmaps) override;
    void SetShadowReceiverValues(const ForwardShadowedLight& record, const ShadowCullData& data,
                                 bool dualLightmaps) override;
    void ReleaseShadowMap(void* map) override;
};

// Receiver values of one light and shadow texture.
void SetShadowReceiverValues(Camera& camera, const Light& light, RenderTexture* texture,
                             const Matrix4x4f& worldToShadow, bool dualLightmaps);
