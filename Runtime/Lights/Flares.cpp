/*
 * Keeps flare entries in slots addressed by handle, with a brightness array per camera that runs
 * parallel to those slots, then fades and draws the flares of one camera. RenderCameraFlares finds
 * the camera's layer and calls RenderFlares, which fades first and then passes each lit entry
 * through DrawFlare to BuildFlareQuads. A camera must have been registered with AddCamera, as
 * FlareLayer does, before anything fades or draws for it. The manager and the flare material are
 * created on demand and held in globals until DestroyFlareManager.
 */
#include "Lights/Flares.h"
#include "Lights/LightsBuiltins.h"
#include "Lights/LightsInternal.h"

#include "Camera/Camera.h"
#include "Camera/ShaderServices.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Math/MatrixKernels.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "GfxDevice/VertexBuffer.h"
#include "Lights/RenderSettings.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Textures/Texture.h"
#include "Time/TimeManager.h"

#include <algorithm>
#include <cmath>

ONDRA_DEFINE_SERVICE_SLOT(FlareAssetSourceSlot, FlareAssetSource, NullFlareAssetSource)
ONDRA_DEFINE_SERVICE_SLOT(FlareRaycastSlot, FlareRaycast, NullFlareRaycast)

namespace {

FlareManager* g_FlareManager = nullptr;
// Instance ID of the flare material, 0 for none. An ID is kept rather than a pointer so that a
// material destroyed elsewhere simply fails to resolve and is created again.
int g_FlareMaterial = 0;

// Has to match the fields of FlareVertex, because BuildFlareQuads writes the buffer chunk through
// that struct.
constexpr std::uint32_t kFlareChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

Ondra::Material* FlareMaterial() {
    if (g_FlareMaterial != 0)
        if (auto* m = dynamic_cast<Ondra::Material*>(ResolveInstanceID(g_FlareMaterial)))
            return m;
    Shader* shader = FindLightsShader("Hidden/Internal-Flare");
    if (shader == nullptr)
        return nullptr;
    Ondra::Material* material = Ondra::Material::CreateMaterial(*shader, 13);
    g_FlareMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

int FlareTextureName() {
    // Interned on every call: the registry forgets its names when the engine shuts down and
    // hands out new IDs afterwards, so an ID kept in a static would go stale.
    FastPropertyName name;
    name.Init("_FlareTexture");
    return name.index;
}

// Packs r into the lowest byte and a into the highest. Fractions are cut, not rounded: 0.5 gives
// 127.5 and is stored as 127.
std::uint32_t ToColor32(float r, float g, float b, float a) {
    const float c[4] = {r, g, b, a};
    std::uint32_t out = 0;
    // NaN passes std::clamp and has no integer: a component that is NaN is written as 0.
    for (int i = 0; i < 4; ++i)
        out |= std::uint32_t(std::isnan(c[i]) ? 0.0f : std::clamp(c[i], 0.0f, 1.0f) * 255.0f)
               << (8 * i);
    return out;
}

Vector3f CameraPosition(Camera& camera) {
    return camera.GetPosition();
}

} // namespace

// --- manager ---

int FlareManager::AddFlare() {
    // Freed slots are reused before the vector grows. Entries are never moved to another index, so
    // a handle stays a plain index.
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        if (!m_Entries[i].used) {
            m_Entries[i].used = true;
            // The slot still holds the deleted flare's brightness for each camera; without the
            // reset the new flare would start partly lit. The entry's other fields keep their old
            // values until UpdateFlare.
            for (auto& [camera, brightness] : m_Brightness)
                brightness[i] = 0.0f;
            return int(i);
        }
    }
    m_Entries.push_back(FlareEntry{});
    // Each camera's array must stay as long as m_Entries, since fading and drawing index it by
    // entry number without a check.
    for (auto& [camera, brightness] : m_Brightness)
        brightness.push_back(0.0f);
    return int(m_Entries.size()) - 1;
}

void FlareManager::UpdateFlare(int handle, std::int32_t flare, const Vector3f& position,
                               bool infinite, float brightness, const ColorRGBAf& color,
                               float fadeSpeed, std::uint32_t layerMask, std::uint32_t ignoreMask) {
    if (handle < 0 || std::size_t(handle) >= m_Entries.size())
        return;
    FlareEntry& e = m_Entries[std::size_t(handle)];
    e.flare = flare;
    e.position = position;
    e.infinite = infinite;
    e.brightness = brightness;
    e.color = color;
    e.fadeSpeed = fadeSpeed;
    e.layerMask = layerMask;
    e.ignoreMask = ignoreMask;
}

void FlareManager::DeleteFlare(int handle) {
    // The slot is only marked free; erasing it would shift the handles of the flares behind it.
    if (handle >= 0 && std::size_t(handle) < m_Entries.size())
        m_Entries[std::size_t(handle)].used = false;
}

// Registering a camera again restarts all its flares from dark.
void FlareManager::AddCamera(Camera& camera) {
    std::vector<float>& brightness = m_Brightness[&camera];
    brightness.assign(m_Entries.size(), 0.0f);
}

// The key is the camera's address, so a camera has to be removed before it is destroyed; another
// one at that address would inherit its array.
void FlareManager::RemoveCamera(Camera& camera) {
    m_Brightness.erase(&camera);
}

const std::vector<float>* FlareManager::GetBrightness(const Camera& camera) const {
    auto it = m_Brightness.find(&camera);
    return it != m_Brightness.end() ? &it->second : nullptr;
}

std::vector<float>* FlareManager::GetBrightness(const Camera& camera) {
    auto it = m_Brightness.find(&camera);
    return it != m_Brightness.end() ? &it->second : nullptr;
}

// Moves each brightness one step towards 1 or 0, falling at half the rising speed. With fadeSpeed
// 3 and deltaTime 0.1 the steps are 0.3 and 0.15: a flare is full after four calls and dark again
// after seven.
void FlareManager::FadeFlares(Camera& camera, float deltaTime) {
    std::vector<float>* brightness = GetBrightness(camera);
    if (brightness == nullptr || m_Entries.empty())
        return;
    const Vector3f cameraPosition = CameraPosition(camera);
    FlareRaycast& raycast = FlareRaycastSlot().Get();
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        const FlareEntry& e = m_Entries[i];
        // Needs at least one layer that is not ignored. A fresh entry has all bits set in both
        // masks, which leaves 0, so it is passed over until UpdateFlare supplies real masks.
        if (!e.used || (e.layerMask & ~e.ignoreMask) == 0)
            continue;
        const float up = e.fadeSpeed * deltaTime;
        const float down = up * 0.5f;
        float target = 0.0f;
        bool inView;
        if (!e.infinite) {
            const Vector3f v = camera.WorldToViewportPoint(e.position);
            inView = v.z < camera.GetFar() && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
        } else {
            const Vector3f v = camera.WorldToViewportPoint(cameraPosition + e.position);
            inView = v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
        }
        if (inView) {
            Vector3f direction;
            float distance;
            if (!e.infinite) {
                const Vector3f d = e.position - cameraPosition;
                distance = Magnitude(d);
                // A flare exactly at the camera has no direction; a fixed axis avoids dividing by
                // zero.
                direction = distance > 0.0f ? d / distance : Vector3f(0, 0, 1);
            } else {
                // An infinite flare stores a direction instead of a point. It is negated here as
                // it is in RenderFlares, and the ray gets a fixed length because there is no real
                // distance.
                direction = e.position * -1.0f;
                distance = 10000.0f;
            }
            // The ray tests just the layers outside ignoreMask. Out of view no ray is cast and the
            // target stays 0.
            target =
                raycast.Raycast(cameraPosition, direction, distance, ~e.ignoreMask) ? 0.0f : 1.0f;
        }
        float& b = (*brightness)[i];
        if (target > b)
            b = std::min(b + up, 1.0f);
        else if (target < b)
            b = std::max(b - down, 0.0f);
    }
}

// hx and hy pull the edges inwards by half a texel so that filtering does not pick up the
// neighbouring image. v grows upwards, so image 0 is at the top.
void GetFlareImageRect(int layout, int k, float hx, float hy, float out[4]) {
    float u0, u1, v0, v1;
    // One wide image fills the top half and a grid of two columns and two rows the bottom half: k
    // = 4 gives column 1, row 1, that is u 0.5 to 1 and v 0 to 0.25 before the inset.
    if (layout == 0) {
        if (k == 0) {
            u0 = hx, u1 = 1.0f - hx, v0 = 0.5f + hy, v1 = 1.0f - hy;
        } else {
            const int c = (k - 1) % 2, r = (k - 1) / 2;
            u0 = 0.5f * float(c) + hx, u1 = 0.5f * float(c + 1) - hx;
            v0 = 0.5f - 0.25f * float(r + 1) + hy, v1 = 0.5f - 0.25f * float(r) - hy;
        }
    } else if (layout == 1) {
        // One image on the top half, two stacked at the lower left, and from k = 3 small ones in
        // two columns at the lower right: k = 3 covers u 0.5 to 0.75 and v 0.375 to 0.5 before the
        // inset.
        if (k == 0) {
            u0 = 0.0f, u1 = 1.0f - hx, v0 = 0.5f + hy, v1 = 1.0f;
        } else if (k == 1) {
            u0 = 0.0f, u1 = 0.5f - hx, v0 = 0.25f + hy, v1 = 0.5f;
        } else if (k == 2) {
            u0 = 0.0f, u1 = 0.5f - hx, v0 = hy, v1 = 0.25f;
        } else {
            const int c = (k - 3) % 2, r = (k - 3) / 2;
            u0 = 0.5f + 0.25f * float(c) + hx, u1 = 0.5f + 0.25f * float(c + 1) - hx;
            v0 = 0.5f - 0.125f * float(r + 1) + hy, v1 = 0.5f - 0.125f * float(r) - hy;
        }
    } else {
        // Other layouts are an even grid of layout - 1 cells per side, numbered row by row from
        // the top left. Layout 5 has 4 x 4 cells, and k = 5 lands in row 1, column 1: u 0.25 to
        // 0.5, v 0.5 to 0.75.
        const int n = layout - 1;
        const int q = k / n, r = k % n;
        const float N = float(n);
        u0 = float(r) / N + hx, u1 = float(r + 1) / N - hx;
        v0 = 1.0f - float(q + 1) / N + hy, v1 = 1.0f - float(q) / N - hy;
    }
    out[0] = u0;
    out[1] = u1;
    out[2] = v0;
    out[3] = v1;
}

// The caller must provide room for four vertices per element of the asset.
int BuildFlareQuads(Flare& asset, const Vector3f& p, float b, const FlareEntry& entry,
                    float fogFactor, FlareVertex* out) {
    // -1 marks the inset as not computed yet; the result is cached in the asset. A 256 pixel wide
    // texture gives 0.5 / 256, and one that does not resolve gives 0, meaning no inset.
    if (asset.halfTexelX == -1.0f) {
        // The device size: a texture padded on upload samples over its padded size.
        Texture* texture = LightsInternal::ResolveTexture(asset.texture);
        asset.halfTexelX = texture != nullptr && texture->GetGLWidth() > 0
                               ? 0.5f / float(texture->GetGLWidth())
                               : 0.0f;
        asset.halfTexelY = texture != nullptr && texture->GetGLHeight() > 0
                               ? 0.5f / float(texture->GetGLHeight())
                               : 0.0f;
    }
    if (asset.useFog)
        b *= 1.0f - fogFactor;
    // Direction from the screen centre to the light, used by rotating elements. Near the centre it
    // is undefined, so the x axis stands in.
    float dx = 1.0f, dy = 0.0f;
    const float len2 = p.x * p.x + p.y * p.y;
    if (len2 > 1e-5f) {
        const float len = std::sqrt(len2);
        dx = p.x / len;
        dy = p.y / len;
    }
    int written = 0;
    for (const FlareElement& element : asset.elements) {
        float rect[4];
        GetFlareImageRect(asset.textureLayout, element.imageIndex, asset.halfTexelX,
                          asset.halfTexelY, rect);
        const float u0 = rect[0], u1 = rect[1], v0 = rect[2], v1 = rect[3];
        const float f = element.zoom ? b * 0.01f : 0.01f;
        // Scaling by depth cancels the perspective division, so an element keeps its size on
        // screen at any distance.
        const float s = element.size * p.z * f;
        // A rotated quad points one diagonal along the direction to the light. The half diagonal
        // of a square is about 1.4 times its half side, so both kinds come out the same size.
        const float ex = element.rotate ? 1.4f * s * dx : s;
        const float ey = element.rotate ? 1.4f * s * dy : s;
        const float t = element.position;
        // Position 0 lies on the light, 1 on the screen centre and 2 on the mirrored point beyond
        // it.
        const float cx = (1.0f - t) * p.x, cy = (1.0f - t) * p.y;
        ColorRGBAf c = element.color;
        // With the light's colour, brightness dims the element only if fade is set; without it,
        // brightness is always applied.
        if (element.useLightColor) {
            c = ColorRGBAf(c.r * entry.color.r, c.g * entry.color.g, c.b * entry.color.b,
                           c.a * entry.color.a);
            if (element.fade)
                c = ColorRGBAf(c.r * b, c.g * b, c.b * b, c.a * b);
        } else {
            c = ColorRGBAf(c.r * b, c.g * b, c.b * b, c.a * b);
        }
        const std::uint32_t color = ToColor32(c.r, c.g, c.b, c.a);
        FlareVertex* q = out + written;
        // In front of the camera p.z is negative, and so is s. With size 10 and p.z -5, s is -0.5
        // and this unrotated corner lies at cx + 0.5, cy + 0.5, which is why it takes u1 and v1.
        q[0] = {cx - ex, cy - ey, p.z, color, u1, v1};
        q[1] = {cx + ey, cy - ex, p.z, color, u0, v1};
        q[2] = {cx + ex, cy + ey, p.z, color, u0, v0};
        q[3] = {cx - ey, cy + ex, p.z, color, u1, v0};
        written += 4;
    }
    return written;
}

void DrawFlare(Flare& asset, const Vector3f& p, float b, const FlareEntry& entry,
               const ChannelAssigns& channels) {
    const RenderSettings* settings = GetRenderSettings();
    const float fog = settings != nullptr ? settings->CalcFogFactor(p.z) : 0.0f;
    const std::uint32_t count = std::uint32_t(asset.elements.size());
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Without elements or without buffer space the flare is silently left out.
    if (count == 0 ||
        !vbo.GetChunk(kFlareChannels, 4 * count, 0, kDrawIndexedQuads, &vertices, &indices))
        return;
    const int written =
        BuildFlareQuads(asset, p, b, entry, fog, static_cast<FlareVertex*>(vertices));
    vbo.ReleaseChunk(std::uint32_t(written), 0);
    vbo.DrawChunk(channels);
}

void FlareManager::RenderFlares(Camera& camera) {
    Ondra::Material* material = FlareMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    // Outside play mode a step of 1 is used, so with the default fadeSpeed of 3 a flare switches
    // fully on or off in a single call.
    const float dt = GetPlayStateFlag() && time != nullptr ? time->GetDeltaTime() : 1.0f;
    FadeFlares(camera, dt);
    const std::vector<float>* brightness = GetBrightness(camera);
    if (brightness == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Copied by value, because the device's matrices are changed before they are restored at the
    // end.
    float view[16], world[16];
    CopyMatrix4x4(device.GetViewMatrix(), view);
    CopyMatrix4x4(device.GetWorldMatrix(), world);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The quads are already built in camera space, so the view transform must not be applied
    // again.
    device.SetViewMatrix(identity.m_Data);
    const Matrix4x4f v = camera.GetWorldToCameraMatrix();
    const float n = camera.GetNear();
    FlareAssetSource& assets = FlareAssetSourceSlot().Get();
    std::int32_t previousTexture = 0;
    const ChannelAssigns* channels = nullptr;
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        const FlareEntry& e = m_Entries[i];
        const float b = (*brightness)[i];
        if (!e.used || b <= 0.0f)
            continue;
        Flare* asset = assets.ResolveFlare(e.flare);
        if (asset == nullptr)
            continue;
        Texture* texture = LightsInternal::ResolveTexture(asset->texture);
        if (texture == nullptr)
            continue;
        Vector3f p;
        // A point is transformed with translation, a direction without. The direction is scaled by
        // twice the near distance, which for a unit vector straight ahead puts the flare just
        // beyond the near plane.
        if (!e.infinite)
            p = v.MultiplyPoint3(e.position);
        else
            p = v.MultiplyVector3(e.position * (2.0f * n)) * -1.0f;
        // Neighbouring flares with the same texture share one pass setup. While no pass could be
        // set, each flare tries again.
        if (asset->texture != previousTexture || channels == nullptr) {
            PropertySheet::Global().SetTexture(FlareTextureName(), texture);
            channels = material->SetPassWithShader(0, shader, 0);
            previousTexture = asset->texture;
        }
        if (channels != nullptr)
            DrawFlare(*asset, p, b * e.brightness, e, *channels);
    }
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}

FlareManager& GetFlareManager() {
    if (g_FlareManager == nullptr)
        g_FlareManager = new FlareManager();
    if (g_FlareMaterial == 0)
        FlareMaterial(); // tried again on every call while the shader is missing
    return *g_FlareManager;
}

// Just the material's ID is forgotten here, the material itself is not destroyed. Manager
// references and flare handles are invalid afterwards; the next GetFlareManager starts empty.
void DestroyFlareManager() {
    delete g_FlareManager;
    g_FlareManager = nullptr;
    g_FlareMaterial = 0;
}

// --- flare layer ---

FlareLayer::FlareLayer(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {
    SetEnabledFlagInternal(true);
}

namespace {
Camera* LayerCamera(FlareLayer& layer) {
    GameObject* go = layer.GetGameObjectPtr();
    return go != nullptr ? dynamic_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID))
                         : nullptr;
}
} // namespace

void FlareLayer::AddToManager() {
    if (Camera* camera = LayerCamera(*this))
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager() {
    if (Camera* camera = LayerCamera(*this))
        GetFlareManager().RemoveCamera(*camera);
}

void FlareLayer::RegisterClass() {
    // The base class has to be registered before a class that names it as its parent.
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, Behaviour::kClassID, "FlareLayer", sizeof(FlareLayer),
                    &ProduceObject<FlareLayer>, false);
}

void RegisterFlareClasses() {
    RegisterClassCallbacks(FlareLayer::kClassID, &FlareLayer::RegisterClass, nullptr, nullptr,
                           nullptr);
}

// Does nothing for a camera without a game object, without a layer or with a disabled layer;
// brightnesses do not advance then either.
void RenderCameraFlares(Camera& camera) {
    GameObject* go = camera.GetGameObjectPtr();
    auto* layer =
        go != nullptr
            ? dynamic_cast<FlareLayer*>(go->QueryComponentExactClass(FlareLayer::kClassID))
            : nullptr;
    if (layer == nullptr || !layer->GetEnabled())
        return;
    GetFlareManager().RenderFlares(camera);
}
