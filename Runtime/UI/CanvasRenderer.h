#pragma once
// CanvasRenderer (class 222): how a UI graphic hands its geometry, colour, material, texture and
// mask role to its canvas. It owns one element record in the canvas's element list (two for a
// mask) and keeps them up to date lazily: setters record pending bits and put the renderer in
// the canvas manager's pending set; the bits reach the records just before the canvas rebuilds
// its batches. Main thread only.

#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Math/Color.h"
#include "UI/CanvasElementList.h"

#include <cstdint>
#include <memory>

class Canvas;

class CanvasRenderer : public Component {
public:
    static constexpr int kClassID = 222;
    enum PendingBits : std::uint16_t {
        kDirtyRect = 0x001,
        kDirtyMatrix = 0x002,
        kDirtyBounds = 0x004,
        kDirtyMaterial = 0x008,
        kDirtyStencil = 0x010,
        kDirtyVertices = 0x020,
        kDirtyColor = 0x040,
        kDirtyGroupAlpha = 0x080,
        kDirtyAnchor = 0x100,
        kApplyWhileInactive = 0x200,
        kMoveMarksBatches = 0x400,
    };

    CanvasRenderer(MemLabelId label, ObjectCreationMode mode);
    ~CanvasRenderer() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetIsMask(bool isMask);
    bool GetIsMask() const { return m_IsMask; }
    // Instance IDs, 0 for none.
    void SetMaterial(int materialID, int textureID);
    int GetMaterial() const { return m_Material; }
    int GetTexture() const { return m_Texture; }
    int GetMaskMaterial() const { return m_MaskMaterial; }
    int GetUnmaskMaterial() const { return m_UnmaskMaterial; }
    // Copies count vertices (a negative count is taken as 0).
    void SetVertices(const CanvasVertex* vertices, int count);
    const CanvasVertex* GetVertices() const { return m_Vertices.get(); }
    int GetVertexCount() const { return m_VertexCount; }
    void Clear();
    // Slot A's absolute depth, -1 when it is not attached.
    int GetAbsoluteDepth() const { return m_SlotA.IsAttached() ? m_SlotA.depth : -1; }

    std::uint16_t GetPendingChanges() const { return m_Pending; }
    void ApplyDirtyFlags();
    // The canvas found last (null when none or destroyed).
    Canvas* GetCanvas() const;
    // The nearest Canvas on the game object or an ancestor.
    Canvas* FindCanvas() const;
    // Collection: slot A (or B for the closing element of a mask) joins `target`'s list when
    // this renderer's canvas is `target`; returns the renderer's canvas.
    Canvas* AttachToCanvas(Canvas& target, bool closing);
    CanvasElementSlot& GetSlotA() { return m_SlotA; }
    CanvasElementSlot& GetSlotB() { return m_SlotB; }
    void SetCanvasMoved() { m_CanvasMoved = true; }

    void TransformChanged(int mask);
    void CanvasGroupChanged();

    static void RegisterClass();
    static void InitializeClass();

private:
    void AddBits(std::uint16_t bits);
    void MarkDirty();
    void SetCanvasFound(Canvas* canvas);
    void MarkHierarchyUpwards(Canvas* canvas);
    void UpdateStencilMaterial();
    void DestroyStencilMaterials();
    void ApplyTo(CanvasElementRecord& record, bool closing, std::uint16_t bits);
    void RepointRecords();
    void NewVertexStamp();

    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    std::unique_ptr<CanvasVertex[]> m_Vertices;
    std::int32_t m_VertexCount = 0;
    std::uint32_t m_VertexStamp = 0; // what the records' vertexStamp becomes
    std::int32_t m_Material = 0;
    std::int32_t m_MaskMaterial = 0;
    std::int32_t m_UnmaskMaterial = 0;
    std::int32_t m_Texture = 0;
    std::uint16_t m_Pending = 0;
    bool m_IsMask = false;
    // Held by instance ID: a canvas destroyed before its renderers is then simply gone.
    PPtr<Canvas> m_Canvas;
    bool m_CanvasMoved = false;
    CanvasElementSlot m_SlotA;
    CanvasElementSlot m_SlotB;
};
