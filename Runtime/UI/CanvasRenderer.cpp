// CanvasRenderer: pending-change bits, their application to the element records, stencil
// materials; the element list; a canvas's collection of its renderers and the depth numbering.
#include "UI/CanvasRenderer.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Material.h"
#include "UI/Canvas.h"
#include "UI/CanvasGroup.h"
#include "UI/CanvasManager.h"
#include "UI/RectTransform.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// UpdateStencilMaterial gives these flags to both material copies it makes.
constexpr unsigned kStencilHideFlags = 13;

// The integer payload is the change mask. InitializeClass registers this handler with
// kMessageParamInt for that reason.
void OnRendererTransformChanged(Object* receiver, int, MessageData& data) {
    static_cast<CanvasRenderer*>(receiver)->TransformChanged(data.GetInt());
}

void OnRendererCanvasGroupChanged(Object* receiver, int, MessageData&) {
    static_cast<CanvasRenderer*>(receiver)->CanvasGroupChanged();
}
// A size change by itself sets no pending bits. It only tells the canvas, and new geometry arrives
// through SetVertices.
void OnRendererRectDimensionsChanged(Object* receiver, int, MessageData&) {
    if (Canvas* canvas = static_cast<CanvasRenderer*>(receiver)->GetCanvas())
        canvas->NoteScreenChange();
}

// Null when the component has no game object, so callers test the result before using it.
Transform* OwnTransformOf(const Component& component) {
    GameObject* go = component.GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

int StencilPropertyID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// The box (min, max) taken through the matrix as eight corners, flattened to x, y, w, h.
void RectFromBounds(const Matrix4x4f& m, const Vector3f& min, const Vector3f& max, float out[4]) {
    // The comparisons are negated so that a NaN bound also takes this branch. ApplyTo starts its
    // box at +infinity to -infinity, so a renderer without vertices ends here with four zeros, and
    // the matrix plays no part.
    if (!(min.x <= max.x) || !(min.y <= max.y) || !(min.z <= max.z)) {
        // No vertices: an empty box stays a degenerate rectangle at the transformed centre.
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }
    // Centre and half extents stand in for the eight corners. With half extents (2, 1, 0) and a
    // quarter turn about z, ex becomes 1 and ey becomes 2, so the result is 2 wide and 4 high
    // around the moved centre.
    const Vector3f c = (min + max) * 0.5f;
    const Vector3f e = (max - min) * 0.5f;
    const Vector3f tc = m.MultiplyPoint3(c);
    // Extents through the absolute upper-left block.
    const float ex =
        std::fabs(m.Get(0, 0)) * e.x + std::fabs(m.Get(0, 1)) * e.y + std::fabs(m.Get(0, 2)) * e.z;
    const float ey =
        std::fabs(m.Get(1, 0)) * e.x + std::fabs(m.Get(1, 1)) * e.y + std::fabs(m.Get(1, 2)) * e.z;
    out[0] = tc.x - ex;
    out[1] = tc.y - ey;
    out[2] = 2.0f * ex;
    out[3] = 2.0f * ey;
}

} // namespace

// ---- element list ----

void CanvasElementList::Attach(CanvasElementSlot& slot) {
    // The two indices differ once a placeholder exists, as that has a record but no slot. With two
    // elements and one placeholder in the list, the next slot gets recordIndex 3 and slotIndex 2.
    // The slot must be out of any other list before this overwrites its link.
    slot.list = this;
    slot.recordIndex = static_cast<std::int32_t>(records.size());
    slot.slotIndex = static_cast<std::int32_t>(slots.size());
    CanvasElementRecord record;
    // An element is its own anchor until ApplyTo points a closing record at the record of its
    // mask.
    record.anchorIndex = slot.recordIndex;
    record.matrix.SetIdentity();
    if (records.size() == records.capacity())
        records.reserve(std::max<std::size_t>(1, records.capacity() * 2));
    records.push_back(record);
    slots.push_back(&slot);
    batchesDirty = true;
    hierarchyDirty = true;
}

// Works on the list named in the slot, and does nothing for a slot without one. The record stays
// and the slot's entry becomes null, so the indices held by the other slots remain right until the
// next collection.
void CanvasElementList::Detach(CanvasElementSlot& slot) {
    CanvasElementList* list = slot.list;
    if (list == nullptr)
        return;
    if (slot.slotIndex >= 0 && static_cast<std::size_t>(slot.slotIndex) < list->slots.size())
        list->slots[slot.slotIndex] = nullptr;
    // This wipes slot.list too, which is why the pointer was copied to a local first.
    slot = CanvasElementSlot{};
    list->batchesDirty = true;
    list->hierarchyDirty = true;
}

// Resets the slots as well as the vectors, so that no renderer keeps an index into records that
// are gone. Entries nulled by Detach are skipped. The vectors keep their capacity for the next
// collection, and the dirty flags are left to the caller.
void CanvasElementList::Clear() {
    for (CanvasElementSlot* slot : slots)
        if (slot != nullptr && slot->list == this)
            *slot = CanvasElementSlot{};
    slots.clear();
    records.clear();
}

// Swapping with empty temporaries gives the memory back, which Clear does not do.
void CanvasElementList::Free() {
    Clear();
    std::vector<CanvasElementSlot*>().swap(slots);
    std::vector<CanvasElementRecord>().swap(records);
}

// Adds a record without a slot. NumberRecursive later recognises a nested canvas's place by the
// gap this leaves in the slots' record indices. The reference holds only until the next record is
// added, since growth moves the array.
CanvasElementRecord& CanvasElementList::AppendPlaceholder() {
    if (records.size() == records.capacity())
        records.reserve(std::max<std::size_t>(1, records.capacity() * 2));
    records.emplace_back();
    CanvasElementRecord& record = records.back();
    record.anchorIndex = 0;
    record.placeholder = true;
    return record;
}

// ---- the component ----

CanvasRenderer::CanvasRenderer(MemLabelId label, ObjectCreationMode mode)
    : Component(label, mode) {}

// The lists store raw pointers to the two slot members, so both must be detached before the
// object's memory goes. The manager can already be gone at this point, hence the test.
CanvasRenderer::~CanvasRenderer() {
    CanvasElementList::Detach(m_SlotA);
    CanvasElementList::Detach(m_SlotB);
    DestroyStencilMaterials();
    if (CanvasManager* manager = GetCanvasManager())
        manager->ForgetRenderer(this);
}

void CanvasRenderer::RegisterClass() {
    ::RegisterClass(kClassID, ClassID_Component, "CanvasRenderer", sizeof(CanvasRenderer),
                    &ProduceObject<CanvasRenderer>, false);
}

void CanvasRenderer::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged,
                           &OnRendererTransformChanged, kMessageParamInt);
    RegisterMessageHandler(kClassID, EngineMessages::kOnCanvasGroupChanged,
                           &OnRendererCanvasGroupChanged);
    RegisterMessageHandler(kClassID, EngineMessages::kOnRectTransformDimensionsChange,
                           &OnRendererRectDimensionsChanged);
}

Canvas* CanvasRenderer::GetCanvas() const {
    return m_Canvas.Resolve();
}

// The search starts at the renderer's own transform, so a canvas on the same game object wins over
// one higher up. The cached canvas is neither read nor changed.
Canvas* CanvasRenderer::FindCanvas() const {
    for (Transform* t = OwnTransformOf(*this); t != nullptr; t = t->GetParent()) {
        GameObject* go = t->GetGameObjectPtr();
        Component* c = go != nullptr ? go->QueryComponentOfClass(Canvas::kClassID) : nullptr;
        if (c != nullptr)
            return static_cast<Canvas*>(c);
    }
    return nullptr;
}

void CanvasRenderer::SetCanvasFound(Canvas* canvas) {
    m_Canvas = canvas != nullptr ? PPtr<Canvas>(canvas->GetInstanceID()) : PPtr<Canvas>();
}

// Bits only accumulate here. ApplyDirtyFlags clears them once they have reached the records.
void CanvasRenderer::AddBits(std::uint16_t bits) {
    m_Pending = static_cast<std::uint16_t>(m_Pending | bits);
}

// Without a canvas the bits simply stay in m_Pending. The next successful AttachToCanvas marks the
// renderer again, and they are applied then.
void CanvasRenderer::MarkDirty() {
    Canvas* canvas = GetCanvas();
    if (canvas == nullptr)
        return;
    if (CanvasManager* manager = GetCanvasManager())
        manager->MarkRendererDirty(canvas, this);
}

void CanvasRenderer::SetColor(const ColorRGBAf& color) {
    m_Color = color;
    AddBits(kDirtyColor | kMoveMarksBatches);
    MarkDirty();
}

// Becoming a mask, or ceasing to be one, changes the number of records the renderer needs. Only
// CollectElements adds or drops the closing record, so a new collection has to be requested
// besides the material update.
void CanvasRenderer::SetIsMask(bool isMask) {
    if (isMask == m_IsMask)
        return;
    m_IsMask = isMask;
    if (isMask)
        UpdateStencilMaterial();
    else
        DestroyStencilMaterials();
    // Passed as a sibling order change because that flags slot A's list for collection. The
    // stencil kind follows by itself, as AttachToCanvas marks it pending on the new records.
    TransformChanged(kSiblingOrderChanged);
    AddBits(kDirtyMaterial | kMoveMarksBatches);
    MarkDirty();
}

// The stencil materials are copies of m_Material, so a new material invalidates them, while a new
// texture only concerns the records. The old copies go before new ones are made, because
// UpdateStencilMaterial overwrites the stored IDs.
void CanvasRenderer::SetMaterial(int materialID, int textureID) {
    const bool materialChanged = materialID != m_Material;
    const bool textureChanged = textureID != m_Texture;
    m_Material = materialID;
    m_Texture = textureID;
    if (materialChanged) {
        DestroyStencilMaterials();
        if (m_IsMask)
            UpdateStencilMaterial();
    }
    if (!materialChanged && !textureChanged)
        return;
    AddBits(kDirtyMaterial | kMoveMarksBatches);
    MarkDirty();
}

// The array is replaced only when the count changes. Going from 4 to 4 vertices copies over the
// old contents and the records' pointers stay valid; going from 4 to 8 frees the array, so
// RepointRecords has to follow at once.
void CanvasRenderer::SetVertices(const CanvasVertex* vertices, int count) {
    if (count < 0 || vertices == nullptr)
        count = 0;
    if (count != m_VertexCount) {
        m_Vertices.reset();
        if (count > 0)
            m_Vertices.reset(new CanvasVertex[static_cast<std::size_t>(count)]);
        m_VertexCount = count;
        RepointRecords();
    }
    if (count > 0)
        std::memcpy(m_Vertices.get(), vertices,
                    sizeof(CanvasVertex) * static_cast<std::size_t>(count));
    // Needed even when the array was reused: its pointer and count are then the same as before,
    // and only the stamp shows that the contents differ.
    NewVertexStamp();
    AddBits(kDirtyVertices | kDirtyBounds | kDirtyRect | kMoveMarksBatches);
    MarkDirty();
}

// The records hold the renderer's array while its changes wait (an inactive renderer's wait
// until it is active again): when the array is replaced they take the new one at once, so a
// rebuild never reads freed vertices.
void CanvasRenderer::RepointRecords() {
    // A mask's closing record reads the same array as its opening record, so both slots are
    // handled.
    for (CanvasElementSlot* slot : {&m_SlotA, &m_SlotB}) {
        if (!slot->IsAttached())
            continue;
        CanvasElementRecord& record =
            slot->list->records[static_cast<std::size_t>(slot->recordIndex)];
        record.vertices = m_Vertices.get();
        record.vertexCount = m_VertexCount;
        slot->list->batchesDirty = true;
    }
}

// The array's contents changed: the records reading it are told at once, as they read the
// array itself at the next rebuild (pending bits or not).
void CanvasRenderer::NewVertexStamp() {
    // One counter serves all renderers, so two of them do not share a stamp until it wraps. After
    // 0xFFFFFFFF the increment gives 0, which is skipped, and the next stamp is 1.
    static std::uint32_t s_Last = 0; // main thread only
    if (++s_Last == 0)
        ++s_Last; // 0 stays "unknown"
    m_VertexStamp = s_Last;
    for (CanvasElementSlot* slot : {&m_SlotA, &m_SlotB})
        if (slot->IsAttached())
            slot->list->records[static_cast<std::size_t>(slot->recordIndex)].vertexStamp =
                m_VertexStamp;
}

// Drops geometry, colour, material and texture but keeps the mask role and the slots. The records
// are repointed right after the array is freed, before anything can read them.
void CanvasRenderer::Clear() {
    m_Vertices.reset();
    m_VertexCount = 0;
    RepointRecords();
    NewVertexStamp();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Material = 0;
    DestroyStencilMaterials();
    if (m_IsMask)
        UpdateStencilMaterial();
    m_Texture = 0;
    // 0x66D is rect, bounds, material, vertices, colour, kApplyWhileInactive (0x200) and
    // kMoveMarksBatches (0x400). The 0x200 bit lets the cleared state reach the records even when
    // the game object is inactive.
    AddBits(0x66D);
    MarkDirty();
}

// The renderer owns both copies. An ID may no longer resolve, so the object and its class are
// checked before it is destroyed. Both IDs end at 0, which makes a second call harmless.
void CanvasRenderer::DestroyStencilMaterials() {
    for (std::int32_t* id : {&m_MaskMaterial, &m_UnmaskMaterial}) {
        if (*id != 0) {
            Object* object = ResolveInstanceID(*id);
            if (object != nullptr && object->IsDerivedFrom(Ondra::Material::kClassID))
                DestroySingleObject(object);
        }
        *id = 0;
    }
}

// Makes the pair of copies that open and close the mask. The callers get here with both IDs at 0;
// calling it with live copies would lose track of them. When m_Material does not resolve to a
// material, both IDs stay 0.
void CanvasRenderer::UpdateStencilMaterial() {
    Object* object = m_Material != 0 ? ResolveInstanceID(m_Material) : nullptr;
    if (object == nullptr || !object->IsDerivedFrom(Ondra::Material::kClassID))
        return;
    auto& source = *static_cast<Ondra::Material*>(object);
    const int stencilID = StencilPropertyID("_Stencil");
    const int opID = StencilPropertyID("_StencilOp");
    const int readID = StencilPropertyID("_StencilReadMask");
    const int writeID = StencilPropertyID("_StencilWriteMask");
    const int colorMaskID = StencilPropertyID("_ColorMask");
    const bool hasStencil = source.HasProperty(stencilID);
    const int s = hasStencil ? static_cast<int>(source.GetFloat(stencilID)) : 0;
    // The source's stencil value s holds the bits of the enclosing masks, and s + 1 supplies the
    // bit for this one. For s = 0 the combined value is 1, for s = 1 it is 1 | 2 = 3, and for s =
    // 3 it is 3 | 4 = 7.
    const float both = static_cast<float>(s | (s + 1));

    // With s = 1 the opening copy gets read mask 1, write mask 2 and reference 3. It compares
    // against the enclosing mask's bit and can change only its own.
    if (Ondra::Material* mask = Ondra::Material::CreateCopy(source, kStencilHideFlags)) {
        if (mask->HasProperty(opID))
            mask->SetFloat(opID, 2.0f);
        if (hasStencil && mask->HasProperty(readID))
            mask->SetFloat(readID, static_cast<float>(s));
        if (hasStencil && mask->HasProperty(writeID))
            mask->SetFloat(writeID, static_cast<float>(s + 1));
        if (hasStencil)
            mask->SetFloat(stencilID, both);
        m_MaskMaterial = mask->GetInstanceID();
    }
    // The closing copy compares all the bits, its own included, but still writes only its own.
    // With s = 1 that is read mask 3 and write mask 2, so the enclosing mask's bit survives the
    // close.
    if (Ondra::Material* unmask = Ondra::Material::CreateCopy(source, kStencilHideFlags)) {
        unmask->SetFloat(opID, 1.0f);
        unmask->SetFloat(colorMaskID, 0.0f);
        if (hasStencil && unmask->HasProperty(readID))
            unmask->SetFloat(readID, both);
        if (hasStencil && unmask->HasProperty(writeID))
            unmask->SetFloat(writeID, static_cast<float>(s + 1));
        if (hasStencil)
            unmask->SetFloat(stencilID, both);
        m_UnmaskMaterial = unmask->GetInstanceID();
    }
}

// ---- applying pending bits ----

void CanvasRenderer::ApplyTo(CanvasElementRecord& record, bool closing, std::uint16_t bits) {
    // The order of the steps matters: the rect step reads the record's matrix and bounds, so both
    // must be refreshed before it. The same bits serve the opening and the closing record, and
    // closing selects what differs between them.
    Canvas* canvas = GetCanvas();
    CanvasElementList* list = closing ? m_SlotB.list : m_SlotA.list;
    bool batches = false;
    // Both records of a mask carry the index of the opening one. With the mask at record 2 and its
    // closing record at 5, both anchors are 2. A closing record whose opening one is not in the
    // same list gets -1.
    if ((bits & kDirtyAnchor) != 0) {
        if (!closing)
            record.anchorIndex = m_SlotA.recordIndex;
        else
            record.anchorIndex =
                m_SlotA.IsAttached() && m_SlotA.list == m_SlotB.list ? m_SlotA.recordIndex : -1;
        batches = true;
    }
    // The record's matrix is relative to the list's space, combining worldToLocal with the
    // renderer's world matrix. A renderer without a transform counts as placed at the identity.
    if ((bits & kDirtyMatrix) != 0) {
        Matrix4x4f world;
        world.SetIdentity();
        if (Transform* t = OwnTransformOf(*this))
            t->GetLocalToWorldMatrix(world);
        Matrix4x4f m = list != nullptr ? list->worldToLocal : world;
        if (list != nullptr)
            m *= world;
        record.matrix = m;
        // A move marks the batches only together with kMoveMarksBatches. TransformChanged leaves
        // that bit out when the whole canvas moved, so the records follow without a rebuild.
        batches = batches || (bits & kMoveMarksBatches) != 0;
    }
    if ((bits & kDirtyVertices) != 0) {
        record.vertices = m_Vertices.get();
        record.vertexCount = m_VertexCount;
        record.vertexStamp = m_VertexStamp;
        batches = true;
    }
    // Starting from an inverted infinite box lets the first vertex set both ends. With no vertices
    // the box stays inverted, and RectFromBounds turns that into zeros.
    if ((bits & kDirtyBounds) != 0) {
        Vector3f mn(CanvasElementRecord::kInfinityF, CanvasElementRecord::kInfinityF,
                    CanvasElementRecord::kInfinityF);
        Vector3f mx = -mn;
        for (int i = 0; i < m_VertexCount; ++i) {
            const Vector3f& p = m_Vertices[i].position;
            mn = Vector3f(std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z));
            mx = Vector3f(std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z));
        }
        record.boundsMin = mn;
        record.boundsMax = mx;
        batches = true;
    }
    if ((bits & kDirtyRect) != 0) {
        RectFromBounds(record.matrix, record.boundsMin, record.boundsMax, record.rect);
        batches = batches || (bits & kMoveMarksBatches) != 0;
    }
    if ((bits & kDirtyStencil) != 0) {
        record.stencilKind =
            closing ? kCanvasStencilClosing : (m_IsMask ? kCanvasStencilMask : kCanvasStencilNone);
        batches = true;
    }
    if ((bits & kDirtyColor) != 0) {
        record.color = m_Color;
        batches = true;
    }
    // Recomputed from the hierarchy each time, since the renderer stores no group alpha of its
    // own. The canvas's transform is passed as the end of the range, or null when there is no
    // canvas.
    if ((bits & kDirtyGroupAlpha) != 0) {
        Transform* stop = canvas != nullptr ? OwnTransformOf(*canvas) : nullptr;
        record.groupAlpha = CanvasGroup::GetGroupAlphaBetween(OwnTransformOf(*this), stop, 1.0f);
        batches = true;
    }
    // A mask draws with its own copies, one per record, and any other renderer with m_Material
    // directly. A mask without a usable material has 0 in both copies, so its records get material
    // 0.
    if ((bits & kDirtyMaterial) != 0) {
        const int kind =
            closing ? kCanvasStencilClosing : (m_IsMask ? kCanvasStencilMask : kCanvasStencilNone);
        record.material =
            static_cast<std::uint32_t>(kind == kCanvasStencilMask      ? m_MaskMaterial
                                       : kind == kCanvasStencilClosing ? m_UnmaskMaterial
                                                                       : m_Material);
        record.texture = static_cast<std::uint32_t>(m_Texture);
        batches = true;
    }
    if (batches && list != nullptr)
        list->batchesDirty = true;
}

// Carries the pending bits into the attached records. An unattached renderer keeps its bits, and
// so does an inactive one unless kApplyWhileInactive is among them.
void CanvasRenderer::ApplyDirtyFlags() {
    if (m_Pending == 0 || (!m_SlotA.IsAttached() && !m_SlotB.IsAttached()))
        return;
    GameObject* go = GetGameObjectPtr();
    if ((go == nullptr || !go->IsActiveInHierarchy()) && (m_Pending & kApplyWhileInactive) == 0)
        return;
    const std::uint16_t bits = m_Pending;
    if (m_SlotA.IsAttached())
        ApplyTo(m_SlotA.list->records[m_SlotA.recordIndex], false, bits);
    if (m_SlotB.IsAttached())
        ApplyTo(m_SlotB.list->records[m_SlotB.recordIndex], true, bits);
    // Cleared only after both records are served, because the closing record needs the same bits
    // as the opening one.
    m_Pending = 0;
}

// ---- messages ----

void CanvasRenderer::MarkHierarchyUpwards(Canvas* canvas) {
    // The canvas must not be null. Its list is flagged whether or not it has any records yet.
    canvas->GetElementList().hierarchyDirty = true;
    // After a move between canvases, slot A is still in the former list, which has to be collected
    // again to drop the record.
    if (m_SlotA.IsAttached() && m_SlotA.list != &canvas->GetElementList())
        m_SlotA.list->hierarchyDirty = true;
    // Ancestor lists hold placeholders for nested canvases, so they may need collecting too. Empty
    // lists are flagged and passed, and the walk ends after the first ancestor that has records.
    for (Canvas* c = canvas->GetParentCanvas(); c != nullptr; c = c->GetParentCanvas()) {
        c->GetElementList().hierarchyDirty = true;
        if (!c->GetElementList().records.empty())
            break;
    }
}

// Turns a change mask into the least work that covers it: a matrix and rect update alone, a new
// collection of the list, or pending bits that also mark the batches.
void CanvasRenderer::TransformChanged(int mask) {
    Canvas* canvas = GetCanvas();
    if (canvas != nullptr)
        canvas->NoteScreenChange();
    // The flag is set by Canvas::MarkRenderersCanvasMoved and used up by the next change, whatever
    // its mask. For an inherited change on a canvas that is not snapping to pixels, the bits are
    // added without kMoveMarksBatches, so the batches are kept.
    if (m_CanvasMoved) {
        m_CanvasMoved = false;
        if ((mask & kInheritedChange) != 0 &&
            (canvas == nullptr || canvas->GetRenderMode() == Canvas::kWorldSpace ||
             !canvas->GetPixelPerfect())) {
            AddBits(kDirtyRect | kDirtyMatrix);
            MarkDirty();
            return;
        }
    }
    // The manager's pending sets are kept per canvas, so the renderer has to leave them before its
    // cached canvas is replaced. Its bits stay in m_Pending.
    if ((mask & kParentChanged) != 0) {
        if (CanvasManager* manager = GetCanvasManager())
            manager->ForgetRenderer(this);
        canvas = FindCanvas();
        SetCanvasFound(canvas);
        if (canvas != nullptr) {
            canvas->NoteScreenChange();
            MarkHierarchyUpwards(canvas);
        } else if (m_SlotA.IsAttached())
            m_SlotA.list->hierarchyDirty = true;
    }
    if ((mask & kSiblingOrderChanged) != 0 && m_SlotA.IsAttached())
        m_SlotA.list->hierarchyDirty = true;
    // On a pixel-perfect canvas outside world space, a move is announced to the components like a
    // size change. This renderer has a handler for that message itself.
    if ((mask & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0 && canvas != nullptr &&
        canvas->GetRenderMode() != Canvas::kWorldSpace && canvas->GetPixelPerfect()) {
        if (GameObject* go = GetGameObjectPtr()) {
            MessageData none;
            go->SendMessageToComponents(EngineMessages::kOnRectTransformDimensionsChange, none);
        }
    }
    // A list awaiting collection attaches the renderer afresh, and AttachToCanvas then marks
    // matrix and rect pending along with the rest. Adding them here would be wasted.
    if (m_SlotA.IsAttached() && m_SlotA.list->hierarchyDirty)
        return;
    AddBits(kDirtyRect | kDirtyMatrix | kMoveMarksBatches);
    MarkDirty();
}

void CanvasRenderer::CanvasGroupChanged() {
    AddBits(kDirtyGroupAlpha | kMoveMarksBatches);
    MarkDirty();
}

// Does not attach the renderer; it finds the canvas and flags the lists, and CollectElements does
// the attaching. Inactive and already attached renderers are left as they are.
void CanvasRenderer::AwakeFromLoad(AwakeFromLoadMode mode) {
    Component::AwakeFromLoad(mode);
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActiveInHierarchy() || m_SlotA.IsAttached() || (mode & 0x1) != 0)
        return;
    Canvas* canvas = FindCanvas();
    SetCanvasFound(canvas);
    if (canvas != nullptr)
        MarkHierarchyUpwards(canvas);
}

void CanvasRenderer::CheckConsistency() {
    Component::CheckConsistency();
    if (m_SlotA.IsAttached())
        m_SlotA.list->hierarchyDirty = true;
}

// Looks the canvas up again rather than relying on the cached one. If it is not the target, the
// slot is left alone and the canvas is returned, which is how CollectElements learns of a nested
// canvas.
Canvas* CanvasRenderer::AttachToCanvas(Canvas& target, bool closing) {
    Canvas* canvas = FindCanvas();
    SetCanvasFound(canvas);
    if (canvas != &target)
        return canvas;
    CanvasElementSlot& slot = closing ? m_SlotB : m_SlotA;
    // Out of any other canvas's list first: that list must not keep a pointer to the slot.
    CanvasElementList::Detach(slot);
    target.GetElementList().Attach(slot);
    // The new record holds defaults, so each content bit is set: 0x1FF plus kMoveMarksBatches
    // (0x400). kApplyWhileInactive (0x200) is left out, so the record of an inactive renderer
    // stays at its defaults for now.
    AddBits(0x5FF);
    MarkDirty();
    return canvas;
}

// ---- collection and numbering (canvas side) ----

namespace {

// Parents come before children and siblings in order, which becomes the record order. The walk
// does not stop at nested canvases: CollectElements needs their renderers to see where each one
// sits.
void GatherRenderers(Transform* t, std::vector<CanvasRenderer*>& out) {
    GameObject* go = t->GetGameObjectPtr();
    if (go != nullptr)
        if (Component* c = go->QueryComponentOfClass(CanvasRenderer::kClassID))
            out.push_back(static_cast<CanvasRenderer*>(c));
    for (int i = 0; i < t->GetChildCount(); ++i)
        if (Transform* child = t->GetChild(i))
            GatherRenderers(child, out);
}

void MarkMoved(Transform* t, Canvas* self, bool top) {
    GameObject* go = t->GetGameObjectPtr();
    if (go == nullptr)
        return;
    // Renderers below a nested canvas belong to that canvas and are not flagged. The starting
    // object carries the canvas itself, so top exempts it from the test.
    if (!top && go->QueryComponentOfClass(Canvas::kClassID) != nullptr)
        return;
    if (Component* c = go->QueryComponentOfClass(CanvasRenderer::kClassID))
        static_cast<CanvasRenderer*>(c)->SetCanvasMoved();
    for (int i = 0; i < t->GetChildCount(); ++i)
        if (Transform* child = t->GetChild(i))
            MarkMoved(child, self, false);
}

} // namespace

// Has to run before the renderers hear of the move, as TransformChanged reads the flag and resets
// it.
void Canvas::MarkRenderersCanvasMoved() {
    if (Transform* t = static_cast<Transform*>(
            GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetTransformComponent() : nullptr))
        MarkMoved(t, this, true);
}

// Rebuilds the list from the hierarchy in one pass, adding opening records, closing records for
// masks and one placeholder for each nested canvas that has renderers in it. The contents of the
// element records follow later through the pending bits.
void Canvas::CollectElements() {
    std::vector<CanvasRenderer*> renderers;
    Transform* own = OwnTransformOf(*this);
    if (own != nullptr)
        GatherRenderers(own, renderers);
    m_ElementList.Clear();
    // -1 means that no placeholder has been added yet in this pass.
    for (Canvas* nested : m_NestedCanvases)
        nested->m_PlaceholderIndex = -1.0f;
    int p = 0;
    std::vector<CanvasRenderer*> masks;
    for (CanvasRenderer* r : renderers) {
        Transform* rt = OwnTransformOf(*r);
        // The stack holds the masks still open. A renderer outside the innermost mask's subtree
        // closes it first. For mask M with child A, followed by sibling B, the records are M, A, M
        // closing, B.
        while (!masks.empty()) {
            Transform* maskT = OwnTransformOf(*masks.back());
            if (rt != nullptr && maskT != nullptr && rt->IsChildOf(maskT))
                break;
            masks.back()->AttachToCanvas(*this, true);
            masks.pop_back();
        }
        // Pushed only after the loop above, so a new mask first closes the masks it lies outside
        // of.
        if (r->GetIsMask())
            masks.push_back(r);
        Canvas* found = r->AttachToCanvas(*this, false);
        if (found == nullptr || found == this)
            continue;
        // Climbs to the canvas directly below this one. For a renderer in C, nested in B, nested
        // in this canvas, the placeholder is B's. Further renderers under B find its index set and
        // add nothing.
        Canvas* nested = found;
        while (nested != nullptr && nested->m_ParentCanvas != this)
            nested = nested->m_ParentCanvas;
        if (nested == nullptr || nested->m_PlaceholderIndex != -1.0f)
            continue;
        CanvasElementRecord& record = m_ElementList.AppendPlaceholder();
        Matrix4x4f world;
        world.SetIdentity();
        RectTransform* nestedRect = nested->GetRectTransform();
        if (nestedRect != nullptr)
            nestedRect->GetLocalToWorldMatrix(world);
        record.matrix = nested->m_ElementList.worldToLocal;
        record.matrix *= world;
        if (nestedRect != nullptr) {
            const RectTransformRect rect = nestedRect->GetRect();
            record.boundsMin = Vector3f(rect.x, rect.y, 0.0f);
            record.boundsMax = Vector3f(rect.x + rect.width, rect.y + rect.height, 0.0f);
        } else {
            record.boundsMin = record.boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
        }
        RectFromBounds(record.matrix, record.boundsMin, record.boundsMax, record.rect);
        // Placeholders are counted among themselves, not by record index: the first nested canvas
        // met gets 0, the next 1.
        nested->m_PlaceholderIndex = static_cast<float>(p);
        ++p;
    }
    // Masks whose subtree reaches the end of the hierarchy close here, innermost first.
    while (!masks.empty()) {
        masks.back()->AttachToCanvas(*this, true);
        masks.pop_back();
    }
    // Numbering pairs the nth gap with the nth nested canvas, so the sort has to come first.
    SortNestedCanvases();
    NumberElements();
    // Each Attach set this flag again, so it can only be cleared at the end.
    m_ElementList.hierarchyDirty = false;
    m_ElementList.batchesDirty = true;
}

// Depths run on through nested canvases, so a change in one can shift those after it. Numbering
// therefore restarts at 0 from the nearest ancestor, or this canvas, that overrides sorting or has
// no parent.
void Canvas::NumberElements() {
    Canvas* start = this;
    while (start->m_ParentCanvas != nullptr && !start->m_OverrideSorting)
        start = start->m_ParentCanvas;
    int counter = 0;
    start->NumberRecursive(counter);
}

// j is the record index expected next, and a slot ahead of it reveals a placeholder. With slots at
// records 0 and 2 and a nested canvas of one element between them, the depths are 0, then 1 for
// the nested element, then 2.
void Canvas::NumberRecursive(int& counter) {
    std::size_t nextNested = 0;
    int j = 0;
    for (CanvasElementSlot* slot : m_ElementList.slots) {
        if (slot != nullptr) {
            while (slot->recordIndex > j && nextNested < m_NestedCanvases.size()) {
                m_NestedCanvases[nextNested++]->NumberRecursive(counter);
                ++j;
            }
            slot->depth = counter++;
        }
        // A detached slot is null but its record remains, so it still counts as a position.
        ++j;
    }
    // Covers placeholders after the last slot, and nested canvases that were given none.
    while (nextNested < m_NestedCanvases.size())
        m_NestedCanvases[nextNested++]->NumberRecursive(counter);
}
