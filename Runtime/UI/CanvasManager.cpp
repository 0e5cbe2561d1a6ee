// The canvas manager: registration in drawing order and the pending renderers.
#include "UI/CanvasManager.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtils.h"
#include "Camera/IntermediateRenderer.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/Mesh.h"
#include "Player/PlayerLoop.h"
#include "Shaders/Material.h"
#include "UI/Canvas.h"
#include "UI/CanvasRenderer.h"
#include "UI/RectTransform.h"
#include "Utilities/EngineServices.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kActiveColorSpaceLinear = 1;
constexpr float kZTestAlways = 8.0f;
constexpr float kZTestLessEqual = 4.0f;

// Null before CreateCanvasManager and after DestroyCanvasManager, which is why the player loop
// entries below ask for it on every call.
std::unique_ptr<CanvasManager> g_CanvasManager;
CanvasScriptHooks g_NullCanvasScriptHooks;

void SetGUIZTestMode(float mode) {
    // Looked up each time: the name table is rebuilt when the shader system restarts.
    FastPropertyName name;
    name.Init("ondra_GUIZTestMode");
    PropertySheet::Global().SetFloat(name.index, mode);
}

Transform* CanvasTransform(Canvas& canvas) {
    GameObject* go = canvas.GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

// The order of the tests matters: the mesh pointer and the index are checked before GetSubMesh is
// asked for that index.
bool HasDrawableSubMesh(const CanvasBatchSet& set, int index) {
    return set.mesh != nullptr && index < set.mesh->GetSubMeshCount() &&
           set.mesh->GetSubMesh(index).indexCount > 0 && set.mesh->GetVertexCount() > 0;
}

// Draws at once, in sub-mesh order, and calls itself where a marker stands for a nested canvas, so
// the nested content lands between the parent's elements that come before and after it.
void DrawOverlayCanvas(Canvas& canvas) {
    const bool any = canvas.UpdateBatches();
    // A copy, so `next` keeps pointing at the right canvas even if the canvas's own list changes
    // during the recursion. Taken after UpdateBatches, as are the batch sets, so both reflect the
    // update.
    const std::vector<Canvas*> nested = canvas.GetNestedCanvases();
    if (!any && nested.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetSRGBWrite(GetActiveColorSpace() == kActiveColorSpaceLinear);
    // Counts markers across all batch sets, not per set: the n-th marker of the canvas belongs to
    // the n-th nested canvas.
    std::size_t next = 0;
    if (!any) {
        for (Canvas* child : nested)
            DrawOverlayCanvas(*child);
    } else {
        Matrix4x4f identity;
        identity.SetIdentity();
        for (auto& entry : canvas.GetBatchSets()) {
            CanvasBatchSet& set = entry.second;
            // The marker count bounds the loop while materials and propertyBlocks are read with
            // the same index, so the three arrays of a set must have equal length.
            for (int i = 0; i < set.GetSubMeshCount(); ++i) {
                if (set.nestedMarkers[i] != 0) {
                    // With markers 0, 1, 0, 1 and nested canvases A and B the order is sub-mesh 0,
                    // A, sub-mesh 2, B. A marker beyond the end of the list draws nothing.
                    if (next < nested.size())
                        DrawOverlayCanvas(*nested[next++]);
                    continue;
                }
                if (!HasDrawableSubMesh(set, i))
                    continue;
                // The set keeps only an instance ID, so the material may be gone by now; the type
                // is checked before the cast.
                Object* object = ResolveInstanceID(set.materials[i]);
                if (object == nullptr || !object->IsDerivedFrom(Ondra::Material::kClassID))
                    continue;
                auto* material = static_cast<Ondra::Material*>(object);
                // Set for every sub-mesh because a nested canvas drawn in between sets its own
                // projection on the same device. View and world stay identity: the vertices are
                // already baked into canvas space.
                const Matrix4x4f projection = canvas.GetOverlayProjection();
                device.SetProjectionMatrix(projection.m_Data);
                device.SetViewMatrix(identity.m_Data);
                device.SetWorldMatrix(identity.m_Data);
                const int passes = material->GetPassCount();
                for (int pass = 0; pass < passes; ++pass) {
                    const ChannelAssigns* channels = material->SetPass(pass);
                    if (channels == nullptr)
                        continue;
                    if (set.propertyBlocks[i] != nullptr)
                        device.SetMaterialProperties(*set.propertyBlocks[i]);
                    DrawMeshRaw(*channels, *set.mesh, i);
                }
            }
        }
    }
    device.SetSRGBWrite(false);
}

// Draws nothing itself: it hands each sub-mesh to the intermediate renderers. `counter` is passed
// by reference through the recursion, so numbers keep rising across nested canvases in the order
// they are met.
void QueueCanvas(Canvas& canvas, Camera* camera, std::uint16_t& counter) {
    // A null camera passes this test and means no particular camera. An inactive one drops the
    // canvas and everything nested in it, before any batch is updated.
    if (camera != nullptr && !camera->IsActiveAndEnabled())
        return;
    const bool any = canvas.UpdateBatches();
    const std::vector<Canvas*> nested = canvas.GetNestedCanvases();
    if (!any && nested.empty())
        return;
    if (!any) {
        for (Canvas* child : nested)
            QueueCanvas(*child, camera, counter);
        return;
    }
    GameObject* go = canvas.GetGameObjectPtr();
    const int layer = go != nullptr ? go->GetLayer() : 0;
    // Takes the canvas-space vertices to the world; stays identity when the canvas has no
    // transform.
    Matrix4x4f matrix;
    matrix.SetIdentity();
    if (Transform* t = CanvasTransform(canvas))
        t->GetLocalToWorldMatrix(matrix);
    // Nested canvases use the root's bounds too, so all sub-meshes of one canvas tree are
    // submitted with the same bounds and differ by `counter`. GetRootCanvas must not return null
    // here.
    const AABB bounds = canvas.GetRootCanvas()->GetBounds();
    const Canvas* sorting = &canvas;
    // Climbs to the nearest canvas that overrides sorting, or to the topmost one if none does;
    // that canvas supplies both halves of the key.
    while (!sorting->GetOverrideSorting() && sorting->GetParentCanvas() != nullptr)
        sorting = sorting->GetParentCanvas();
    // Order in the upper 16 bits, layer value in the lower 16: order 2 and layer 3 give
    // 0x00020003, order -1 and layer 3 give 0xFFFF0003. The cast to unsigned comes before the
    // shift so a negative order shifts cleanly, and the mask keeps a negative layer value out of
    // the order's bits.
    const std::int32_t sortKey = static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(sorting->GetSortingOrder()) << 16) |
        (static_cast<std::uint32_t>(sorting->GetCachedSortingLayerValue()) & 0xFFFFu));
    IntermediateRendererList* list =
        camera != nullptr ? &camera->GetIntermediateRenderers() : nullptr;
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    std::size_t next = 0;
    for (auto& entry : canvas.GetBatchSets()) {
        CanvasBatchSet& set = entry.second;
        for (int i = 0; i < set.GetSubMeshCount(); ++i) {
            if (set.nestedMarkers[i] != 0) {
                // Queued at the marker's place, so the nested canvas takes its numbers before the
                // parent's later sub-meshes take theirs.
                if (next < nested.size())
                    QueueCanvas(*nested[next++], camera, counter);
                continue;
            }
            if (set.mesh == nullptr)
                continue;
            // Raised before use, so the first sub-mesh gets 1; a number is spent even when no
            // renderer comes back.
            ++counter;
            MeshIntermediateRenderer* renderer = DrawMeshWithDistanceSorting(
                matrix, set.mesh, counter, bounds, set.materials[i], layer, false, false, i, list);
            if (renderer == nullptr)
                continue;
            if (const PropertyBlock* block = set.propertyBlocks[i].get();
                block != nullptr && block->GetPropertyCount() > 0) {
                // The block is there to carry the element's texture, so its first property is read
                // as that texture and put over the material's _MainTex.
                const PropertyBlock::Property& texture = block->GetProperties()[0];
                renderer->GetOverrides().ReplaceTexture(
                    mainTex.index, texture.textureDimension,
                    block->TextureIDAt(static_cast<std::uint32_t>(texture.offset)));
                // Has to follow ReplaceTexture, since the overrides it is computed for have just
                // changed.
                renderer->UpdateCustomPropertiesHash();
            }
            renderer->GetBaseData().sortKey = sortKey;
        }
    }
}

void Entry14() {
    if (CanvasManager* manager = GetCanvasManager())
        manager->QueueWorldCanvases();
}
void Entry15() {
    if (CanvasManager* manager = GetCanvasManager())
        manager->QueueCameraCanvases();
}
void Entry16() {
    if (CanvasManager* manager = GetCanvasManager())
        manager->RenderOverlays();
}
void Entry17() {
    if (CanvasManager* manager = GetCanvasManager())
        manager->UpdateRootCanvasRectTransforms();
}
void Entry18() {
    if (CanvasManager* manager = GetCanvasManager())
        manager->PlaceCameraCanvases();
}
// Needs no manager: the call goes to whatever script hooks are installed, by default the null
// ones.
void Entry19() {
    CanvasScriptHooksSlot().Get().SendWillRenderCanvases();
}

// Position in this array is the offset from kCanvasPass14, both when installing and when
// uninstalling, so the order must match the slots.
constexpr PlayerLoopCallback kEntries[6] = {&Entry14, &Entry15, &Entry16,
                                            &Entry17, &Entry18, &Entry19};

// The script-requested camera render: entries 18 and 19, then the canvases of that camera;
// everything else goes to the services installed before.
class CanvasCameraRenderServices final : public CameraRenderServices {
public:
    // The services that were in place before, set by InstallCanvasDrawing; while null, Next()
    // answers with `fallback`.
    CameraRenderServices* next = nullptr;
    NullCameraRenderServices fallback;
    CameraRenderServices& Next() { return next != nullptr ? *next : fallback; }

    int GetDefaultRenderingPath() override { return Next().GetDefaultRenderingPath(); }
    int GetShaderLevel() override { return Next().GetShaderLevel(); }
    bool SupportsLightPrePass() override { return Next().SupportsLightPrePass(); }
    bool SupportsRenderTextures() override { return Next().SupportsRenderTextures(); }
    int GetDisplayCount() override { return Next().GetDisplayCount(); }
    void RenderFlares(Camera& camera) override { Next().RenderFlares(camera); }
    void InvokeOnRenderObject() override { Next().InvokeOnRenderObject(); }
    void UpdateCanvasesForRender() override {
        Next().UpdateCanvasesForRender();
        // Camera canvases are placed before the script hooks run, so scripts find them at their
        // position for this render.
        Entry18();
        Entry19();
    }
    void RenderCanvasesForCamera(Camera& camera) override {
        Next().RenderCanvasesForCamera(camera);
        if (CanvasManager* manager = GetCanvasManager())
            manager->RenderCanvasesForCamera(camera);
    }
};

CanvasCameraRenderServices g_CameraServices;
bool g_DrawingInstalled = false;

} // namespace

ServiceSlot<CanvasScriptHooks>& CanvasScriptHooksSlot() {
    // A function-local static, built on first use, so the slot can be asked for by code that runs
    // early.
    static ServiceSlot<CanvasScriptHooks> slot(g_NullCanvasScriptHooks);
    return slot;
}

void InstallCanvasDrawing() {
    // A second pass would make g_CameraServices its own `next`, and every forwarded call would
    // then recurse without end.
    if (g_DrawingInstalled)
        return;
    g_DrawingInstalled = true;
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    for (int i = 0; i < 6; ++i)
        callbacks.slots[kCanvasPass14 + i] = kEntries[i];
    g_CameraServices.next = CameraRenderServicesSlot().Install(&g_CameraServices);
}

void UninstallCanvasDrawing() {
    if (!g_DrawingInstalled)
        return;
    g_DrawingInstalled = false;
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    // Only slots still holding these entries are cleared; a callback that someone else has put
    // there since stays.
    for (int i = 0; i < 6; ++i)
        if (callbacks.slots[kCanvasPass14 + i] == kEntries[i])
            callbacks.slots[kCanvasPass14 + i] = nullptr;
    // The former services are put back only while this object is the one installed, so later ones
    // are not displaced.
    if (&CameraRenderServicesSlot().Get() == &g_CameraServices)
        CameraRenderServicesSlot().Install(g_CameraServices.next);
    g_CameraServices.next = nullptr;
}

CanvasManager* GetCanvasManager() {
    return g_CanvasManager.get();
}

void CreateCanvasManager() {
    if (g_CanvasManager == nullptr)
        g_CanvasManager = std::make_unique<CanvasManager>();
}

void DestroyCanvasManager() {
    g_CanvasManager.reset();
}

bool CanvasManager::SortBefore(const Canvas* a, const Canvas* b) {
    const int mode = a->GetRenderMode();
    if (mode != b->GetRenderMode())
        return false;
    if (mode == Canvas::kScreenSpaceCamera)
        return a->GetPlaneDistance() > b->GetPlaneDistance();
    if (mode == Canvas::kScreenSpaceOverlay)
        return a->GetSortingOrder() < b->GetSortingOrder();
    return false;
}

void CanvasManager::AddCanvas(Canvas* canvas) {
    if (canvas == nullptr || Contains(canvas))
        return;
    if (canvas->GetRenderMode() == Canvas::kScreenSpaceOverlay) {
        // Goes in before the first canvas with a greater order, hence after those with an equal
        // one: adding order 1 to overlays 0, 1, 1, 5 puts it at index 3. With no greater order,
        // `at` is the end and the canvas is appended.
        const auto at = std::find_if(m_Canvases.begin(), m_Canvases.end(), [canvas](Canvas* c) {
            return c->GetSortingOrder() > canvas->GetSortingOrder();
        });
        m_Canvases.insert(at, canvas);
    } else {
        m_Canvases.push_back(canvas);
    }
}

void CanvasManager::RemoveCanvas(Canvas* canvas) {
    m_Canvases.erase(std::remove(m_Canvases.begin(), m_Canvases.end(), canvas), m_Canvases.end());
    // The pending set goes too, otherwise the map would keep a key to a canvas that is no longer
    // registered.
    m_DirtyRenderers.erase(canvas);
}

void CanvasManager::ForgetCanvas(Canvas* canvas) {
    RemoveCanvas(canvas);
}

void CanvasManager::ForgetRenderer(CanvasRenderer* renderer) {
    // The caller names no canvas, so every set is searched; a pointer left behind would be called
    // by the next FlushDirtyRenderers.
    for (auto& entry : m_DirtyRenderers)
        entry.second.erase(renderer);
}

void CanvasManager::SortCanvases() {
    std::stable_sort(m_Canvases.begin(), m_Canvases.end(), &CanvasManager::SortBefore);
}

bool CanvasManager::Contains(const Canvas* canvas) const {
    return IndexOf(canvas) >= 0;
}

int CanvasManager::IndexOf(const Canvas* canvas) const {
    const auto at = std::find(m_Canvases.begin(), m_Canvases.end(), canvas);
    return at == m_Canvases.end() ? -1 : static_cast<int>(at - m_Canvases.begin());
}

void CanvasManager::MarkRendererDirty(Canvas* canvas, CanvasRenderer* renderer) {
    // A set, so marking a renderer repeatedly before a flush still applies its flags once.
    if (canvas != nullptr)
        m_DirtyRenderers[canvas].insert(renderer);
}

void CanvasManager::UnmarkRendererDirty(Canvas* canvas, CanvasRenderer* renderer) {
    if (canvas == nullptr)
        return;
    const auto found = m_DirtyRenderers.find(canvas);
    // The canvas's entry stays even when its set becomes empty, which is why HasDirtyRenderers
    // tests the set and not just the key.
    if (found != m_DirtyRenderers.end())
        found->second.erase(renderer);
}

bool CanvasManager::HasDirtyRenderers(const Canvas* canvas) const {
    // The cast only fits the map's key type; nothing is changed through the pointer.
    const auto found = m_DirtyRenderers.find(const_cast<Canvas*>(canvas));
    return found != m_DirtyRenderers.end() && !found->second.empty();
}

void CanvasManager::FlushDirtyRenderers(Canvas* canvas) {
    const auto found = m_DirtyRenderers.find(canvas);
    if (found == m_DirtyRenderers.end())
        return;
    // Taken out first: applying never adds to a set, but a renderer could be destroyed by
    // nothing here, and the set must not change under the walk.
    std::set<CanvasRenderer*> pending;
    // The map entry stays with an empty set, so HasDirtyRenderers is already false while the flags
    // are being applied.
    pending.swap(found->second);
    // The walk follows pointer order, not the hierarchy, so ApplyDirtyFlags must not rely on
    // another renderer having gone first.
    for (CanvasRenderer* renderer : pending)
        renderer->ApplyDirtyFlags();
}

void CanvasManager::UpdateRootCanvasRectTransforms() {
    for (std::size_t i = 0; i < m_Canvases.size(); ++i)
        m_Canvases[i]->UpdateCanvasRectTransform(false);
}

void CanvasManager::PlaceCameraCanvases() {
    for (std::size_t i = 0; i < m_Canvases.size(); ++i) {
        Canvas* canvas = m_Canvases[i];
        if (canvas->GetRenderMode() != Canvas::kScreenSpaceCamera)
            continue;
        const int mask = canvas->PlaceInFrontOfCamera();
        GameObject* go = canvas->GetGameObjectPtr();
        auto* t = go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
        // A mask of 0 means no transform change to report, so the message is saved.
        if (t != nullptr && mask != 0)
            t->SendTransformChanged(mask);
    }
}

void CanvasManager::QueueWorldCanvases() {
    SetGUIZTestMode(kZTestLessEqual);
    // One counter for all canvases of the pass, so sub-mesh numbers go on rising from one canvas
    // to the next.
    std::uint16_t counter = 0;
    for (std::size_t i = 0; i < m_Canvases.size(); ++i) {
        Canvas* canvas = m_Canvases[i];
        // With no camera: every camera that sees the canvas draws it. A world canvas's own
        // camera is where its events come from; it does not keep the other cameras from it.
        if (canvas->GetRenderMode() == Canvas::kWorldSpace)
            QueueCanvas(*canvas, nullptr, counter);
    }
}

void CanvasManager::QueueCameraCanvases() {
    SetGUIZTestMode(kZTestLessEqual);
    std::uint16_t counter = 0;
    for (std::size_t i = 0; i < m_Canvases.size(); ++i) {
        Canvas* canvas = m_Canvases[i];
        // If the canvas has no camera, QueueCanvas gets null and hands its meshes over without a
        // camera's list.
        if (canvas->GetRenderMode() == Canvas::kScreenSpaceCamera)
            QueueCanvas(*canvas, canvas->GetWorldCamera(), counter);
    }
}

void CanvasManager::RenderCanvasesForCamera(Camera& camera) {
    SetGUIZTestMode(kZTestLessEqual);
    std::uint16_t counter = 0;
    for (std::size_t i = 0; i < m_Canvases.size(); ++i) {
        Canvas* canvas = m_Canvases[i];
        const int mode = canvas->GetRenderMode();
        // World canvases are queued into this camera's own list here, unlike in
        // QueueWorldCanvases; a camera canvas takes part only if this is its camera.
        if (mode == Canvas::kWorldSpace ||
            (mode == Canvas::kScreenSpaceCamera && canvas->GetWorldCamera() == &camera))
            QueueCanvas(*canvas, &camera, counter);
    }
}

void CanvasManager::RenderOverlays() {
    // Without an overlay canvas the device state the cameras left stays untouched.
    if (std::none_of(m_Canvases.begin(), m_Canvases.end(), [](Canvas* canvas) {
            return canvas->GetRenderMode() == Canvas::kScreenSpaceOverlay;
        }))
        return;
    GfxDevice& device = GetGfxDevice();
    const RectInt viewport =
        FlipScreenRectIfNeeded(device, RoundRectToInt(GetRenderManager().GetWindowRect()));
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // Overlays must not be hidden by depth values left from the cameras, so the test passes
    // everywhere; the queueing passes set their own mode again.
    SetGUIZTestMode(kZTestAlways);
    // The array may change while canvases draw (scripts run in no step here, but a canvas's
    // update can register another): its end is read again after every canvas.
    for (std::size_t i = 0; i < m_Canvases.size(); ++i)
        if (m_Canvases[i]->GetRenderMode() == Canvas::kScreenSpaceOverlay)
            DrawOverlayCanvas(*m_Canvases[i]);
}
