#pragma once
// Canvas (class 223): the root of a tree of UI objects. It decides how the tree reaches the
// screen (over everything, in front of a camera, or as an object in the world), drives a root
// canvas's rect transform to cover the screen or stand before its camera, keeps its nested
// canvases in drawing order, and owns the element list its canvas renderers fill and the batch
// meshes built from it. Main thread only.

#include "Core/BaseObject/PPtr.h"
#include "Core/Math/AABB.h"
#include "Core/Math/Matrix4x4.h"
#include "Scene/Behaviour.h"
#include "UI/CanvasBatchBuilder.h"
#include "UI/CanvasBatchSet.h"
#include "UI/CanvasElementList.h"

#include <cstdint>
#include <map>
#include <vector>

class Camera;
class RectTransform;
struct MessageIdentifier;
namespace Ondra {
class Material;
}

class Canvas : public Behaviour {
public:
    static constexpr int kClassID = 223;
    enum RenderMode : int {
        kScreenSpaceOverlay = 0,
        kScreenSpaceCamera = 1,
        kWorldSpace = 2,
    };

    Canvas(MemLabelId label, ObjectCreationMode mode);
    ~Canvas() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    DECLARE_OBJECT_SERIALIZE();

    // --- effective values (every reader uses these) ---
    // The root's mode; a camera root whose camera does not resolve counts as an overlay.
    int GetRenderMode() const;
    bool IsRootCanvas() const { return m_ParentCanvas == nullptr; }
    Canvas* GetRootCanvas();
    const Canvas* GetRootCanvas() const;
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    // Moves whenever a renderer of this canvas, or of a canvas nested in it, hears that its
    // transform or its rectangle changed (so its graphic may stand elsewhere on screen): what a
    // raycaster's index of screen rectangles is checked against.
    std::uint32_t GetScreenChangeCount() const { return m_ScreenChangeCount; }
    // Moves the count of this canvas and of every canvas it is nested in.
    void NoteScreenChange();
    Camera* GetWorldCamera() const; // the root's
    float GetScaleFactor() const;   // the root's
    float GetReferencePixelsPerUnit() const;
    bool GetPixelPerfect() const;
    // Product of the enabled canvas groups' alphas up to the parent canvas, times its alpha.
    float GetCanvasAlpha();
    // Index among the manager's canvases; their count when it is not registered.
    int GetRenderOrder() const;

    // --- own fields ---
    int GetRenderModeField() const { return m_RenderMode; }
    void SetRenderMode(int mode);
    PPtr<Camera> GetCameraField() const { return m_Camera; }
    void SetCamera(PPtr<Camera> camera);
    float GetOwnScaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float value);
    // The scripts' setters: a nested canvas hands the value to its parent; the root keeps it
    // at least 0.0001, ignores NaN and an unchanged value, and tells its tree.
    void SetRootScaleFactor(float value);
    void SetRootReferencePixelsPerUnit(float value);
    float GetOwnReferencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    bool GetOwnPixelPerfect() const { return m_PixelPerfect; }
    void SetPixelPerfect(bool value) { m_PixelPerfect = value; }
    bool GetOverridePixelPerfect() const { return m_OverridePixelPerfect; }
    void SetOverridePixelPerfect(bool value) { m_OverridePixelPerfect = value; }
    bool GetReceivesEvents() const { return m_ReceivesEvents; }
    void SetReceivesEvents(bool value) { m_ReceivesEvents = value; }
    float GetPlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float value);
    std::uint32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(std::uint32_t id);
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order);
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool value);
    int GetCachedSortingLayerValue() const { return m_CachedSortingLayerValue; }
    void UpdateCachedSortingLayerValue();

    // --- hierarchy ---
    const std::vector<Canvas*>& GetNestedCanvases() const { return m_NestedCanvases; }
    float GetPlaceholderIndex() const { return m_PlaceholderIndex; }
    void SetPlaceholderIndex(float index) { m_PlaceholderIndex = index; }
    // Walks up for the nearest active canvas and moves between the manager and the parent's
    // nested array as needed.
    void FindParentCanvas();
    void SortNestedCanvases();
    // The nested-canvas order: true when a draws before b.
    static bool NestedBefore(const Canvas* a, const Canvas* b);
    void MarkBoundsDirtyUpwards();

    CanvasElementList& GetElementList() { return m_ElementList; }
    std::map<unsigned, CanvasBatchSet>& GetBatchSets() { return m_BatchSets; }

    // --- per-frame work ---
    void UpdateCanvasRectTransform(bool placeCamera);
    // Change mask (1 position, 2 rotation) of the move in front of the camera.
    int PlaceInFrontOfCamera();
    // Collects, flushes and rebuilds as needed; true when there is something to draw.
    bool UpdateBatches();
    AABB GetBounds();
    Matrix4x4f GetOverlayProjection();
    // Gathers the canvas renderers below into the element list (masks, placeholders) and
    // numbers the absolute depths.
    void CollectElements();
    // Numbers from the canvas that sorts this one (itself or its parent chain's).
    void NumberElements();
    // Every canvas renderer of the own tree (not below another canvas) hears that the canvas
    // moved.
    void MarkRenderersCanvasMoved();

    // Reactions to the engine messages.
    void TransformChanged(int mask);
    void HierarchyChanged();

    // "UI/Default" and "UI/Default Font" materials, made on first use (null without the shader).
    static Ondra::Material* GetDefaultUIMaterial();
    static Ondra::Material* GetDefaultUITextMaterial();

    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

private:
    bool IsActiveCanvas();
    RectTransform* GetRectTransform() const;
    void NumberRecursive(int& counter);
    void SendToTree(const MessageIdentifier& message);

    std::int32_t m_RenderMode = kWorldSpace;
    PPtr<Camera> m_Camera;
    CanvasElementList m_ElementList;
    std::map<unsigned, CanvasBatchSet> m_BatchSets;
    CanvasBatchBuilder::OrderCache m_OrderCache; // the last drawing order and its inputs
    Canvas* m_ParentCanvas = nullptr;
    std::uint32_t m_ScreenChangeCount = 0;
    float m_PlaceholderIndex = 0.0f;
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    bool m_PixelPerfect = false;
    bool m_OverridePixelPerfect = false;
    bool m_ReceivesEvents = true;
    float m_PlaneDistance = 100.0f;
    std::uint32_t m_SortingLayerID = 0;
    std::int16_t m_SortingOrder = 0;
    bool m_OverrideSorting = false;
    Vector3f m_BoundsMin;
    Vector3f m_BoundsMax;
    bool m_BoundsDirty = true;
    std::int16_t m_CachedSortingLayerValue = 0;
    std::vector<Canvas*> m_NestedCanvases;
};

template <class TransferFunction> void Canvas::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    if constexpr (requires { transfer.SetVersion(2); })
        transfer.SetVersion(2);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    std::int32_t camera = m_Camera.GetInstanceID();
    TransferObjectReference(transfer, camera, "PPtr<Camera>", "m_Camera", kMetaPlainSetting);
    m_Camera.SetInstanceID(camera);
    transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
    transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
    transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
    transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID");
    transfer.Transfer(m_SortingOrder, "m_SortingOrder");
}
