/*
 * Draws tree prototypes with their billboard materials into side-by-side strips of one texture,
 * using a hidden orthographic camera turned like the viewer. The constructor lays out the strips
 * and creates the camera and two textures, one plain and one with mip maps; all three are held by
 * instance ID and looked up again at each use. UpdateImposters compares the viewer's pitch and yaw
 * with those of the last render and chooses the texture, then RenderPrototype fills one strip per
 * call. The stored pitch also feeds GetBillboardAngleFactors, so an update has to come before it.
 */
#include "Terrain/ImposterRenderTexture.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Camera/RendererSetup.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectTypes.h"
#include "Core/Math/Rotation.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Lights/RenderSettings.h"
#include "Meshes/Mesh.h"
#include "RenderTextures/RenderTexture.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Terrain/TerrainData.h"

#include <algorithm>
#include <cmath>

using Ondra::Material;

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kTurnThreshold = 0.0017453292f; // 0.1 degree

// Brings an angle into the range from -pi to pi, so that a difference across the 0 / 2 pi seam
// stays small: pitches of 0.001 and 6.2822 differ by 6.2812, which wraps to about -0.002.
float WrapAngle(float a) {
    float r = a - std::floor(a / kTwoPi) * kTwoPi;
    if (r > 3.1415927f)
        r -= kTwoPi;
    return r;
}

RenderTexture* ResolveTarget(int32_t id) {
    Object* object = ResolveInstanceID(id);
    return object != nullptr && object->IsDerivedFrom(ClassID_RenderTexture)
               ? static_cast<RenderTexture*>(object)
               : nullptr;
}

// Returns the new texture's instance ID, or 0 when it cannot be created. AwakeFromLoad comes last,
// after the size, formats and mip map setting are in place.
int32_t CreateImposterTexture(int width, int height, bool mipMaps) {
    auto* texture = CreateObjectOfClass<RenderTexture>(ClassID_RenderTexture);
    if (texture == nullptr)
        return 0;
    texture->Reset();
    texture->SetHideFlags(kHideAndDontSave);
    texture->SetName("Tree Imposter Texture");
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(0);
    texture->SetDepthFormat(1);
    texture->SetMipMap(mipMaps);
    texture->SetMipMapBias(-1.0f);
    texture->SetSRGBReadWrite(false);
    texture->AwakeFromLoad(AwakeFromLoadMode(4));
    return texture->GetInstanceID();
}

} // namespace

ImposterRenderTexture::ImposterRenderTexture(TreeDatabase& trees) : m_Trees(trees) {
    m_ViewMatrix.SetIdentity();
    if (!gGraphicsCaps.hasRenderToTexture)
        return;
    m_Supported = true;
    const std::vector<TreeRuntimePrototype>& prototypes = m_Trees.GetRuntimePrototypes();
    std::vector<float> widths(prototypes.size());
    float sum = 0.0f;
    for (size_t i = 0; i < prototypes.size(); ++i) {
        // A strip is at most 256 pixels wide here, as wide as the texture is high. The extra pixel
        // per prototype goes into the sum only, so the shares below add up to slightly less than
        // 1.
        widths[i] = float(kTextureHeight) * std::min(prototypes[i].aspectRatio, 1.0f);
        sum += widths[i] + 1.0f;
    }
    // The nearer power of two (ties upward), capped.
    const int e = int(sum + 0.5f);
    // f becomes the smallest power of two not below e, then f / 2 wins if it is strictly nearer.
    // For e = 700, f is 1024, and 512 is 188 away against 324, so 512 is taken; e = 768 ties at
    // 256 and gives 1024.
    int f = 1;
    while (f < e)
        f *= 2;
    int width = (e - f / 2 < f - e) ? f / 2 : f;
    m_Width = std::min(width, kMaxWidth);
    m_Areas.resize(prototypes.size());
    float s = 0.0f;
    // Strips are shares of the whole width, so they still fit when kMaxWidth caps the texture.
    // Widths of 256 and 128 give a sum of 386 and a 512-pixel texture; the second strip begins at
    // 256 / 386 + 1 / 512, about 0.665.
    for (size_t i = 0; i < prototypes.size(); ++i) {
        // One pixel of border on each side.
        m_Areas[i] = {s + 1.0f / float(m_Width), 0.0f, widths[i] / sum - 2.0f / float(m_Width),
                      1.0f};
        s += widths[i] / sum;
    }
    m_Plain = CreateImposterTexture(m_Width, kTextureHeight, false);
    m_MipMapped = CreateImposterTexture(m_Width, kTextureHeight, true);
    GameObject* go = CreateGameObjectWithFlags("Imposter Camera", true, kHideAndDontSave,
                                               "Transform", "Camera", nullptr);
    if (go == nullptr)
        return;
    m_CameraObject = go->GetInstanceID();
    Camera* camera = GetCamera();
    if (camera == nullptr)
        return;
    PointCameraAtTarget();
    camera->SetClearFlags(2);
    camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.2f, 0.2f, 0.0f));
    camera->SetOrthographic(true);
    camera->SetCullingMask(0);
    camera->SetEnabled(false);
}

ImposterRenderTexture::~ImposterRenderTexture() {
    // The camera goes before the textures it targets; objects that no longer resolve are skipped.
    if (Object* go = ResolveInstanceID(m_CameraObject))
        DestroyObjectHighLevel(go);
    for (int32_t id : {m_Plain, m_MipMapped})
        if (RenderTexture* texture = ResolveTarget(id))
            DestroySingleObject(texture);
}

Camera* ImposterRenderTexture::GetCamera() const {
    Object* object = ResolveInstanceID(m_CameraObject);
    if (object == nullptr || object->GetClassID() != ClassID_GameObject)
        return nullptr;
    return static_cast<Camera*>(
        static_cast<GameObject*>(object)->QueryComponentOfClass(Camera::kClassID));
}

RenderTexture* ImposterRenderTexture::GetTarget() const {
    return ResolveTarget(m_UseMipMapped ? m_MipMapped : m_Plain);
}

void ImposterRenderTexture::PointCameraAtTarget() {
    if (Camera* camera = GetCamera())
        camera->SetTargetTexture(m_UseMipMapped ? m_MipMapped : m_Plain);
}

bool ImposterRenderTexture::UpdateImposters(Camera& viewer) {
    Camera* camera = GetCamera();
    if (!m_Supported || camera == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    bool switched = false;
    // m_StillFrames counts the updates skipped without a turn. At 16 the plain texture gives way
    // to the mip-mapped one, and `switched` forces a render below although the camera has not
    // moved, because the new target does not hold the current view yet.
    if (m_StillFrames >= kStillFramesForMipMaps && !m_UseMipMapped) {
        m_UseMipMapped = true;
        PointCameraAtTarget();
        switched = true;
    }
    Vector3f euler(0.0f, 0.0f, 0.0f);
    GameObject* viewerObject = viewer.GetGameObjectPtr();
    auto* viewerTransform = viewerObject != nullptr
                                ? static_cast<Transform*>(viewerObject->GetTransformComponent())
                                : nullptr;
    if (viewerTransform != nullptr)
        QuaternionToEuler(viewerTransform->GetRotation(), euler);
    const float pitch = euler.x;
    const float yaw = euler.y;
    RenderTexture* target = GetTarget();
    const bool onDevice = target != nullptr && target->IsCreated();
    if (onDevice) {
        // The comparison is with the last rendered orientation, not the last update, so a slow
        // turn adds up: at 0.04 degrees per update the third one, 0.12 away, renders. The infinite
        // starting values count as a turn. A target that is not on the device skips this test and
        // is rendered regardless.
        if (!switched && std::isfinite(m_LastPitch) && std::isfinite(m_LastYaw) &&
            std::fabs(WrapAngle(pitch - m_LastPitch)) < kTurnThreshold &&
            std::fabs(WrapAngle(yaw - m_LastYaw)) < kTurnThreshold) {
            ++m_StillFrames;
            return false;
        }
        m_StillFrames = 0;
        // A turn while the mip-mapped texture is in use goes back to the plain one until the
        // camera has been still long enough again. Testing `switched` keeps a change to mip maps
        // made earlier in this call from being undone.
        if (m_UseMipMapped && !switched) {
            m_UseMipMapped = false;
            PointCameraAtTarget();
            switched = true;
        }
    }
    m_LastPitch = pitch;
    m_LastYaw = yaw;
    auto* transform = static_cast<Transform*>(camera->GetGameObjectPtr()->GetTransformComponent());
    // The viewer's roll is dropped, and the angles go from radians to degrees.
    transform->SetLocalEulerAngles(Vector3f(pitch * 57.295776f, yaw * 57.295776f, 0.0f));
    // Read after the rotation is set and before RenderPrototype moves the camera from tree to
    // tree.
    m_ViewMatrix = camera->GetWorldToCameraMatrix();

    RenderManager& renders = GetRenderManager();
    Camera* previous = renders.GetCurrentCamera();
    RenderTexture* previousTarget = RenderTexture::GetActive();
    // An earlier RenderPrototype leaves the viewport on its strip and the clear flags at 4, so
    // both are set back before the single clear, which has to cover the whole texture.
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    camera->SetClearFlags(2);
    renders.SetCurrentCamera(camera);
    camera->StandaloneSetupRender();
    camera->ClearRenderTarget(false);
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetupAmbient();
    for (size_t i = 0; i < m_Areas.size(); ++i)
        RenderPrototype(*camera, m_Areas[i], i);
    renders.SetCurrentCamera(previous);
    if (previous != nullptr)
        previous->StandaloneSetupRender();
    // The images' target is not left bound for whatever draws next.
    RenderTexture::SetActive(previousTarget);
    return switched;
}

void ImposterRenderTexture::RenderPrototype(Camera& camera, const ImposterArea& area,
                                            size_t index) {
    const std::vector<TreeRuntimePrototype>& prototypes = m_Trees.GetRuntimePrototypes();
    // Strips are fixed at construction while the prototype list is read afresh, so an index may
    // lie past its end.
    if (index >= prototypes.size())
        return;
    const TreeRuntimePrototype& p = prototypes[index];
    Object* meshObject = ResolveInstanceID(p.mesh);
    if (p.billboardMaterials.empty() || meshObject == nullptr ||
        meshObject->GetClassID() != ClassID_Mesh)
        return;
    Mesh& mesh = *static_cast<Mesh*>(meshObject);
    auto* transform = static_cast<Transform*>(camera.GetGameObjectPtr()->GetTransformComponent());
    // Aims at the middle of the tree's height, then backs off against the view direction by twice
    // the height plus width: top 10, height 10 and width 6 give y = 5 and a distance of 32.
    Vector3f position(0.0f, p.top - p.height * 0.5f, 0.0f);
    transform->SetPosition(position);
    const Vector3f forward = transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    position = position + forward * (-2.0f * (p.height + p.width));
    transform->SetPosition(position);
    camera.SetClearFlags(4);
    camera.SetNormalizedViewportRect(Rectf(area.x, area.y, area.width, area.height));
    camera.SetAspect(std::min(p.aspectRatio, 1.0f));
    // Half the larger dimension, so that both fit: height 8 and width 12 give 6, and with the
    // aspect capped at 1 the view covers 12 by 12.
    camera.SetOrthographicSize(std::max(p.height, p.width) * 0.5f);
    camera.StandaloneSetupRender();
    ++m_RenderCount;
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f identity;
    identity.SetIdentity();
    // Material k draws sub-mesh k; an entry that no longer resolves to a material leaves out only
    // its own sub-mesh.
    for (size_t k = 0; k < p.billboardMaterials.size(); ++k) {
        Object* object = ResolveInstanceID(p.billboardMaterials[k]);
        if (object == nullptr || !object->IsDerivedFrom(Material::kClassID))
            continue;
        auto* material = static_cast<Material*>(object);
        // A material past the mesh's sub-meshes has nothing to draw.
        const int subMesh = int(k);
        if (subMesh >= mesh.GetSubMeshCount())
            continue;
        const int passes = material->GetPassCount();
        for (int pass = 0; pass < passes; ++pass) {
            // A pass the quality level turns off (soft vegetation) is left out of the image too.
            if (!IsPassEnabled(pass, material->GetInstanceID()))
                continue;
            device.SetWorldMatrix(identity.m_Data);
            const ChannelAssigns* channels = material->SetPass(pass);
            if (channels == nullptr)
                continue;
            DrawMeshRaw(*channels, mesh, subMesh);
        }
    }
}

void ImposterRenderTexture::GetBillboardAngleFactors(float& a, float& b) const {
    float d = m_LastPitch * 180.0f / 3.1415927f;
    // A pitch past 90 degrees is read as a negative one: 350 becomes -10.
    if (d > 90.0f)
        d -= 360.0f;
    // 0 for a level view, growing to 1 at 90 degrees up or down.
    a = 1.0f - std::cos(d * 3.1415927f / 180.0f);
    const float ad = std::fabs(d);
    if (ad < 40.0f) {
        b = 0.1f;
        return;
    }
    // Smoothstep from 40 to 90 degrees with a floor of 0.1: 65 degrees gives t = 0.5 and b = 0.5,
    // while 45 gives 0.028, raised to 0.1.
    const float t = std::min(1.0f, (ad - 40.0f) / 50.0f);
    b = std::max(0.1f, 3.0f * t * t - 2.0f * t * t * t);
}
