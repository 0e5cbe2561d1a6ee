#pragma once
// The element list of one canvas: one record per canvas renderer (two for a mask, whose second
// record clears the stencil again) and one per nested canvas standing in its place, in
// hierarchy order. Renderers hold slots that point into it; the batch builder reads the
// records. Main thread only.

#include "Core/Math/Color.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"

#include <cstdint>
#include <vector>

// The vertex UI graphics hand to canvas renderers: position, normal, colour bytes r g b a, two
// texture coordinates and a tangent; 60 bytes, no padding.
struct CanvasVertex {
    Vector3f position;
    Vector3f normal;
    std::uint8_t color[4];
    Vector2f uv0;
    Vector2f uv1;
    float tangent[4];
};
static_assert(sizeof(CanvasVertex) == 60, "canvas vertex: six fields, no padding");

// Stencil role of a record.
enum CanvasStencilKind : std::int32_t {
    kCanvasStencilNone = 0,
    kCanvasStencilMask = 1,    // writes the stencil
    kCanvasStencilClosing = 2, // clears it again after the mask's children
};

struct CanvasElementRecord {
    std::uint32_t material = 0;
    std::uint32_t texture = 0;
    // Own record index; for a closing record the mask's own record index; -1 when that one
    // is not attached.
    std::int32_t anchorIndex = 0;
    Matrix4x4f matrix; // element space to canvas space
    Vector3f boundsMin{kInfinityF, kInfinityF, kInfinityF};
    Vector3f boundsMax{-kInfinityF, -kInfinityF, -kInfinityF};
    float rect[4] = {0, 0, 0, 0}; // x, y, width, height in canvas space
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    float groupAlpha = 1.0f;
    const CanvasVertex* vertices = nullptr; // the renderer's, not owned
    std::int32_t vertexCount = 0;
    std::int32_t stencilKind = kCanvasStencilNone;
    bool placeholder = false;
    // What the vertices hold: a new value each time a renderer's vertices are set or cleared,
    // never given twice; 0 when unknown (vertices put in place by other code), which makes a
    // rebuild bake them again in any case.
    std::uint32_t vertexStamp = 0;

    static constexpr float kInfinityF = __builtin_huge_valf();
};

class CanvasElementList;

// A renderer's hold on one record.
struct CanvasElementSlot {
    CanvasElementList* list = nullptr;
    std::int32_t recordIndex = -1;
    std::int32_t slotIndex = -1;
    std::int32_t depth = -1;
    bool IsAttached() const { return list != nullptr; }
};

class CanvasElementList {
public:
    CanvasElementList() { worldToLocal.SetIdentity(); }
    ~CanvasElementList() { Free(); }
    CanvasElementList(const CanvasElementList&) = delete;
    CanvasElementList& operator=(const CanvasElementList&) = delete;

    // The slot takes the next record (fresh values) and the next slot-list entry.
    void Attach(CanvasElementSlot& slot);
    static void Detach(CanvasElementSlot& slot);
    // Resets every slot still pointing here and empties both arrays (capacity kept).
    void Clear();
    // As Clear, and the arrays' memory is released.
    void Free();

    // A record for a nested canvas (no slot).
    CanvasElementRecord& AppendPlaceholder();

    Matrix4x4f worldToLocal;
    std::vector<CanvasElementSlot*> slots; // null where a slot detached
    std::vector<CanvasElementRecord> records;
    bool batchesDirty = true;
    bool hierarchyDirty = true;
};
