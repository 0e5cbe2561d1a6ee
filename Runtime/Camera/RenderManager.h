#pragma once
// The render manager: once a frame it renders the off-screen cameras (those with a target
// texture) and then the on-screen cameras, each list in ascending depth; it keeps the
// current camera, the window rectangle and the current viewport, and survives cameras
// being added or removed while the cameras render (changes wait until the pass ends,
// removals before additions). Each camera owns a RenderLoop that holds its render-object
// lists for one render. Main thread only.

#include "Camera/CameraUtils.h"
#include "Camera/RenderObjects.h"
#include "Core/Containers/DynamicArray.h"
#include "Core/Math/Rect.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "seams/ServiceSlot.h"

#include <map>
#include <vector>

class Camera;
class Texture;
struct CullResults;

class RenderLoop {
public:
    explicit RenderLoop(Camera& camera);
    Camera& GetCamera() { return m_Camera; }
    // Camera data of this render, emptied lists.
    void PrepareFrame(bool customRender, bool hasReplacement);
    DynamicArray<RenderObjectEntry>& GetOpaque() { return m_Opaque; }
    DynamicArray<RenderObjectEntry>& GetTransparent() { return m_Transparent; }
    CullResults* GetCullResults() const { return m_CullResults; }
    void SetCullResults(CullResults* results) { m_CullResults = results; }
    int GetQueueBegin() const { return m_QueueBegin; }
    int GetQueueEnd() const { return m_QueueEnd; }
    void SetQueueRange(int begin, int end) {
        m_QueueBegin = begin;
        m_QueueEnd = end;
    }
    const Matrix4x4f& GetWorldToCamera() const { return m_WorldToCamera; }
    const Vector3f& GetCameraPosition() const { return m_CameraPosition; }
    bool GetOrthographicSort() const { return m_OrthographicSort; }
    bool IsCustomRender() const { return m_CustomRender; }

    // Temporary render textures used by this render, given back to the temporary pool with
    // the frame's grab textures when the render ends. False (and not kept) past 8.
    static constexpr int kMaxTemporaryTextures = 8;
    bool AddTemporaryTexture(Texture* texture);
    void ReleaseTemporaryTextures();
    int GetTemporaryTextureCount() const { return m_TemporaryTextureCount; }

private:
    Camera& m_Camera;
    CullResults* m_CullResults = nullptr;
    Matrix4x4f m_WorldToCamera;
    Rectf m_RenderRect{0, 0, 0, 0};
    Vector3f m_CameraPosition{0, 0, 0};
    bool m_OrthographicSort = false;
    bool m_CustomRender = false;
    bool m_HasReplacement = false;
    int m_QueueBegin = 0;
    int m_QueueEnd = 5000;
    DynamicArray<RenderObjectEntry> m_Opaque;
    DynamicArray<RenderObjectEntry> m_Transparent;
    Texture* m_TemporaryTextures[kMaxTemporaryTextures] = {};
    int m_TemporaryTextureCount = 0;
};

// The render loops of the three render paths and the skybox (the lights-and-shadows module
// provides them; a service slot). Without them a camera clears its target as its clear
// flags ask and draws nothing.
class RenderPathLoops {
public:
    virtual ~RenderPathLoops() = default;
    virtual void RenderForward(RenderLoop& loop, DynamicArray<RenderObjectEntry>& list,
                               bool opaque) = 0;
    virtual void RenderVertexLit(RenderLoop& loop, DynamicArray<RenderObjectEntry>& list,
                                 bool opaque) = 0;
    // The light pre-pass over the opaque list; what it leaves goes to the forward loop.
    virtual void RenderPrePass(RenderLoop& loop, DynamicArray<RenderObjectEntry>& list) = 0;
    virtual void RenderSkybox(Camera& camera) = 0;
};
class NullRenderPathLoops : public RenderPathLoops {
public:
    void RenderForward(RenderLoop& loop, DynamicArray<RenderObjectEntry>& list,
                       bool opaque) override;
    void RenderVertexLit(RenderLoop& loop, DynamicArray<RenderObjectEntry>& list,
                         bool opaque) override;
    void RenderPrePass(RenderLoop& loop, DynamicArray<RenderObjectEntry>& list) override;
    void RenderSkybox(Camera&) override {}
};
ServiceSlot<RenderPathLoops>& RenderPathLoopsSlot();

// What the camera sequence asks of other modules: device capabilities it reads, the
// player's default rendering path, the GUI layer and flares. A service slot whose null
// answers describe an OpenGL ES 2.0 device without the light pre-pass.
class CameraRenderServices {
public:
    virtual ~CameraRenderServices() = default;
    // The player settings' path for cameras whose own is unset; forward (1) before they load.
    virtual int GetDefaultRenderingPath();
    virtual int GetShaderLevel() { return 30; }
    virtual bool SupportsLightPrePass() { return false; }
    virtual bool SupportsRenderTextures() { return true; }
    virtual int GetDisplayCount() { return 1; }
    // Lens flares and OnRenderObject listeners belong to their modules.
    virtual void RenderFlares(Camera&) {}
    virtual void InvokeOnRenderObject() {}
    // The canvas module's hooks for a script-requested render: bring every canvas up to date
    // and raise the will-render-canvases event, then prepare the canvases of the camera.
    virtual void UpdateCanvasesForRender() {}
    virtual void RenderCanvasesForCamera(Camera&) {}
};
class NullCameraRenderServices : public CameraRenderServices {};
ServiceSlot<CameraRenderServices>& CameraRenderServicesSlot();

// The camera side of the device's draw services: the current camera's world-to-camera
// matrix. Installed by the camera module; the mesh and shader modules derive from it for
// their parts of the same slot.
class CameraGfxDrawServices : public NullGfxDrawServices {
public:
    bool GetCurrentCameraWorldToCamera(Matrix4x4f& out) override;
};

// Something a camera's render loops draw when they reach its order key (a render queue):
// halos at 3000, for example.
class CameraRenderable {
public:
    virtual ~CameraRenderable() = default;
    virtual void RenderRenderable(const CullResults& results) = 0;
};

class RenderManager {
public:
    RenderManager();
    void RenderCameras();
    void RenderOffscreenCameras();
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void ApplyPendingCameraChanges();
    void SetWindowRect(const Rectf& rect);
    const Rectf& GetWindowRect() const { return m_WindowRect; }
    const RectInt& GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const RectInt& viewport) { m_CurrentViewport = viewport; }
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);
    bool IsInsideRender() const { return m_InsideRender; }
    // Instance IDs in drawing order.
    const std::vector<int>& GetOnscreenCameras() const { return m_Onscreen; }
    const std::vector<int>& GetOffscreenCameras() const { return m_Offscreen; }
    void AddCameraRenderable(int order, CameraRenderable* renderable);
    void RemoveCameraRenderable(CameraRenderable* renderable);
    const std::multimap<int, CameraRenderable*>& GetCameraRenderables() const {
        return m_Renderables;
    }

private:
    void RenderList(const std::vector<int>& list, bool onscreen);
    void RenderCopyOf(const std::vector<int>& list, bool onscreen);

    int m_CurrentCamera = 0;
    std::vector<int> m_Onscreen;
    std::vector<int> m_Offscreen;
    std::vector<int> m_PendingAdd;
    std::vector<int> m_PendingRemove;
    bool m_InsideRender = false;
    // The copy the outermost walk goes over (RenderCopyOf), kept between frames.
    std::vector<int> m_WalkCopy;
    int m_WalkDepth = 0;
    Rectf m_WindowRect{0, 0, 128, 128};
    RectInt m_CurrentViewport{0, 0, 128, 128};
    std::multimap<int, CameraRenderable*> m_Renderables;
};
RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();
void CreateRenderManager();
void DestroyRenderManager();

// Waits for the particle update jobs, then refreshes every renderer queued as changed (before
// the cameras render).
void UpdateAllRenderers();
// Culling, lists and the render path of one camera.
void RenderSceneForCamera(RenderLoop& loop, int renderPath, CullResults& results);
