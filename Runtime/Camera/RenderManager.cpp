/*
 * Walks the camera lists, culls and renders the cameras one by one, and turns one camera's cull
 * results into draw calls through the installed path loops. The manager holds cameras by instance
 * ID and looks them up at each use, so callers must expect null. Adding or removing a camera
 * during a walk only queues the change, which is applied once the inside-render flag is down.
 * RenderSceneForCamera fills the loop's two lists and then draws opaque objects, skybox, opaque
 * image filters and transparent objects, in that order.
 */
#include "Camera/RenderManager.h"

#include "Camera/Camera.h"
#include "Camera/CullingScene.h"
#include "Core/BaseObject/Object.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Player/PlayerSeams.h"
#include "Player/PlayerSettings.h"
#include "Scene/Renderer/Renderer.h"
#include "Shaders/Glazework/GrabPass.h"
#include "Utilities/EngineServices.h"

#include <algorithm>
#include <iterator>

ONDRA_DEFINE_SERVICE_SLOT(RenderPathLoopsSlot, RenderPathLoops, NullRenderPathLoops)
ONDRA_DEFINE_SERVICE_SLOT(CameraRenderServicesSlot, CameraRenderServices, NullCameraRenderServices)

int CameraRenderServices::GetDefaultRenderingPath() {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetMobileRenderingPath() : 1;
}

namespace {

constexpr MemLabelId kRenderLoopLabel{58};
RenderManager* g_RenderManager = nullptr;

Camera* ResolveCamera(int instanceID) {
    // An ID that belongs to another kind of object gives null as well.
    return dynamic_cast<Camera*>(FindObjectByInstanceIDNoLock(instanceID));
}

void EraseID(std::vector<int>& list, int id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

} // namespace

// --- render loop ---

RenderLoop::RenderLoop(Camera& camera)
    : m_Camera(camera), m_Opaque(kRenderLoopLabel), m_Transparent(kRenderLoopLabel) {}

void RenderLoop::PrepareFrame(bool customRender, bool hasReplacement) {
    m_WorldToCamera = m_Camera.GetWorldToCameraMatrix();
    m_CameraPosition = m_Camera.GetPosition();
    m_RenderRect = m_Camera.GetRenderRectangle();
    const int sortMode = m_Camera.GetTransparencySortMode();
    // Mode 2 forces orthographic sorting and mode 1 perspective sorting; other values follow the
    // camera's projection.
    m_OrthographicSort = sortMode == 2 ? true : sortMode == 1 ? false : m_Camera.GetOrthographic();
    m_CustomRender = customRender;
    m_HasReplacement = hasReplacement;
    // Entries point into the previous render's visible nodes, so none may survive into this one.
    m_Opaque.clear();
    m_Transparent.clear();
    // Only the count is reset here, nothing goes back to the pool: ReleaseTemporaryTextures has to
    // run before the next PrepareFrame.
    m_TemporaryTextureCount = 0;
}

bool RenderLoop::AddTemporaryTexture(Texture* texture) {
    if (texture == nullptr || m_TemporaryTextureCount >= kMaxTemporaryTextures)
        return false;
    m_TemporaryTextures[m_TemporaryTextureCount++] = texture;
    return true;
}

void RenderLoop::ReleaseTemporaryTextures() {
    Glazework::GrabPassServices& pool = Glazework::GrabPassServicesSlot().Get();
    for (int i = 0; i < m_TemporaryTextureCount; ++i) {
        pool.ReleaseTemporaryTexture(m_TemporaryTextures[i]);
        m_TemporaryTextures[i] = nullptr;
    }
    m_TemporaryTextureCount = 0;
    Glazework::ReleaseGrabPassTextures();
}

void NullRenderPathLoops::RenderForward(RenderLoop& loop, DynamicArray<RenderObjectEntry>&,
                                        bool opaque) {
    // The transparent call comes later in the same render; clearing there too would wipe what is
    // already in the target.
    if (opaque)
        loop.GetCamera().ClearRenderTarget(false);
}

void NullRenderPathLoops::RenderVertexLit(RenderLoop& loop, DynamicArray<RenderObjectEntry>&,
                                          bool opaque) {
    if (opaque)
        loop.GetCamera().ClearRenderTarget(false);
}

void NullRenderPathLoops::RenderPrePass(RenderLoop& loop, DynamicArray<RenderObjectEntry>&) {
    loop.GetCamera().ClearRenderTarget(false);
}

void RenderSceneForCamera(RenderLoop& loop, int renderPath, CullResults& results) {
    GfxDevice& device = GetGfxDevice();
    loop.SetCullResults(&results);
    // Remembered so that a loop changing wireframe mode does not affect what is drawn after this
    // camera.
    const bool wireframe = device.GetWireframe();
    loop.PrepareFrame(false, results.replacementShaderID != 0);

    RenderObjectBuildInput input;
    input.worldToCamera = loop.GetWorldToCamera();
    input.cameraPosition = loop.GetCameraPosition();
    input.orthographicSort = loop.GetOrthographicSort();
    input.replacementShader = results.replacementShaderID;
    input.replacementTagID = results.replacementTagID;
    input.replacementHasTag = results.replacementHasTag;
    BuildRenderObjectLists(input, results.nodes, loop.GetOpaque(), loop.GetTransparent());
    const bool linear = GetActiveColorSpace() == 1;

    RenderPathLoops& loops = RenderPathLoopsSlot().Get();
    // The opaque and transparent ranges meet at 2501, so the loops can tell from the range which
    // part of the queue they are drawing.
    loop.SetQueueRange(0, 2501);
    if (renderPath == kRenderPathPrePass)
        loops.RenderPrePass(loop, loop.GetOpaque());
    else if (renderPath == kRenderPathForward)
        loops.RenderForward(loop, loop.GetOpaque(), true);
    else
        loops.RenderVertexLit(loop, loop.GetOpaque(), true);

    // sRGB writing is on only around the skybox, and only in linear color space; it is off again
    // before the filters and the transparent list.
    device.SetSRGBWrite(linear);
    if (loop.GetCamera().GetClearFlags() == kClearSkybox)
        loops.RenderSkybox(loop.GetCamera());
    device.SetSRGBWrite(false);
    loop.GetCamera().RunImageFilters(true);

    loop.SetQueueRange(2501, 5000);
    // The pre-pass has no transparent variant, so that path draws its transparent objects with the
    // forward loop.
    if (renderPath == kRenderPathVertex)
        loops.RenderVertexLit(loop, loop.GetTransparent(), false);
    else
        loops.RenderForward(loop, loop.GetTransparent(), false);

    // The results belong to the caller and may be gone after this call (RenderList keeps them in a
    // local), so the loop must not hold on to them.
    loop.SetCullResults(nullptr);
    device.SetWireframe(wireframe);
}

void UpdateAllRenderers() {
    // A script render may come while the particle jobs of the frame still run: their systems'
    // bounds are final only once the jobs are done.
    PlayerParticleModuleSlot().Get().SyncJobs();
    Renderer::ProcessUpdateList();
}

bool CameraGfxDrawServices::GetCurrentCameraWorldToCamera(Matrix4x4f& out) {
    const RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    // The output is written only on success; on false the caller's matrix is unchanged.
    out = camera->GetWorldToCameraMatrix();
    return true;
}

// --- render manager ---

RenderManager::RenderManager() = default;

Camera* RenderManager::GetCurrentCamera() const {
    return ResolveCamera(m_CurrentCamera);
}

void RenderManager::SetCurrentCamera(Camera* camera) {
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

void RenderManager::RenderList(const std::vector<int>& cameras, bool onscreen) {
    // The list may not change while it is walked: changes are pending while inside.
    for (const int id : cameras) {
        CullingRendererScene* scene = GetRendererScene();
        // Asked before each on-screen camera, not once per walk, so that changes made during the
        // previous camera's render are picked up.
        if (onscreen && scene != nullptr)
            scene->RebuildIfNeeded();
        Camera* camera = ResolveCamera(id);
        SetCurrentCamera(camera);
        CullResults results;
        if (camera != nullptr && camera->IsActiveAndEnabled()) {
            camera->Cull(results);
            // Culling may have switched the camera off; its results are then dropped.
            if (camera->IsActiveAndEnabled())
                camera->RenderWithCullResults(results, kRenderFlagSetRenderTarget);
        }
        if (onscreen && scene != nullptr)
            scene->ApplyPendingRemovals();
    }
}

// Walks a copy of the list: a camera's scripts may add or remove cameras, which waits until the
// walk ends, or is applied by a render nested in it. The outermost walk's copy keeps its storage
// from frame to frame, so a still frame allocates nothing here.
void RenderManager::RenderCopyOf(const std::vector<int>& list, bool onscreen) {
    ++m_WalkDepth;
    if (m_WalkDepth == 1) {
        // A nested walk must not assign to this vector, since the outer loop is still iterating
        // over it; it takes a local copy instead.
        m_WalkCopy.assign(list.begin(), list.end());
        RenderList(m_WalkCopy, onscreen);
    } else {
        const std::vector<int> copy = list;
        RenderList(copy, onscreen);
    }
    --m_WalkDepth;
}

void RenderManager::RenderCameras() {
    m_InsideRender = true;
    RenderCopyOf(m_Onscreen, true);
    // The flag must drop before the changes are applied: with it set, AddCamera and RemoveCamera
    // would only queue them again.
    m_InsideRender = false;
    ApplyPendingCameraChanges();
}

void RenderManager::RenderOffscreenCameras() {
    m_InsideRender = true;
    // Off-screen cameras may change the viewport; the cameras rendered afterwards find it as it
    // was.
    const RectInt saved = m_CurrentViewport;
    RenderCopyOf(m_Offscreen, false);
    m_CurrentViewport = saved;
    m_InsideRender = false;
    ApplyPendingCameraChanges();
}

void RenderManager::AddCamera(Camera& camera) {
    const int id = camera.GetInstanceID();
    if (m_InsideRender) {
        // The latest call wins: adding cancels a queued removal. An ID queued twice does no harm,
        // because applying it takes the camera out of both lists before inserting it.
        EraseID(m_PendingRemove, id);
        m_PendingAdd.push_back(id);
        return;
    }
    EraseID(m_PendingAdd, id);
    EraseID(m_PendingRemove, id);
    // Erasing from both lists lets a repeated call move a camera whose depth or target texture has
    // changed.
    EraseID(m_Onscreen, id);
    EraseID(m_Offscreen, id);
    std::vector<int>& list = camera.GetTargetTexture() != 0 ? m_Offscreen : m_Onscreen;
    // Inserts before the first deeper camera, so equal depths keep the order they were added in: a
    // new depth 1 among 0, 1, 5 lands just before the 5. IDs that no longer resolve are passed
    // over.
    auto at = std::find_if(list.begin(), list.end(), [&](int other) {
        Camera* c = ResolveCamera(other);
        return c != nullptr && c->GetDepth() > camera.GetDepth();
    });
    list.insert(at, id);
}

void RenderManager::RemoveCamera(Camera& camera) {
    const int id = camera.GetInstanceID();
    EraseID(m_PendingAdd, id);
    EraseID(m_PendingRemove, id);
    if (m_InsideRender) {
        m_PendingRemove.push_back(id);
    } else {
        EraseID(m_Onscreen, id);
        EraseID(m_Offscreen, id);
    }
    // The front of the on-screen list takes over as current camera, or 0 for none.
    if (m_CurrentCamera == id)
        m_CurrentCamera = m_Onscreen.empty() ? 0 : m_Onscreen.front();
}

void RenderManager::ApplyPendingCameraChanges() {
    // Moved into locals because RemoveCamera and AddCamera edit the pending lists themselves,
    // which would invalidate these loops. The clears are needed since a moved-from vector has no
    // guaranteed content.
    const std::vector<int> removals = std::move(m_PendingRemove);
    const std::vector<int> additions = std::move(m_PendingAdd);
    m_PendingRemove.clear();
    m_PendingAdd.clear();
    for (const int id : removals)
        if (Camera* camera = ResolveCamera(id))
            RemoveCamera(*camera);
        else {
            // The camera object is gone, so its ID is taken out directly.
            EraseID(m_Onscreen, id);
            EraseID(m_Offscreen, id);
        }
    for (const int id : additions)
        if (Camera* camera = ResolveCamera(id))
            AddCamera(*camera);
}

void RenderManager::SetWindowRect(const Rectf& rect) {
    m_WindowRect = rect;
    for (const int id : m_Onscreen)
        if (Camera* camera = ResolveCamera(id))
            camera->RecomputeAspectIfAutomatic();
}

void RenderManager::AddCameraRenderable(int order, CameraRenderable* renderable) {
    // The pointer is not owned: a renderable has to be removed before it is destroyed. Several may
    // share an order and then keep their insertion order.
    m_Renderables.emplace(order, renderable);
}

void RenderManager::RemoveCameraRenderable(CameraRenderable* renderable) {
    // Drops every entry of the renderable, whatever its order; erase returns the next valid
    // iterator.
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
        it = it->second == renderable ? m_Renderables.erase(it) : std::next(it);
}

RenderManager& GetRenderManager() {
    // Created on first use, also after DestroyRenderManager; GetRenderManagerPtr never creates and
    // may return null.
    if (g_RenderManager == nullptr)
        CreateRenderManager();
    return *g_RenderManager;
}
RenderManager* GetRenderManagerPtr() {
    return g_RenderManager;
}
void CreateRenderManager() {
    if (g_RenderManager == nullptr)
        g_RenderManager = new RenderManager();
}
void DestroyRenderManager() {
    delete g_RenderManager;
    g_RenderManager = nullptr;
}
