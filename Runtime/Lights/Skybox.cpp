/*
 * Resolves the material, loads a world matrix and a special projection, then draws the shared face
 * table by one of two routes. Exactly six passes go through the dynamic vertex buffer, any other
 * count through immediate mode. The view matrix is not set here, so the caller must have it in
 * place.
 */
#include "Lights/Skybox.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtils.h"
#include "Core/BaseObject/Object.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/VertexBuffer.h"
#include "Lights/RenderSettings.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

#include <cstdint>

namespace {

// Copied unchanged into the vertex chunk, so the field order must match kSkyChannels: position,
// then texture coordinate.
struct SkyVertex {
    float x, y, z, u, v;
};

// Faces run +z, -z, +x, -x, +y, -y. The row index is also the pass number when there are six
// passes, so reordering rows would put textures on the wrong sides.
const SkyVertex kFaces[6][4] = {
    {{-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}},
    {{1, 1, -1, 0, 1}, {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}},
    {{1, 1, 1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}, {1, -1, 1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0}},
    {{-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0}},
};

constexpr std::uint32_t kSkyChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);

} // namespace

int GetCameraSkyboxMaterial(Camera&) {
    RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetSkyboxMaterial() : 0;
}

void RenderSkybox(int materialID, Camera& camera) {
    // An ID that resolves to another kind of object becomes null in the cast and draws nothing.
    auto* material =
        materialID != 0 ? dynamic_cast<Ondra::Material*>(ResolveInstanceID(materialID)) : nullptr;
    if (material == nullptr)
        return;
    Shader* shader = material->GetShader();
    Glazework::RuntimeShader* form = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (form == nullptr || form->GetSubShaderCount() == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    DeviceMatrixScope saved;

    const float c = camera.GetNear() * 0.01f;
    const float s = camera.GetFar() * 10.0f;
    Matrix4x4f projection;
    if (camera.GetOrthographic())
        projection.SetIdentity();
    else
        projection = camera.GetProjectionWithNear(c);
    // For a perspective camera, depth at view distance d is 0.999999 - 1.999999 * c / d, which
    // stays below 1 however far the cube is. Near 0.3 and far 1000 give c = 0.003 and s = 10000,
    // so a face centre straight ahead lands at about 0.9999984.
    projection.Get(2, 2) = -0.999999f;
    projection.Get(3, 2) = -1.0f;
    projection.Get(2, 3) = c * -1.999999f;
    Matrix4x4f world;
    world.SetScale(Vector3f(s, s, s));
    const Vector3f p = camera.GetPosition();
    world.Get(0, 3) = p.x;
    world.Get(1, 3) = p.y;
    world.Get(2, 3) = p.z;
    device.SetWorldMatrix(world.m_Data);
    device.SetProjectionMatrix(projection.m_Data);

    const int sub = form->GetActiveSubShaderIndex();
    const int passes = form->GetActiveSubShader().GetPassCount();
    if (passes == 6) {
        DynamicVBO& vbo = device.GetDynamicVBO();
        for (int face = 0; face < 6; ++face) {
            void* vertices = nullptr;
            void* indices = nullptr;
            // A face that gets no chunk is skipped; the remaining faces are still tried.
            if (!vbo.GetChunk(kSkyChannels, 4, 0, kDrawIndexedQuads, &vertices, &indices))
                continue;
            auto* out = static_cast<SkyVertex*>(vertices);
            for (int k = 0; k < 4; ++k)
                out[k] = kFaces[face][k];
            vbo.ReleaseChunk(4, 0);
            const ChannelAssigns* channels = material->SetPassWithShader(face, shader, sub);
            if (channels != nullptr)
                vbo.DrawChunk(*channels);
        }
    } else {
        for (int pass = 0; pass < passes; ++pass) {
            if (material->SetPassWithShader(pass, shader, sub) == nullptr)
                continue;
            device.ImmediateBegin(kPrimitiveQuads);
            for (const auto& face : kFaces)
                for (const SkyVertex& v : face) {
                    device.ImmediateTexCoordAll(v.x, v.y, v.z);
                    device.ImmediateVertex(v.x, v.y, v.z);
                }
            device.ImmediateEnd();
        }
    }
}
