#pragma once
// The registry of root canvases and of canvases with their own sorting, in drawing order, with
// each canvas's set of canvas renderers whose changes are pending. Its per-frame entries size
// root canvases, place camera canvases, raise the will-render event, queue world and camera
// canvases for the cameras and draw the overlays. Main thread only.

#include "seams/ServiceSlot.h"

#include <map>
#include <set>
#include <vector>

class Camera;
class Canvas;
class CanvasRenderer;

class CanvasManager {
public:
    // An overlay goes before the first canvas with a greater sorting order; others at the end.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void SortCanvases();
    const std::vector<Canvas*>& GetCanvases() const { return m_Canvases; }
    bool Contains(const Canvas* canvas) const;
    int IndexOf(const Canvas* canvas) const;

    void MarkRendererDirty(Canvas* canvas, CanvasRenderer* renderer);
    void UnmarkRendererDirty(Canvas* canvas, CanvasRenderer* renderer);
    // Applies the pending changes of the canvas's renderers, then empties its set.
    void FlushDirtyRenderers(Canvas* canvas);
    bool HasDirtyRenderers(const Canvas* canvas) const;
    // A destroyed canvas or renderer leaves every list it could be in.
    void ForgetCanvas(Canvas* canvas);
    void ForgetRenderer(CanvasRenderer* renderer);

    // Per-frame entries.
    void UpdateRootCanvasRectTransforms(); // 17
    void PlaceCameraCanvases();            // 18
    void QueueWorldCanvases();             // 14
    void QueueCameraCanvases();            // 15
    void RenderOverlays();                 // 16
    void RenderCanvasesForCamera(Camera& camera);

    // Manager order: true when a draws before b.
    static bool SortBefore(const Canvas* a, const Canvas* b);

private:
    std::vector<Canvas*> m_Canvases;
    std::map<Canvas*, std::set<CanvasRenderer*>> m_DirtyRenderers;
};

// The scripts' will-render-canvases event (installed by the scripting side; nothing without a
// scripting run time).
class CanvasScriptHooks {
public:
    virtual ~CanvasScriptHooks() = default;
    virtual void SendWillRenderCanvases() {}
};
ServiceSlot<CanvasScriptHooks>& CanvasScriptHooksSlot();

// The six per-frame entries go into the player loop's canvas slots, the script-requested
// camera render's hooks in front of the camera render services (the rest passed on).
void InstallCanvasDrawing();
void UninstallCanvasDrawing();

// Null before the Canvas class is initialised and after it is cleaned up.
CanvasManager* GetCanvasManager();
void CreateCanvasManager();
void DestroyCanvasManager();
