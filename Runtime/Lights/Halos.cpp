/*
 * Keeps a list of halos and draws them as camera-facing discs in one triangle strip. Objects add,
 * update and delete entries by handle; on load the manager registers itself as a camera
 * renderable, and RenderHalos then turns the entries into view-space vertices for the current
 * camera. The material is shared by a file-level instance ID and created on first use.
 */
#include "Lights/Halos.h"

#include "Camera/Camera.h"
#include "Camera/CullingScene.h"
#include "Camera/ShaderServices.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Math/MatrixKernels.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/VertexBuffer.h"
#include "Lights/LightsBuiltins.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

#include <algorithm>
#include <cmath>

namespace {

// An instance ID and not a pointer, so a destroyed material simply fails to resolve and
// HaloMaterial creates another.
int g_HaloMaterial = 0;

// Has to agree with the layout of HaloVertex, because RenderHalos casts the raw vertex chunk to
// that type.
constexpr std::uint32_t kHaloChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

Ondra::Material* HaloMaterial() {
    if (g_HaloMaterial != 0)
        if (auto* m = dynamic_cast<Ondra::Material*>(ResolveInstanceID(g_HaloMaterial)))
            return m;
    Shader* shader = FindLightsShader("Hidden/Internal-Halo");
    if (shader == nullptr)
        return nullptr;
    Ondra::Material* material = Ondra::Material::CreateMaterial(*shader, 13);
    g_HaloMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Scales the four bytes, alpha included, by (fade + 1) / 256. Fade must lie in 0 to 255: 255
// leaves a byte unchanged, 0 clears it, and 127 turns 200 into 100.
std::uint32_t FadeColor(std::uint32_t color, int fade) {
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t byte = (color >> (8 * i)) & 0xFFu;
        out |= ((byte * std::uint32_t(fade + 1)) >> 8) << (8 * i);
    }
    return out;
}

} // namespace

HaloManager::~HaloManager() {
    // The render manager may already be gone at destruction, hence the pointer test.
    if (m_Registered && GetRenderManagerPtr() != nullptr)
        GetRenderManager().RemoveCameraRenderable(this);
}

void HaloManager::AwakeFromLoad(AwakeFromLoadMode mode) {
    LevelGameManager::AwakeFromLoad(mode);
    // The flag prevents a second registration when the object awakes again; without a render
    // manager it stays false and a later awake can retry.
    if (!m_Registered && GetRenderManagerPtr() != nullptr) {
        GetRenderManager().AddCameraRenderable(kHaloRenderOrder, this);
        m_Registered = true;
    }
}

int HaloManager::AddHalo() {
    HaloEntry entry;
    // Entries are only appended, so the last handle is the highest and adding one keeps live
    // handles unique. Don't use a handle after deleting it: with 1, 2 and 3, deleting 3 makes the
    // next halo 3 again.
    entry.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(entry);
    return entry.handle;
}

// An unknown handle is ignored.
void HaloManager::UpdateHalo(int handle, const Vector3f& position, std::uint32_t color, float size,
                             std::uint32_t layerMask) {
    for (HaloEntry& e : m_Halos)
        if (e.handle == handle) {
            e.position = position;
            e.color = color;
            e.size = size;
            e.layerMask = layerMask;
            return;
        }
}

void HaloManager::DeleteHalo(int handle) {
    for (auto it = m_Halos.begin(); it != m_Halos.end(); ++it)
        if (it->handle == handle) {
            // Erasing in place keeps handles ascending, which AddHalo relies on.
            m_Halos.erase(it);
            return;
        }
}

// Returns the number of halos written, not vertices. The buffer needs room for 21 vertices for
// each of the first kMaxHalos entries; later entries are not considered, even if earlier ones are
// culled.
int HaloManager::BuildHaloStrip(const Matrix4x4f& v, std::uint32_t cullingMask,
                                HaloVertex* out) const {
    const int n = std::min(int(m_Halos.size()), kMaxHalos);
    int written = 0;
    for (int i = 0; i < n; ++i) {
        const HaloEntry& e = m_Halos[std::size_t(i)];
        const float s = e.size;
        const Vector3f c = v.MultiplyPoint3(e.position);
        // View space looks down negative z, so this drops halos whose centre is less than one size
        // in front of the camera.
        if (c.z > -s || (e.layerMask & cullingMask) == 0)
            continue;
        std::uint32_t color = e.color;
        // Between one and two sizes away the halo fades in, avoiding a sudden pop. Size 2 at z =
        // -3 gives floor(382.5 - 255 + 0.5) = 128, about half brightness. Size 0 never reaches the
        // division.
        if (c.z > -2.0f * s) {
            const int fade = int(std::floor(-255.0f * c.z / s - 255.0f + 0.5f));
            color = FadeColor(color, fade);
        }
        // The centre is lifted towards the viewer, making the disc a shallow cone.
        const HaloVertex centre{c.x, c.y, c.z + 0.333f * s, color, 0.5f, 0.5f};
        const HaloVertex ring[8] = {
            {c.x - s, c.y, c.z, color, 0.0f, 0.5f}, {c.x - s, c.y - s, c.z, color, 0.0f, 0.0f},
            {c.x, c.y - s, c.z, color, 0.5f, 0.0f}, {c.x + s, c.y - s, c.z, color, 1.0f, 0.0f},
            {c.x + s, c.y, c.z, color, 1.0f, 0.5f}, {c.x + s, c.y + s, c.z, color, 1.0f, 1.0f},
            {c.x, c.y + s, c.z, color, 0.5f, 1.0f}, {c.x - s, c.y + s, c.z, color, 0.0f, 1.0f}};
        HaloVertex* p = out + std::size_t(written) * 21;
        p[0] = centre;
        // Alternating centre and rim yields eight visible triangles; the ninth step wraps to
        // ring[0] and closes the circle. The repeated centres at both ends form zero-area
        // triangles that join one halo to the next.
        for (int k = 0; k < 9; ++k) {
            p[1 + 2 * k] = centre;
            p[2 + 2 * k] = ring[k % 8];
        }
        p[19] = centre;
        p[20] = centre;
        ++written;
    }
    return written;
}

void HaloManager::RenderHalos(const CullResults& results) {
    if (m_Halos.empty() || results.replacementShaderID != 0)
        return;
    Ondra::Material* material = HaloMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr)
        return;
    Camera* camera =
        GetRenderManagerPtr() != nullptr ? GetRenderManager().GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const int n = std::min(int(m_Halos.size()), kMaxHalos);
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // The chunk is reserved for the worst case, since culling happens while it is filled;
    // ReleaseChunk then reports the vertices really used.
    if (!vbo.GetChunk(kHaloChannels, std::uint32_t(n * 21), 0, kDrawTriangleStrip, &vertices,
                      &indices))
        return;
    const int written = BuildHaloStrip(camera->GetWorldToCameraMatrix(), camera->GetCullingMask(),
                                       static_cast<HaloVertex*>(vertices));
    vbo.ReleaseChunk(std::uint32_t(written * 21), 0);
    float view[16], world[16];
    // Copies are taken so the matrices can be restored after the halo draw.
    CopyMatrix4x4(device.GetViewMatrix(), view);
    CopyMatrix4x4(device.GetWorldMatrix(), world);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The vertices are already in view space, so the view transform must not be applied twice.
    device.SetViewMatrix(identity.m_Data);
    const ChannelAssigns* channels = material->SetPassWithShader(0, shader, 0);
    if (channels != nullptr && written > 0)
        vbo.DrawChunk(*channels);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}

void HaloManager::RegisterClass() {
    // The base class has to be registered before a class that names it as parent.
    if (FindClassRecord(ClassID_LevelGameManager) == nullptr)
        LevelGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_LevelGameManager, "HaloManager", sizeof(HaloManager),
                    &ProduceObject<HaloManager>, false);
}

HaloManager* GetHaloManager() {
    return dynamic_cast<HaloManager*>(GetManagerFromContext(kHaloManager));
}

void RegisterHaloClasses() {
    RegisterClassCallbacks(HaloManager::kClassID, &HaloManager::RegisterClass, nullptr, nullptr,
                           nullptr);
}

void ResetHaloMaterial() {
    // Only the ID is forgotten, the material is not destroyed; the next HaloMaterial call creates
    // a new one.
    g_HaloMaterial = 0;
}
