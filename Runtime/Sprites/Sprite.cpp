/*
 * Loads and saves sprites, computes their texture coordinates and derives the bounds, texture
 * rectangles and padding used for drawing. Transfer moves the fields in one fixed order for
 * reading and writing and checks the mesh after a read; AwakeFromLoad then asks UpdateUVs to turn
 * vertex positions into texture coordinates. The uvDirty flag ties this together: it stays set
 * while the texture cannot be resolved, and MarkAllUVsDirty sets it again on the sprites it finds.
 * The measuring methods compute from the stored texel values on each call and cache nothing.
 */
#include "Sprites/Sprite.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Scene/TransformTransfer.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferFlags.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using TransformTransferDetail::kIsTypeTree;

// Serialized forms of the value types (type names and versions as the files have them).
struct SerializedRectf {
    // Points at the live field, so a read lands directly in the sprite and nothing has to be
    // copied back. The field must outlive the wrapper.
    Rectf* value;
    static const char* GetTypeString() { return "Rectf"; }
    template <class T> void Transfer(T& transfer) {
        // The version is part of the type description only; data transfers carry no trace of it.
        if constexpr (kIsTypeTree<T>)
            transfer.SetVersion(2);
        transfer.Transfer(value->x, "x");
        transfer.Transfer(value->y, "y");
        transfer.Transfer(value->width, "width");
        transfer.Transfer(value->height, "height");
    }
};
struct SerializedVector2 {
    Vector2f* value;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(value->x, "x");
        transfer.Transfer(value->y, "y");
    }
};
struct SerializedVector3 {
    Vector3f* value;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(value->x, "x");
        transfer.Transfer(value->y, "y");
        transfer.Transfer(value->z, "z");
    }
};
struct SerializedVector4 {
    Vector4f* value;
    static const char* GetTypeString() { return "Vector4f"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(value->x, "x");
        transfer.Transfer(value->y, "y");
        transfer.Transfer(value->z, "z");
        transfer.Transfer(value->w, "w");
    }
};

// A vertex as the file holds it: the position only.
struct SerializedSpriteVertex {
    // Held by value, unlike the pointer wrappers above, because a read creates these elements in a
    // temporary vector before any sprite vertex exists.
    Vector3f pos{0.0f, 0.0f, 0.0f};
    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class T> void Transfer(T& transfer) {
        if constexpr (kIsTypeTree<T>)
            transfer.SetVersion(2);
        SerializedVector3 p{&pos};
        transfer.Transfer(p, "pos", kMetaCompactNode);
    }
};

// The class is checked before the cast, so an ID that resolves to some other kind of object gives
// null, just as an unresolved one does.
Texture2D* ResolveTexture(const PPtr<Texture2D>& reference) {
    Object* object = ResolveInstanceID(reference.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(ClassID_Texture2D)
               ? static_cast<Texture2D*>(object)
               : nullptr;
}

// Clearing the lowest set bit leaves nothing for a power of two: 64 & 63 is 0, while 48 & 47 is
// 32. Zero passes too.
bool IsPowerOfTwoOrZero(int v) {
    return (v & (v - 1)) == 0;
}

} // namespace

void SpriteRenderData::UpdateUVs() {
    if (!uvDirty)
        return;
    // Without bit 7 the coordinates are left as they are, and the flag is cleared so that later
    // calls return at once.
    if ((settingsRaw & kSpriteUVsFromTransform) == 0) {
        uvDirty = false;
        return;
    }
    // A texture that does not resolve leaves uvDirty set, so a later call tries again.
    Texture2D* tex = ResolveTexture(texture);
    if (tex == nullptr)
        return;
    float w = static_cast<float>(tex->GetDataWidth());
    float h = static_cast<float>(tex->GetDataHeight());
    // Where a 2D texture's size is not a power of two and the texture reports no support for that,
    // the GL size replaces the data size as the divisor.
    if (tex->GetDimension() == kTexDim2D &&
        (!IsPowerOfTwoOrZero(tex->GetDataWidth()) || !IsPowerOfTwoOrZero(tex->GetDataHeight())) &&
        !tex->IsNonPowerOfTwoSupported()) {
        w = static_cast<float>(tex->GetGLWidth());
        h = static_cast<float>(tex->GetGLHeight());
    }
    // uvTransform holds scale and offset for x, then for y, and maps a position to a texel. With
    // scale 100, offset 32 and a 64 texel wide texture, x = -0.32 gives (-32 + 32) / 64 = 0 and x
    // = 0.32 gives 1.
    for (SpriteVertex& v : vertices) {
        v.uv.x = (uvTransform.x * v.pos.x + uvTransform.y) / w;
        v.uv.y = (uvTransform.z * v.pos.y + uvTransform.w) / h;
    }
    uvDirty = false;
}

Sprite::Sprite(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Sprite::~Sprite() {
    // The device may still be reading the vertices of a batched draw, so the wait comes before
    // m_RD is freed. The users are told next, while the members still exist.
    WaitOnBatchFence();
    NotifyMeshUsers(m_UserList, kMeshDataGone);
    // Unlink every remaining user node (the list's destructor unlinks them too).
}

void Sprite::RegisterClass() {
    // The base class record has to exist before the derived one names it as parent. Both checks
    // make repeated calls harmless.
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    if (FindClassRecord(ClassID_Sprite) != nullptr)
        return;
    ::RegisterClass(ClassID_Sprite, ClassID_NamedObject, "Sprite", sizeof(Sprite),
                    &ProduceObject<Sprite>, false);
}

// An empty mesh passes. With 4 vertices the indices may run from 0 to 3, and the index count must
// form whole triangles.
bool Sprite::ValidateRenderData() const {
    const size_t vertexCount = m_RD.vertices.size();
    if (m_RD.indices.size() % 3 != 0)
        return false;
    return std::all_of(m_RD.indices.begin(), m_RD.indices.end(),
                       [vertexCount](uint16_t i) { return i < vertexCount; });
}

void Sprite::AwakeFromLoad(AwakeFromLoadMode mode) {
    NamedObject::AwakeFromLoad(mode);
    m_RD.UpdateUVs();
}

// The pivot offset is subtracted, so the box is relative to the pivot. A 200 by 100 rectangle at
// 100 texels per unit with offset (50, 0) spans -1.5 to 0.5 in x and -0.5 to 0.5 in y. extraX and
// extraY are added to both corners: they move the box and do not widen it.
AABB Sprite::GetBounds(float extraX, float extraY) const {
    const float ppu = m_PixelsToUnits;
    const float ox = m_Offset.x / ppu, oy = m_Offset.y / ppu;
    const float hw = 0.5f * m_Rect.width / ppu, hh = 0.5f * m_Rect.height / ppu;
    const Vector2f a(extraX - hw - ox, extraY - hh - oy);
    const Vector2f b(extraX + hw - ox, extraY + hh - oy);
    // The box encloses both corners, so a negative size or texel scale still gives a box with
    // non-negative extents (the renderers cull with it).
    const Vector3f minP(std::min(a.x, b.x), std::min(a.y, b.y), -0.1f);
    const Vector3f maxP(std::max(a.x, b.x), std::max(a.y, b.y), 0.1f);
    AABB box;
    box.center = Vector3f((minP.x + maxP.x) * 0.5f, (minP.y + maxP.y) * 0.5f, 0.0f);
    box.extent = Vector3f((maxP.x - minP.x) * 0.5f, (maxP.y - minP.y) * 0.5f, 0.1f);
    return box;
}

// Returns min x, min y, max x, max y as fractions of the GL size: a texture rectangle (16, 0, 32,
// 32) in a 64 by 64 texture gives (0.25, 0, 0.75, 0.5). Without a texture the full 0 to 1 range is
// returned.
Vector4f Sprite::GetOuterUV() const {
    const Texture2D* tex = ResolveTexture(m_RD.texture);
    if (tex == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const float gw = static_cast<float>(tex->GetGLWidth());
    const float gh = static_cast<float>(tex->GetGLHeight());
    const Rectf& r = m_RD.textureRect;
    return Vector4f(r.x / gw, r.y / gh, (r.x + r.width) / gw, (r.y + r.height) / gh);
}

// The margins between m_Rect and the smaller textureRect, in texels, as min x, min y, max x, max
// y. A width of 64 with offset 4 and a texture rectangle 50 wide leaves 64 - 4 - 50 = 10 on the
// far side.
Vector4f Sprite::GetPadding() const {
    const Rectf& r = m_RD.textureRect;
    const Vector2f& o = m_RD.textureRectOffset;
    return Vector4f(o.x, o.y, m_Rect.width - o.x - r.width, m_Rect.height - o.y - r.height);
}

Vector4f Sprite::GetInnerUV() const {
    const Texture2D* tex = ResolveTexture(m_RD.texture);
    if (tex == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const float gw = static_cast<float>(tex->GetGLWidth());
    const float gh = static_cast<float>(tex->GetGLHeight());
    const Rectf& r = m_RD.textureRect;
    // Borders count from the edges of the full rectangle, so the trimmed margin is undone first.
    // With r.x 10, offset 4, width 50, far padding 10 and borders of 8, the start is 6 and the
    // inner span runs from 14 to 10 + 50 - 8 + 10 = 62.
    const float startX = r.x - m_RD.textureRectOffset.x;
    const float startY = r.y - m_RD.textureRectOffset.y;
    const Vector4f padding = GetPadding();
    return Vector4f((startX + m_Border.x) / gw, (startY + m_Border.y) / gh,
                    (r.x + r.width - m_Border.z + padding.z) / gw,
                    (r.y + r.height - m_Border.w + padding.w) / gh);
}

// The room the opposite borders need together, in texels, not world units.
Vector2f Sprite::GetMinSize() const {
    return Vector2f(m_Border.x + m_Border.z, m_Border.y + m_Border.w);
}

void Sprite::WaitOnBatchFence() {
    if (!m_BatchFencePending)
        return;
    GetGfxDevice().WaitOnCPUFence(m_BatchFence);
    // Cleared after the wait, so each fence that was set is waited on at most once.
    m_BatchFencePending = false;
}

// Only marks the sprites; the coordinates change when UpdateUVs next runs on each.
void Sprite::MarkAllUVsDirty() {
    std::vector<Object*> sprites;
    FindObjectsOfClass(ClassID_Sprite, &sprites, false);
    for (Object* object : sprites)
        static_cast<Sprite*>(object)->m_RD.uvDirty = true;
}

template <class TransferFunction> void Sprite::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    constexpr bool kRemap = std::is_same_v<TransferFunction, RemapPPtrTransfer>;
    // The remapping pass only deals with object references, so plain values are skipped here and
    // again below.
    if constexpr (!kRemap) {
        SerializedRectf rect{&m_Rect};
        transfer.Transfer(rect, "m_Rect");
        SerializedVector2 offset{&m_Offset};
        transfer.Transfer(offset, "m_Offset", kMetaCompactNode);
        SerializedVector4 border{&m_Border};
        transfer.Transfer(border, "m_Border", kMetaCompactNode);
        transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
        transfer.Transfer(m_Extrude, "m_Extrude");
    }
    // m_RD, written out field by field inside its own node.
    if constexpr (kIsTypeTree<TransferFunction>)
        transfer.BeginTransfer("m_RD", "SpriteRenderData", &m_RD, 0);
    // The reference travels as a bare instance ID and is stored back afterwards, which is how a
    // read or remapped ID reaches the sprite.
    int32_t textureID = m_RD.texture.GetInstanceID();
    TransferObjectReference(transfer, textureID, "PPtr<Texture2D>", "texture", 0);
    m_RD.texture.SetInstanceID(textureID);
    if constexpr (!kRemap) {
        std::vector<SerializedSpriteVertex> positions;
        // A read starts with an empty list and lets the transfer size it; the other transfers need
        // the current positions filled in first.
        if constexpr (!TransferFunction::IsReading()) {
            positions.resize(m_RD.vertices.size());
            for (size_t i = 0; i < positions.size(); ++i)
                positions[i].pos = m_RD.vertices[i].pos;
        }
        transfer.Transfer(positions, "vertices");
        transfer.Transfer(m_RD.indices, "indices");
        // Indices take two bytes each, so an odd count, such as 3 in 6 bytes, ends off a four-byte
        // boundary.
        transfer.Align();
        if constexpr (TransferFunction::IsReading()) {
            // The file has no texture coordinates, so each vertex starts at zero and UpdateUVs has
            // to supply them.
            m_RD.vertices.assign(positions.size(), SpriteVertex{});
            for (size_t i = 0; i < positions.size(); ++i) {
                m_RD.vertices[i].pos = positions[i].pos;
                m_RD.vertices[i].uv = Vector2f(0.0f, 0.0f);
            }
        }
        SerializedRectf textureRect{&m_RD.textureRect};
        transfer.Transfer(textureRect, "textureRect");
        SerializedVector2 rectOffset{&m_RD.textureRectOffset};
        transfer.Transfer(rectOffset, "textureRectOffset", kMetaCompactNode);
        transfer.Transfer(m_RD.settingsRaw, "settingsRaw");
        SerializedVector4 uvTransform{&m_RD.uvTransform};
        transfer.Transfer(uvTransform, "uvTransform", kMetaCompactNode);
    }
    if constexpr (kIsTypeTree<TransferFunction>)
        transfer.EndTransfer();
    if constexpr (!kRemap)
        transfer.Align();
    if constexpr (TransferFunction::IsReading()) {
        // Bundled render data that would index past its vertices is refused (logged): the
        // sprite keeps no mesh rather than one the renderers would read out of bounds.
        if (!ValidateRenderData()) {
            ONDRA_ERROR_OBJECT("Sprite render data has indices outside its vertices; the mesh "
                               "is dropped",
                               GetInstanceID());
            // Both lists go together; the texture, rectangles and settings that were read are
            // kept.
            m_RD.vertices.clear();
            m_RD.indices.clear();
        }
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Sprite)
