/*
 * Draws a screen-space shadow texture once, as a full-screen quad, into a temporary target with a
 * blur material that reads eight offsets. The two materials are created on first use and
 * remembered by instance ID in file-level variables. Ownership follows the result: on success the
 * input goes back to the pool and the caller holds the output, while the early exits hand the
 * input back unreleased. A null input gives null.
 */
#include "Lights/ShadowBlur.h"

#include "Camera/CameraUtils.h"
#include "Camera/RenderManager.h"
#include "Camera/ShaderServices.h"
#include "Core/BaseObject/Object.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/LightsBuiltins.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Textures/TextureFormat.h"

#include <algorithm>
#include <string>

namespace {

int g_Plain = 0;
int g_Rotated = 0;

constexpr float kKernel[8][2] = {{-0.957152009f, -0.387798011f}, {-0.799005985f, 0.953368008f},
                                 {0.94085598f, 0.726248026f},    {0.599229991f, -0.88109982f},
                                 {-0.288248003f, -0.855525374f}, {0.0387279987f, 0.890071988f},
                                 {0.954100013f, -0.130283996f},  {-0.455428004f, 0.317178011f}};

int NameID(const char* name) {
    FastPropertyName id;
    id.Init(name);
    return id.index;
}

// Caching the ID and not a pointer means a material destroyed elsewhere no longer resolves and is
// simply created again.
Ondra::Material* BlurMaterial(int& id, const char* shaderName) {
    if (id != 0)
        if (auto* m = dynamic_cast<Ondra::Material*>(ResolveInstanceID(id)))
            return m;
    // Cleared before the shader lookup, so a failed lookup leaves no stale ID and the next call
    // tries again.
    id = 0;
    Shader* shader = FindLightsShader(shaderName);
    if (shader == nullptr)
        return nullptr;
    Ondra::Material* material = Ondra::Material::CreateMaterial(*shader, 13);
    id = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

} // namespace

RenderTexture* BlurScreenSpaceShadows(RenderTexture* input, int, float farPlane, float softness,
                                      float softnessFade) {
    if (input == nullptr)
        return nullptr;
    Ondra::Material* rotated = BlurMaterial(g_Rotated, "Hidden/Shadow-ScreenBlurRotated");
    Ondra::Material* plain = BlurMaterial(g_Plain, "Hidden/Shadow-ScreenBlur");
    Ondra::Material* material = nullptr;
    if (rotated != nullptr && rotated->GetShader() != nullptr &&
        rotated->GetShader()->IsSupported()) {
        material = rotated;
    } else {
        material = plain;
    }
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (material == nullptr || pool == nullptr)
        return input; // nothing to blur with: the shadows stay sharp
    // Both values shrink with the far plane: with farPlane 100 and softnessFade 1 they are 0.002
    // and 0.04.
    PropertySheet::Global().SetVectorByValue(NameID("ondra_ShadowBlurParams"), 0.2f / farPlane,
                                             4.0f * softnessFade / farPlane, 0.0f, 0.0f);
    input->SetFilterMode(0);
    input->ApplySettings();
    RenderTexture* output =
        pool->GetTemporary(0, 0, kDepthFormatNone, kRTFormatARGB32, 0, kRTReadWriteDefault, 1);
    if (output == nullptr || (!output->IsCreated() && !output->Create())) {
        pool->Release(output);
        return input;
    }
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(output);
    // In wireframe the quad would be drawn as lines and leave the target unfilled, so the mode is
    // turned off for the draw and put back afterwards.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);

    // Without a render manager the window counts as empty, and the window scale then falls back to
    // 1.
    const Rectf window =
        GetRenderManagerPtr() != nullptr ? GetRenderManager().GetWindowRect() : Rectf(0, 0, 0, 0);
    const float k =
        ShadowBlurKernelScale(softness, material == rotated, window.width, window.height);
    const float texelW = 1.0f / float(input->GetDataWidth());
    const float texelH = 1.0f / float(input->GetDataHeight());
    // Dividing by the texture size turns texels into texture coordinates: with k = 4 and a width
    // of 1024, the first x offset is -0.957 * 4 / 1024, about -0.0037.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "_BlurOffsets" + std::to_string(i);
        material->SetColor(NameID(name.c_str()), ColorRGBAf(kKernel[i][0] * k * texelW,
                                                            kKernel[i][1] * k * texelH, 0, 0));
    }
    {
        DeviceMatrixScope saved;
        const float clear[4] = {1, 0, 1, 0};
        device.Clear(1, clear, 1.0f, 0);
        LoadFullScreenOrthoMatrix(-1.0f, 100.0f, true, device);
        material->SetTexture(NameID("_MainTex"), input);
        if (material->SetPassWithShader(0, material->GetShader(), 0) != nullptr) {
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            device.ImmediateBegin(kPrimitiveQuads);
            for (const auto& c : corners) {
                device.ImmediateTexCoordAll(c[0], c[1], 0.0f);
                device.ImmediateVertex(c[0], c[1], 0.0f);
            }
            device.ImmediateEnd();
        }
    }
    // Released only after the draw, which still samples it.
    pool->Release(input);
    device.SetWireframe(wireframe);
    return output;
}

float ShadowBlurWindowScale(float windowWidth, float windowHeight) {
    // The area ratio, not the side ratio: 800x600 gives 1.25 * 1.25 = 1.5625, and 1280x720 gives
    // 3, which is capped to 2.
    const float a = (windowWidth / 640.0f) * (windowHeight / 480.0f);
    return a < 1.0f ? 1.0f : std::min(2.0f, a);
}

float ShadowBlurKernelScale(float softness, bool rotated, float windowWidth, float windowHeight) {
    // A softness of 4 in an 800x600 window gives 6.25 for the plain blur and 5 for the rotated
    // one.
    return (rotated ? softness * 0.8f : softness) *
           ShadowBlurWindowScale(windowWidth, windowHeight);
}

void ResetShadowBlurMaterials() {
    // Only the IDs are dropped; the materials themselves are not destroyed here.
    g_Plain = 0;
    g_Rotated = 0;
}
