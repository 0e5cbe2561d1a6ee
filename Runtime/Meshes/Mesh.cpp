/*
 * Keeps a mesh's vertices, 16-bit indices, sub-meshes, skin weights and blend shapes in CPU
 * memory, and builds a shared device buffer from them on demand. Edits wait for the render fence,
 * change the CPU copy and mark vertices or indices dirty; the next GetSharedVBO call sees the
 * flags and uploads. Sub-mesh index ranges lie back to back in one byte buffer, so resizing one
 * range moves the ones after it. Bounds, bone boxes and reduced bone weights are derived from this
 * data and are recomputed or dropped when it changes. After loading, a mesh that need not stay
 * readable may give up its CPU copies once the device buffer exists, so work that reads them has
 * to come first.
 */
#include "Meshes/Mesh.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Containers/IndexFreeList.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix3x3.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/Stripifier.h"
#include "GfxDevice/VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The list is a function-local static, so it is built on first use and does not depend on the
// start-up order of other globals. All meshes share it.
IndexFreeList& MeshNumbers() {
    static IndexFreeList list;
    return list;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The box starts inside out, with min at +infinity and max at -infinity, so the first point passed
// to Encapsulate becomes both corners without a special case.
MinMaxAABB EmptyMinMax() {
    return MinMaxAABB{{kInfinity, kInfinity, kInfinity}, {-kInfinity, -kInfinity, -kInfinity}};
}

void Encapsulate(MinMaxAABB& box, const Vector3f& p) {
    box.min =
        Vector3f(std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z));
    box.max =
        Vector3f(std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z));
}

// A box that took in no points is still inverted and infinite, and averaging its corners would
// give NaN, so it becomes a default AABB instead. Otherwise the extent is half the size: x from -1
// to 3 gives centre 1 and extent 2.
AABB ToCenterExtent(const MinMaxAABB& box) {
    if (box.IsEmpty() || box.min.x > box.max.x || box.min.y > box.max.y || box.min.z > box.max.z)
        return AABB{};
    return AABB{Vector3f((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                         (box.min.z + box.max.z) * 0.5f),
                Vector3f((box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f,
                         (box.max.z - box.min.z) * 0.5f)};
}

// Adds up the stream's start, the channel's offset within a vertex and stride times vertex. It
// checks nothing: callers first make sure that HasFloatPositions holds and that the vertex is
// below the vertex count. The memcpy avoids any alignment demand on the interleaved data.
Vector3f ReadPosition(const VertexData& data, uint32_t vertex) {
    const ChannelInfo& info = data.GetChannel(kShaderChannelVertex);
    const StreamInfo& stream = data.GetStream(info.stream);
    Vector3f p;
    std::memcpy(&p,
                data.GetDataPtr() + stream.offset + info.offset + size_t{stream.stride} * vertex,
                sizeof(p));
    return p;
}

// Guards ReadPosition, which copies three raw floats. With no vertex data, or with positions in
// another format, the bounds code reads nothing and ends up with empty boxes.
bool HasFloatPositions(const VertexData& data) {
    const ChannelInfo& info = data.GetChannel(kShaderChannelVertex);
    return data.GetDataPtr() != nullptr && info.dimension == 3 &&
           info.format == kChannelFormatFloat;
}

} // namespace

// A new mesh starts with one empty sub-mesh, the same state Clear returns to, so sub-mesh 0 can be
// filled without calling SetSubMeshCount first.
Mesh::Mesh(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_SubMeshes(1), m_Users(this) {}

// Cleanup may already have run before the destructor does. Repeating it is harmless for the mesh's
// own resources, because the fence flag, buffer pointer and mesh number are each reset once
// handled. The loop takes the first intermediate user off the list until none is left, so no node
// stays linked to a dead mesh.
Mesh::~Mesh() {
    Mesh::CleanupBeforeDelete();
    m_Users.Clear();
    while (!m_IntermediateUsers.IsEmpty())
        m_IntermediateUsers.head.next->Unlink();
}

void Mesh::RegisterClass() {
    // The base class record has to exist before Mesh names it as its parent. The lookup keeps it
    // from being registered a second time.
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(ClassID_Mesh, ClassID_NamedObject, "Mesh", sizeof(Mesh), &ProduceObject<Mesh>,
                    false);
}

// The order matters: the render thread must be done with the data first, then users hear of the
// deletion while the mesh is still whole, and only then are the physics shapes, device buffer and
// number given back.
bool Mesh::CleanupBeforeDelete() {
    WaitOnRenderThreadUse();
    m_Users.SendMessage(EngineMessages::kOnDidModifyMeshDelete);
    NotifyMeshUsers(m_IntermediateUsers, kMeshDataGone);
    m_PhysicsShapes.Release();
    DeleteDeviceBuffer();
    ReleaseMeshNumber();
    return NamedObject::CleanupBeforeDelete();
}

// Zero stands for "no number", so a second call releases nothing and the same number cannot go
// back to the list twice.
void Mesh::ReleaseMeshNumber() {
    if (m_MeshNumber != 0)
        MeshNumbers().Release(m_MeshNumber);
    m_MeshNumber = 0;
}

// Without a graphics device the pointer is just dropped. Resetting the channel mask matters as
// much as the pointer: GetSharedVBO compares against it, and a stale mask would make it believe
// the channels are still uploaded.
void Mesh::DeleteDeviceBuffer() {
    if (m_DeviceBuffer != nullptr && IsGfxDevice())
        GetGfxDevice().DeleteVBO(m_DeviceBuffer);
    m_DeviceBuffer = nullptr;
    m_DeviceBufferChannels = 0;
}

// Skin weights or blend shape channels select the skinned stream split. The answer therefore
// changes when either becomes empty or non-empty, and the vertices must then be reformatted, as
// SetBoneWeights does through RefreshVertexLayout.
const VertexStreamsLayout& Mesh::GetStreamsLayout() const {
    return !m_Skin.empty() || !m_Shapes.channels.empty() ? kStreamsLayoutSkinned
                                                         : kStreamsLayoutSingle;
}

// Compressed layouts are used only where the hardware reads half-float vertices. Any compression
// level other than 1 or 2 gets the default layout.
const VertexChannelsLayout& Mesh::GetChannelsLayout() const {
    if (gGraphicsCaps.hasHalfFloatVertex) {
        if (m_StreamCompression == 2)
            return kChannelsLayoutCompressedAggressive;
        if (m_StreamCompression == 1)
            return kChannelsLayoutCompressed;
    }
    return kChannelsLayoutDefault;
}

// Returns the channels that were added, so a caller can fill them. Going from mask 0b0011 to
// 0b0101 returns 0b0100. When count, mask and both layouts already match, it returns 0 without
// waiting on the fence or touching the data.
uint32_t Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channelMask,
                              const VertexStreamsLayout& streams,
                              const VertexChannelsLayout& channels) {
    const uint32_t previous = m_VertexData.GetChannelMask();
    if (vertexCount == m_VertexData.GetVertexCount() && channelMask == previous &&
        m_VertexData.ConformsToStreamsLayout(streams) &&
        m_VertexData.ConformsToChannelsLayout(channels))
        return 0;
    WaitOnRenderThreadUse();
    m_VertexData.Resize(vertexCount, channelMask, streams, channels);
    // A skin holds one influence per vertex, and GetCachedBoneBounds gives up when the sizes
    // differ, so it follows the new count. An empty skin stays empty, since filling it would turn
    // the mesh into a skinned one.
    if (!m_Skin.empty())
        m_Skin.resize(vertexCount);
    return m_VertexData.GetChannelMask() & ~previous;
}

uint32_t Mesh::ReformatVertices(uint32_t vertexCount, uint32_t channelMask) {
    return ResizeVertices(vertexCount, channelMask, GetStreamsLayout(), GetChannelsLayout());
}

// Fills the chosen channels for a range of vertices: colour with 0xFF bytes, the second UV set
// from the first where there is one, and the rest with zeros. Channels the mesh lacks are skipped.
void Mesh::InitChannelsToDefault(uint32_t firstVertex, uint32_t count, uint32_t channelMask) {
    if (m_VertexData.GetDataPtr() == nullptr)
        return;
    // Clamps the range to the existing vertices without letting the unsigned subtraction wrap.
    // With 100 vertices, first 90 and count 20 leaves 10, and first 120 leaves 0.
    count = std::min(count, m_VertexData.GetVertexCount() -
                                std::min(firstVertex, m_VertexData.GetVertexCount()));
    for (int c = 0; c < kShaderChannelCount; ++c) {
        if ((channelMask & (1u << c)) == 0 || !m_VertexData.HasChannel(c))
            continue;
        const ChannelInfo& info = m_VertexData.GetChannel(c);
        const StreamInfo& stream = m_VertexData.GetStream(info.stream);
        const size_t bytes = size_t(GetChannelFormatSize(info.format)) * info.dimension;
        uint8_t* p = m_VertexData.GetDataPtr() + stream.offset + info.offset +
                     size_t{stream.stride} * firstVertex;
        const bool copyUV0 =
            c == kShaderChannelTexCoord1 && m_VertexData.HasChannel(kShaderChannelTexCoord0);
        const ChannelInfo& uv0 = m_VertexData.GetChannel(kShaderChannelTexCoord0);
        const StreamInfo& uv0Stream = m_VertexData.GetStream(uv0.stream);
        for (uint32_t v = 0; v < count; ++v, p += stream.stride) {
            if (c == kShaderChannelColor) {
                std::memset(p, 0xFF, bytes);
            } else if (copyUV0) {
                const uint8_t* source = m_VertexData.GetDataPtr() + uv0Stream.offset + uv0.offset +
                                        size_t{uv0Stream.stride} * (firstVertex + v);
                // Raw bytes can be copied only between equal formats, and no more than the smaller
                // of the two channels holds, so neither the source nor the target is overrun.
                // Different formats fall back to zeros.
                if (uv0.format == info.format)
                    std::memcpy(
                        p, source,
                        std::min(bytes, size_t(GetChannelFormatSize(uv0.format)) * uv0.dimension));
                else
                    std::memset(p, 0, bytes);
            } else {
                std::memset(p, 0, bytes);
            }
        }
    }
}

// Colours have to be created while the CPU vertices exist, so nothing happens once they are gone.
// The new channel is filled with 0xFF at once, so that geometry without colours of its own is not
// tinted by a shader that multiplies by vertex colour.
void Mesh::AddColorChannelIfNeeded(uint32_t requiredChannels) {
    if (m_VertexData.GetDataPtr() == nullptr || (requiredChannels & kVertexChannelMaskColor) == 0 ||
        m_VertexData.HasChannel(kShaderChannelColor))
        return;
    ReformatVertices(m_VertexData.GetVertexCount(),
                     m_VertexData.GetChannelMask() | kVertexChannelMaskColor);
    InitChannelsToDefault(0, m_VertexData.GetVertexCount(), kVertexChannelMaskColor);
}

// The flags are only ever raised here; UpdateSharedVBO lowers them after an upload. Collision
// shapes and bone boxes depend on positions and indices, so a change of colours or UVs alone
// leaves them valid. Users are messaged on every call.
void Mesh::SetChannelsDirty(uint32_t changedChannels, bool indicesChanged) {
    m_VerticesDirty |= changedChannels != 0;
    m_IndicesDirty |= indicesChanged;
    if ((changedChannels & kVertexChannelMaskPosition) != 0 || indicesChanged) {
        m_PhysicsShapes.MarkStale();
        m_CachedBoneBounds.clear();
    }
    m_Users.SendMessage(EngineMessages::kOnDidModifyMesh);
}

// With keepVertexLayout the channels and their layout survive at zero vertices, which suits a mesh
// that is refilled in the same format. Otherwise the vertex data is swapped for an empty one.
void Mesh::Clear(bool keepVertexLayout) {
    WaitOnRenderThreadUse();
    // Taken before the data is emptied, because afterwards the mask could no longer tell
    // SetChannelsDirty which channels went away.
    const uint32_t previous = m_VertexData.GetChannelMask();
    m_SubMeshes.assign(1, SubMesh());
    m_Shapes.Clear();
    m_IndexBuffer.clear();
    if (m_VertexData.GetVertexCount() != 0 || m_VertexData.GetDataPtr() != nullptr) {
        if (keepVertexLayout) {
            m_VertexData.Resize(0, previous, m_VertexData.GetStreamsLayout(),
                                m_VertexData.GetChannelsLayout());
        } else {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    DropSkinCaches();
    SetChannelsDirty(previous, true);
}

// Must run before CPU data that a queued draw may still read is changed or freed. The flag makes
// repeated calls cheap: only the first one after SetRenderFence can block.
void Mesh::WaitOnRenderThreadUse() {
    if (!m_RenderFencePending)
        return;
    if (IsGfxDevice())
        GetGfxDevice().WaitOnCPUFence(m_RenderFence);
    m_RenderFencePending = false;
}

void Mesh::SetRenderFence(uint32_t fence) {
    m_RenderFence = fence;
    m_RenderFencePending = true;
}

void Mesh::MessageUsers(const MessageIdentifier& message) {
    m_Users.SendMessage(message);
}

// Makes this mesh a copy of the source's vertices, skin, indices and sub-meshes, with positions
// and directions put through the matrix. Copying a mesh onto itself does nothing.
void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix) {
    if (&source == this)
        return;
    // The copy is rewritten even when its layout stays (a scaled copy a batch still reads).
    WaitOnRenderThreadUse();
    const VertexData& from = source.m_VertexData;
    const uint32_t channels = from.GetChannelMask();
    const uint32_t count = from.GetVertexCount();
    m_Skin = source.m_Skin; // before the resize, so the layout follows the skin
    ReformatVertices(count, channels);
    if (from.GetDataPtr() != nullptr && m_VertexData.GetDataPtr() != nullptr) {
        // Same channels in both: copy (and convert where needed), then transform in place.
        VertexData::CopyChannels(count, channels, from.GetStreams(), from.GetChannels(),
                                 from.GetDataPtr(), m_VertexData.GetStreams(),
                                 m_VertexData.GetChannels(), m_VertexData.GetDataPtr());
        // Normals need the inverse transpose to stay perpendicular under uneven scale. Scaling x
        // by 2 turns the normal (0.707, 0.707, 0) into (0.354, 0.707, 0), which normalises to
        // (0.447, 0.894, 0).
        Matrix3x3f normalMatrix;
        normalMatrix.FromMatrix4x4(matrix);
        normalMatrix.InvertTranspose();
        auto transformDirection = [&](uint8_t* p) {
            Vector3f v;
            std::memcpy(&v, p, sizeof(v));
            v = normalMatrix.MultiplyVector3(v);
            const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            // A direction that collapses to almost nothing becomes zero rather than being divided
            // by a tiny length, which would give huge or NaN values.
            v = length > 0.00001f ? Vector3f(v.x / length, v.y / length, v.z / length)
                                  : Vector3f(0.0f, 0.0f, 0.0f);
            // Only the first three floats are written back, so a fourth component, such as the
            // handedness of a tangent, keeps its copied value.
            std::memcpy(p, &v, sizeof(v));
        };
        for (int c :
             {int(kShaderChannelVertex), int(kShaderChannelNormal), int(kShaderChannelTangent)}) {
            const ChannelInfo& info = m_VertexData.GetChannel(c);
            // The loop works on raw floats. A channel that is absent, has fewer than three
            // components or is stored in another format stays as CopyChannels left it.
            if (info.dimension < 3 || info.format != kChannelFormatFloat)
                continue;
            const StreamInfo& stream = m_VertexData.GetStream(info.stream);
            uint8_t* p = m_VertexData.GetDataPtr() + stream.offset + info.offset;
            for (uint32_t v = 0; v < count; ++v, p += stream.stride) {
                if (c == kShaderChannelVertex) {
                    Vector3f point;
                    std::memcpy(&point, p, sizeof(point));
                    point = matrix.MultiplyPoint3(point);
                    std::memcpy(p, &point, sizeof(point));
                } else {
                    transformDirection(p);
                }
            }
        }
    }
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(channels, true);
    DropSkinCaches();
}

// ---- Indices, sub-meshes and bounds ----

uint16_t* Mesh::GetSubMeshIndices(int subMesh) {
    if (subMesh < 0 || subMesh >= GetSubMeshCount() || m_IndexBuffer.empty() ||
        m_SubMeshes[subMesh].firstByte >= m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[subMesh].firstByte);
}

// Quads count as two triangles each and leftover indices are ignored: 10 quad indices give (10 /
// 4) * 2 = 4. A strip of n indices counts n - 2 triangles, and the max keeps strips of 0 or 1
// index from counting below zero.
int Mesh::GetPrimitiveCount() const {
    int total = 0;
    for (const SubMesh& s : m_SubMeshes) {
        const int n = static_cast<int>(s.indexCount);
        switch (s.topology) {
        case kMeshTopologyTriangles:
            total += n / 3;
            break;
        case kMeshTopologyTriangleStrip:
            total += std::max(n - 2, 0);
            break;
        case kMeshTopologyQuads:
            total += (n / 4) * 2;
            break;
        case kMeshTopologyLines:
            total += n / 2;
            break;
        case kMeshTopologyLineStrip:
            total += std::max(n - 1, 0);
            break;
        case kMeshTopologyPoints:
            total += n;
            break;
        default:
            break;
        }
    }
    return total;
}

// Adds to `out` without clearing it, which lets GetTriangles join the sub-meshes by calling it in
// turn. Indices come out widened to 32 bits and as a plain triangle list.
void Mesh::AppendTriangles(std::vector<uint32_t>& out, int subMesh) const {
    if (subMesh < 0 || subMesh >= GetSubMeshCount()) {
        ONDRA_ERROR("Failed getting triangles. Submesh index is out of bounds.");
        return;
    }
    const SubMesh& s = m_SubMeshes[subMesh];
    // Lines and points make no triangles, even when the sub-mesh holds no indices yet.
    if (s.topology != kMeshTopologyTriangles && s.topology != kMeshTopologyQuads &&
        s.topology != kMeshTopologyTriangleStrip) {
        ONDRA_ERROR("Failed getting triangles. Submesh topology is lines or points.");
        return;
    }
    // The sum is made in size_t because doubling a large index count could wrap in 32 bits and
    // pass the check.
    if (s.indexCount == 0 || size_t{s.firstByte} + size_t{s.indexCount} * 2 > m_IndexBuffer.size())
        return;
    const auto* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + s.firstByte);
    switch (s.topology) {
    case kMeshTopologyTriangles:
        out.insert(out.end(), indices, indices + s.indexCount);
        break;
    case kMeshTopologyQuads:
        for (uint32_t q = 0; q + 4 <= s.indexCount; q += 4) {
            // Splits the quad along the diagonal from its first to its third corner and keeps the
            // winding: 0, 1, 2, 3 becomes 0, 1, 2 and 0, 2, 3.
            const uint32_t quad[6] = {indices[q], indices[q + 1], indices[q + 2],
                                      indices[q], indices[q + 2], indices[q + 3]};
            out.insert(out.end(), quad, quad + 6);
        }
        break;
    default:
        AppendDestripifiedIndices(indices, static_cast<int>(s.indexCount), out);
        break;
    }
}

// A sub-mesh of lines or points logs an error and adds nothing, while the others are still
// collected.
void Mesh::GetTriangles(std::vector<uint32_t>& out) const {
    out.clear();
    for (int i = 0; i < GetSubMeshCount(); ++i)
        AppendTriangles(out, i);
}

void Mesh::GetTrianglesOfSubmesh(std::vector<uint32_t>& out, int subMesh) const {
    out.clear();
    AppendTriangles(out, subMesh);
}

void Mesh::CopyIndicesFrom(const Mesh& source) {
    if (&source == this)
        return;
    WaitOnRenderThreadUse();
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
}

// Counts below zero are treated as zero, and zero drops every index. Asking for the current count
// changes nothing.
void Mesh::SetSubMeshCount(int count, bool recalculateBounds) {
    WaitOnRenderThreadUse();
    count = std::max(count, 0);
    const int current = GetSubMeshCount();
    if (count == current)
        return;
    if (count == 0) {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
    } else if (count < current) {
        // Ranges are contiguous, so everything from the first removed sub-mesh onwards can be cut
        // off. With three sub-meshes of 6 indices each, shrinking to 1 cuts at byte 12. The min
        // keeps a bad offset from growing the buffer.
        m_IndexBuffer.resize(std::min<size_t>(m_SubMeshes[count].firstByte, m_IndexBuffer.size()));
        m_SubMeshes.resize(count);
    } else {
        // Added sub-meshes are empty and start at the end of the buffer, which keeps the ranges
        // back to back for a later SetIndices.
        SubMesh added;
        added.firstByte = static_cast<uint32_t>(m_IndexBuffer.size());
        m_SubMeshes.resize(count, added);
        if (recalculateBounds)
            RecalculateBounds();
    }
}

// Replaces the indices of one sub-mesh and shifts those behind it. All checks come before the
// first change, so a false return leaves the mesh as it was. With kDontAssignIndices only the size
// and topology are set: bytes already in the range stay and added ones are zero.
bool Mesh::SetIndices(const void* indices, uint32_t count, int subMesh, int topology,
                      uint32_t flags) {
    WaitOnRenderThreadUse();
    const bool assign = (flags & kDontAssignIndices) == 0;
    if (indices == nullptr && count > 0 && assign) {
        ONDRA_ERROR("failed setting triangles. triangles is NULL");
        return false;
    }
    if (subMesh < 0 || subMesh >= GetSubMeshCount()) {
        ONDRA_ERROR("Failed setting triangles. Submesh index is out of bounds.");
        return false;
    }
    if (topology == kMeshTopologyTriangles && count % 3 != 0) {
        ONDRA_ERROR("Failed setting triangles. The number of supplied triangle indices must be a "
                    "multiple of 3.");
        return false;
    }
    const uint32_t vertexCount = m_VertexData.GetVertexCount();
    if (assign) {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t index = (flags & kIndices16Bit) != 0
                                       ? static_cast<const uint16_t*>(indices)[i]
                                       : static_cast<const uint32_t*>(indices)[i];
            if (index >= vertexCount) {
                ONDRA_ERROR("Failed setting triangles. Some indices are referencing out of bounds "
                            "vertices.");
                return false;
            }
        }
    }
    SubMesh& target = m_SubMeshes[subMesh];
    const size_t begin = target.firstByte;
    const size_t oldBytes = size_t{target.indexCount} * 2;
    const size_t newBytes = size_t{count} * 2;
    // Grows or shrinks at the end of this sub-mesh's own range, so the bytes of later sub-meshes
    // move along intact. Going from 3 to 6 indices at offset 0 inserts 6 bytes at byte 6.
    if (newBytes > oldBytes)
        m_IndexBuffer.insert(m_IndexBuffer.begin() + static_cast<ptrdiff_t>(begin + oldBytes),
                             newBytes - oldBytes, 0);
    else if (newBytes < oldBytes)
        m_IndexBuffer.erase(m_IndexBuffer.begin() + static_cast<ptrdiff_t>(begin + newBytes),
                            m_IndexBuffer.begin() + static_cast<ptrdiff_t>(begin + oldBytes));
    target.indexCount = count;
    target.topology = topology;
    // Each later start is derived from the range before it, so this has to run in rising order and
    // after the new count is stored. In the same example the next sub-mesh moves from byte 6 to
    // byte 12.
    for (size_t k = size_t(subMesh) + 1; k < m_SubMeshes.size(); ++k)
        m_SubMeshes[k].firstByte = m_SubMeshes[k - 1].firstByte + 2 * m_SubMeshes[k - 1].indexCount;
    if (assign) {
        auto* out = reinterpret_cast<uint16_t*>(m_IndexBuffer.data() + begin);
        if ((flags & kIndices16Bit) != 0) {
            if (count != 0)
                std::memcpy(out, indices, newBytes);
        } else {
            for (uint32_t i = 0; i < count; ++i)
                out[i] = static_cast<uint16_t>(static_cast<const uint32_t*>(indices)[i]);
        }
    }
    // The shortcut takes the whole mesh's vertex range and box without scanning the indices, so
    // m_LocalAABB should be up to date before the call. The other path reads the indices just
    // stored and so has to follow the copy.
    if ((flags & kUseMeshBounds) != 0) {
        target.firstVertex = 0;
        target.vertexCount = vertexCount;
        target.localAABB = m_LocalAABB;
    } else {
        UpdateSubMeshVertexRange(subMesh);
        if ((flags & kDontRecalculateSubMeshBounds) == 0) {
            CalculateSubMeshBounds(m_SubMeshes[subMesh]);
            NotifyBoundsChanged();
        }
    }
    SetChannelsDirty(0, true);
    return true;
}

namespace {

// The smallest and largest of `count` (> 0) 16-bit indices, as plain reductions the compiler
// turns into vector code.
struct IndexRange16 {
    uint32_t lo;
    uint32_t hi;
};
// With a count of zero it would return the inverted start values 0xFFFF and 0, so callers handle
// empty sub-meshes themselves.
IndexRange16 RangeOf(const uint16_t* indices, size_t count) {
    uint16_t lo = 0xFFFF;
    uint16_t hi = 0;
    for (size_t i = 0; i < count; ++i) {
        lo = std::min(lo, indices[i]);
        hi = std::max(hi, indices[i]);
    }
    return {lo, hi};
}

// Indices 4, 9, 6 give firstVertex 4 and vertexCount 6. The range also covers vertices in between
// that no index uses.
void SetVertexRange(SubMesh& s, IndexRange16 range) {
    s.firstVertex = range.lo;
    s.vertexCount = range.hi - range.lo + 1;
}

} // namespace

// Replaces all sub-meshes in one go with triangle lists laid end to end in `indices`. `counts`
// holds one entry per sub-mesh, as does `subMeshBounds` unless it is null, in which case the boxes
// are computed. A count of zero sub-meshes empties the mesh's indices.
bool Mesh::SetTriangleIndices16(const uint16_t* indices, const uint32_t* counts, int subMeshCount,
                                const AABB* subMeshBounds) {
    WaitOnRenderThreadUse();
    if (subMeshCount < 0)
        return false;
    size_t total = 0;
    for (int i = 0; i < subMeshCount; ++i) {
        if (counts[i] % 3 != 0) {
            ONDRA_ERROR("Failed setting triangles. The number of supplied triangle indices must "
                        "be a multiple of 3.");
            return false;
        }
        total += counts[i];
    }
    if (indices == nullptr && total > 0) {
        ONDRA_ERROR("failed setting triangles. triangles is NULL");
        return false;
    }
    // One pass over the indices gives each sub-mesh's vertex range and, from the largest index,
    // the bounds check; nothing changes until every index is known to be in range.
    constexpr int kInlineRanges = 32;
    // Up to 32 sub-meshes keep their ranges on the stack, which spares a heap allocation in the
    // common case.
    IndexRange16 inlineRanges[kInlineRanges];
    std::vector<IndexRange16> manyRanges;
    IndexRange16* ranges = inlineRanges;
    if (subMeshCount > kInlineRanges) {
        manyRanges.resize(static_cast<size_t>(subMeshCount));
        ranges = manyRanges.data();
    }
    const uint32_t vertexCount = m_VertexData.GetVertexCount();
    uint32_t largest = 0;
    // Tells "no indices at all" from "largest index is 0". Without it, a call with only empty
    // sub-meshes would fail on a mesh without vertices, since 0 >= 0.
    bool any = false;
    const uint16_t* run = indices;
    for (int i = 0; i < subMeshCount; ++i) {
        if (counts[i] == 0) {
            ranges[i] = {0, 0};
            continue;
        }
        ranges[i] = RangeOf(run, counts[i]);
        largest = std::max(largest, ranges[i].hi);
        any = true;
        run += counts[i];
    }
    if (any && largest >= vertexCount) {
        ONDRA_ERROR("Failed setting triangles. Some indices are referencing out of bounds "
                    "vertices.");
        return false;
    }
    // Resizing can move the buffer, so `indices` must not point into this mesh's own index data.
    m_IndexBuffer.resize(total * 2);
    if (total != 0)
        std::memcpy(m_IndexBuffer.data(), indices, total * 2);
    m_SubMeshes.resize(static_cast<size_t>(subMeshCount));
    uint32_t firstByte = 0;
    for (int i = 0; i < subMeshCount; ++i) {
        SubMesh& s = m_SubMeshes[i];
        s.firstByte = firstByte;
        s.indexCount = counts[i];
        s.topology = kMeshTopologyTriangles;
        // Counts of 6 and 3 place the sub-meshes at bytes 0 and 12 and fill 18 bytes in total.
        firstByte += 2 * counts[i];
        if (counts[i] == 0) {
            s.firstVertex = 0;
            s.vertexCount = 0;
        } else {
            SetVertexRange(s, ranges[i]);
        }
        if (subMeshBounds != nullptr)
            s.localAABB = subMeshBounds[i];
        else
            CalculateSubMeshBounds(s);
    }
    NotifyBoundsChanged();
    SetChannelsDirty(0, true);
    return true;
}

// An empty sub-mesh, or one whose range runs past the buffer, gets a range of zero vertices
// instead of being read.
void Mesh::UpdateSubMeshVertexRange(int subMesh) {
    if (subMesh < 0 || subMesh >= GetSubMeshCount())
        return;
    SubMesh& s = m_SubMeshes[subMesh];
    if (s.indexCount == 0 ||
        size_t{s.firstByte} + size_t{s.indexCount} * 2 > m_IndexBuffer.size()) {
        s.firstVertex = 0;
        s.vertexCount = 0;
        return;
    }
    const auto* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + s.firstByte);
    SetVertexRange(s, RangeOf(indices, s.indexCount));
}

// Boxes only the vertices this sub-mesh's indices refer to, in their base positions and without
// blend shapes. Out-of-range indices are skipped, and if nothing could be read the result is a
// default AABB.
void Mesh::CalculateSubMeshBounds(SubMesh& s) const {
    MinMaxAABB box = EmptyMinMax();
    if (s.indexCount != 0 && HasFloatPositions(m_VertexData) &&
        size_t{s.firstByte} + size_t{s.indexCount} * 2 <= m_IndexBuffer.size()) {
        const auto* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + s.firstByte);
        for (uint32_t i = 0; i < s.indexCount; ++i)
            if (indices[i] < m_VertexData.GetVertexCount())
                Encapsulate(box, ReadPosition(m_VertexData, indices[i]));
    }
    s.localAABB = ToCenterExtent(box);
}

// Tells both kinds of user: registered ones by message and intermediate ones through their list.
// It must follow the change of bounds, so that those who read them in response see the new values.
void Mesh::NotifyBoundsChanged() {
    m_Users.SendMessage(EngineMessages::kOnDidModifyMeshBounds);
    NotifyMeshUsers(m_IntermediateUsers, kMeshDataChanged);
}

// Sets only the box of the whole mesh; the sub-mesh boxes stay as they are.
void Mesh::SetBounds(const AABB& bounds) {
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

void Mesh::RecalculateBounds() {
    MinMaxAABB box = EmptyMinMax();
    const uint32_t vertexCount = m_VertexData.GetVertexCount();
    if (HasFloatPositions(m_VertexData)) {
        for (uint32_t v = 0; v < vertexCount; ++v)
            Encapsulate(box, ReadPosition(m_VertexData, v));
        // The box also takes in each blend shape vertex moved by its full offset. Every offset is
        // applied alone to the base position, so sums of several shapes are not covered.
        for (const BlendShapeVertex& b : m_Shapes.vertices) {
            if (b.index >= vertexCount)
                continue;
            const Vector3f p = ReadPosition(m_VertexData, b.index);
            Encapsulate(box, Vector3f(p.x + b.vertex.x, p.y + b.vertex.y, p.z + b.vertex.z));
        }
    }
    m_LocalAABB = ToCenterExtent(box);
    for (SubMesh& s : m_SubMeshes)
        CalculateSubMeshBounds(s);
    NotifyBoundsChanged();
}

// ---- Skinning data ----

void Mesh::DropSkinCaches() {
    m_CachedBoneBounds.clear();
    m_CachedBones2.clear();
    m_CachedBones1.clear();
    m_MaxBoneIndex = -1;
}

// Takes one influence per vertex; a count of 0 removes the skin, even with a null pointer. A
// rejected call keeps the old weights, and the caches dropped before the check are rebuilt from
// them on demand.
bool Mesh::SetBoneWeights(const BoneInfluence* influences, int count) {
    WaitOnRenderThreadUse();
    DropSkinCaches();
    if (count != 0 &&
        (count < 0 || uint32_t(count) != m_VertexData.GetVertexCount() || influences == nullptr)) {
        ONDRA_ERROR("Mesh.boneWeights is out of bounds. The supplied array needs to be the same "
                    "size as the Mesh.vertices array.");
        return false;
    }
    if (count != 0) {
        m_Skin.assign(influences, influences + count);
        m_Users.SendMessage(EngineMessages::kOnDidModifyMesh);
    } else {
        m_Skin.clear();
    }
    // Gaining or losing a skin changes the result of GetStreamsLayout, so the vertices are
    // rearranged to match. If the layout already fits, this does nothing.
    RefreshVertexLayout();
    return true;
}

// Four bones return the stored weights directly; two and one are built on first request and kept.
// Other counts, or a mesh without a skin, give null. The pointer belongs to the mesh and goes
// stale when the weights change.
const void* Mesh::GetBoneWeights(int bonesPerVertex) {
    if (m_Skin.empty())
        return nullptr;
    if (bonesPerVertex == 4)
        return m_Skin.data();
    if (bonesPerVertex == 2) {
        if (m_CachedBones2.size() != m_Skin.size()) {
            m_CachedBones2.resize(m_Skin.size());
            for (size_t i = 0; i < m_Skin.size(); ++i) {
                const BoneInfluence& in = m_Skin[i];
                // Dropping the last two weights would leave a sum below one, so the first two are
                // rescaled: 0.5 and 0.3 become 0.625 and 0.375. A zero sum yields zero weights
                // instead of a division by zero. The first two slots are used as they stand,
                // without looking for the largest weights.
                const float sum = in.weight[0] + in.weight[1];
                BoneInfluence2& out = m_CachedBones2[i];
                out.weight[0] = sum != 0.0f ? in.weight[0] / sum : 0.0f;
                out.weight[1] = sum != 0.0f ? in.weight[1] / sum : 0.0f;
                out.boneIndex[0] = in.boneIndex[0];
                out.boneIndex[1] = in.boneIndex[1];
            }
        }
        return m_CachedBones2.data();
    }
    if (bonesPerVertex == 1) {
        if (m_CachedBones1.size() != m_Skin.size()) {
            m_CachedBones1.resize(m_Skin.size());
            for (size_t i = 0; i < m_Skin.size(); ++i)
                m_CachedBones1[i] = m_Skin[i].boneIndex[0];
        }
        return m_CachedBones1.data();
    }
    return nullptr;
}

// Scans the skin once and keeps the answer until DropSkinCaches resets it to -1. A mesh without a
// skin reports 0.
int Mesh::GetMaxBoneIndex() {
    if (m_MaxBoneIndex < 0) {
        int largest = 0;
        for (const BoneInfluence& in : m_Skin)
            for (int k = 0; k < 4; ++k)
                largest = std::max(largest, in.boneIndex[k]);
        m_MaxBoneIndex = largest;
    }
    return m_MaxBoneIndex;
}

// Gives one box per bind pose, in that bone's space. The cache counts as valid while its size
// equals the number of bind poses, so clearing it is what forces a rebuild.
const std::vector<MinMaxAABB>& Mesh::GetCachedBoneBounds() {
    if (m_CachedBoneBounds.size() == m_BindPose.size())
        return m_CachedBoneBounds;
    // A bone that moves no vertex keeps this inverted box, so a caller has to test for that before
    // using it. The same holds for all boxes when positions cannot be read or the skin does not
    // match the vertices.
    m_CachedBoneBounds.assign(m_BindPose.size(), EmptyMinMax());
    const uint32_t vertexCount = m_VertexData.GetVertexCount();
    if (!HasFloatPositions(m_VertexData) || m_Skin.size() != vertexCount)
        return m_CachedBoneBounds;
    // These hold how far blend shapes can carry each vertex, one shape at a time. A vertex at x =
    // 1 with offsets +2 and -3 ranges from -2 to 3.
    std::vector<Vector3f> lower(vertexCount), upper(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
        lower[v] = upper[v] = ReadPosition(m_VertexData, v);
    for (const BlendShapeVertex& b : m_Shapes.vertices) {
        if (b.index >= vertexCount)
            continue;
        const Vector3f base = ReadPosition(m_VertexData, b.index);
        const Vector3f p(base.x + b.vertex.x, base.y + b.vertex.y, base.z + b.vertex.z);
        Vector3f& lo = lower[b.index];
        Vector3f& hi = upper[b.index];
        lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    const int boneCount = static_cast<int>(m_BindPose.size());
    for (uint32_t v = 0; v < vertexCount; ++v) {
        for (int k = 0; k < 4; ++k) {
            const int bone = m_Skin[v].boneIndex[k];
            // Written as a negated comparison so that a NaN weight is skipped too. Unused slots
            // with zero weight must not count, or their bone index would stretch the box of a bone
            // that does not move the vertex.
            if (!(m_Skin[v].weight[k] > 0.0f) || bone < 0 || bone >= boneCount)
                continue;
            Encapsulate(m_CachedBoneBounds[bone], m_BindPose[bone].MultiplyPoint3(lower[v]));
            Encapsulate(m_CachedBoneBounds[bone], m_BindPose[bone].MultiplyPoint3(upper[v]));
        }
    }
    return m_CachedBoneBounds;
}

// ---- Device buffers and loading ----

VertexBufferData Mesh::BuildVertexBufferData(uint32_t channelMask) {
    // Has to come first, because adding colours rearranges the vertex data that the description on
    // the next line is taken from.
    AddColorChannelIfNeeded(channelMask);
    VertexBufferData data = m_VertexData.GetBufferData();
    if (!m_VertexData.HasChannel(kShaderChannelTexCoord1) &&
        m_VertexData.HasChannel(kShaderChannelTexCoord0)) {
        // A shader that asks for a second UV set on a mesh with only one reads the first: the
        // channel entry is pointed at the same bytes, and the stream's mask is extended to declare
        // it. No vertex data is duplicated.
        const ChannelInfo& uv0 = data.channels[kShaderChannelTexCoord0];
        data.channels[kShaderChannelTexCoord1] = uv0;
        data.streams[uv0.stream].channelMask |= kVertexChannelMaskTexCoord1;
    }
    return data;
}

// The result borrows the index buffer and must be used before that changes; the pointer stays null
// when there are no indices. Each topology in use sets its own bit, so values 0 and 2 give mask 5,
// and the range test avoids an undefined shift.
MeshIndexBufferData Mesh::BuildIndexBufferData() const {
    MeshIndexBufferData data;
    if (!m_IndexBuffer.empty())
        data.indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    data.count = GetIndexCount();
    for (const SubMesh& s : m_SubMeshes)
        if (s.topology >= 0 && s.topology < 32)
            data.topologyMask |= 1u << s.topology;
    return data;
}

// Returns the buffer, first uploading whatever is dirty or lacking. It can return null, for
// instance when the mesh has no indices or there is no graphics device.
VBO* Mesh::GetSharedVBO(uint32_t requiredChannels) {
    // Such a mesh may have released its CPU vertices after loading, so an existing buffer is
    // handed out as it is, without trying to rebuild it.
    if (!m_IsReadable && !m_KeepVertices && m_DeviceBuffer != nullptr)
        return m_DeviceBuffer;
    // A dynamic buffer whose contents were lost is refilled from the CPU copy, even though the
    // mesh itself has not changed.
    if (m_Dynamic && m_DeviceBuffer != nullptr && m_DeviceBuffer->IsVertexBufferLost())
        m_VerticesDirty = true;
    const uint32_t needed = requiredChannels != 0 ? requiredChannels : kVertexChannelMaskPosition;
    // Finds channels the buffer does not hold yet: needing 0b101 when it has 0b011 leaves 0b100,
    // which triggers an upload.
    if ((needed & ~m_DeviceBufferChannels) != 0 || m_VerticesDirty || m_IndicesDirty)
        UpdateSharedVBO(needed);
    return m_DeviceBuffer;
}

// A mesh without indices has nothing to draw, so its buffer is deleted. The early returns leave
// the dirty flags raised, so a later call tries again.
void Mesh::UpdateSharedVBO(uint32_t channelMask) {
    if (m_IndexBuffer.empty()) {
        DeleteDeviceBuffer();
        return;
    }
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (m_DeviceBuffer == nullptr) {
        m_DeviceBuffer = device.CreateVBO();
        if (m_DeviceBuffer == nullptr)
            return;
        m_DeviceBuffer->SetAuxFlag(m_DeviceBufferHint);
    }
    // Channels uploaded earlier are kept in the new set. Otherwise two users with different needs
    // would make the buffer be rebuilt back and forth.
    const uint32_t channels = channelMask | m_DeviceBufferChannels;
    if (m_VerticesDirty || (channelMask & ~m_DeviceBufferChannels) != 0) {
        if (m_Dynamic)
            m_DeviceBuffer->SetVertexStreamMode(0, 2);
        m_DeviceBuffer->UpdateVertexData(BuildVertexBufferData(channels));
    }
    if (m_IndicesDirty) {
        const MeshIndexBufferData indices = BuildIndexBufferData();
        m_DeviceBuffer->UpdateIndexData(IndexBufferData{indices.indices, indices.count});
    }
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    m_DeviceBufferChannels = channels;
}

// Fills a buffer supplied by the caller and leaves the shared buffer and the dirty flags alone.
// False means there were no indices and `vbo` was not touched.
bool Mesh::UploadToVBO(uint32_t channelMask, VBO& vbo) {
    if (m_IndexBuffer.empty())
        return false;
    vbo.UpdateVertexData(BuildVertexBufferData(channelMask));
    const MeshIndexBufferData indices = BuildIndexBufferData();
    vbo.UpdateIndexData(IndexBufferData{indices.indices, indices.count});
    return true;
}

void Mesh::RefreshVertexLayout() {
    ReformatVertices(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask());
}

// Uploads a freshly loaded mesh and then frees CPU copies that nobody asked to keep. Skinned
// meshes return before any upload here and keep their data.
void Mesh::UploadAfterLoad() {
    DropSkinCaches();
    RefreshVertexLayout();
    if (m_IsReadable) {
        if (m_Skin.empty())
            UpdateSharedVBO(m_VertexData.GetChannelMask());
        return;
    }
    if (!m_Skin.empty())
        return;
    // If the vertices are about to be released, colours are requested now, because
    // AddColorChannelIfNeeded cannot create them once the CPU data is gone.
    UpdateSharedVBO(m_VertexData.GetChannelMask() |
                    (m_KeepVertices ? 0u : uint32_t{kVertexChannelMaskColor}));
    if (m_DeviceBuffer == nullptr)
        return;
    // The CPU copies may still be read by a batch of the last frame.
    WaitOnRenderThreadUse();
    // A buffer that draws straight from client memory still needs the vertices, so they are freed
    // only when it has its own copy. The indices below follow the same rule.
    if (!m_KeepVertices && !m_DeviceBuffer->IsVertexDataClientSide()) {
        m_VertexData.Deallocate();
        m_DeviceBuffer->UnloadSourceVertices();
    }
    if (!m_KeepIndices && !m_DeviceBuffer->IsIndexDataClientSide()) {
        m_IndexBuffer.clear();
        // Clearing a vector keeps its capacity, so this asks for the memory itself to be given
        // back.
        m_IndexBuffer.shrink_to_fit();
    }
}

void Mesh::AwakeFromLoad(AwakeFromLoadMode mode) {
    NamedObject::AwakeFromLoad(mode);
    // Physics is told before UploadAfterLoad, which may free the vertices and indices that
    // collision shapes are built from.
    m_PhysicsShapes.OnMeshChanged(*this, static_cast<int>(mode));
    UploadAfterLoad();
    // A mesh that is awakened again keeps the number it already has.
    if (m_MeshNumber == 0)
        m_MeshNumber = MeshNumbers().Allocate();
}

// Passes on only the two usage bits that concern shape creation and masks out the others.
void Mesh::AwakeFromLoadThreaded() {
    m_PhysicsShapes.CreateFromFlags(*this,
                                    m_MeshUsageFlags & (MeshPhysicsShapeCache::kRebuildShapes |
                                                        MeshPhysicsShapeCache::kTriangleMeshShape));
}

// ---- Checks of loaded data ----

bool Mesh::ValidateLoadedData() const {
    const uint32_t vertexCount = m_VertexData.GetVertexCount();
    if (m_IndexBuffer.size() % 2 != 0) {
        ONDRA_ERROR_OBJECT("Mesh index buffer has an odd byte count", GetInstanceID());
        return false;
    }
    uint64_t expectedFirst = 0;
    for (const SubMesh& s : m_SubMeshes) {
        // Computed in 64 bits so that large stored values cannot wrap. Each sub-mesh must start
        // where the previous one ended: 6 and 3 indices require starts at 0 and 12. SetIndices and
        // SetSubMeshCount rely on this.
        const uint64_t end = uint64_t{s.firstByte} + uint64_t{s.indexCount} * 2;
        if (s.firstByte % 2 != 0 || s.firstByte != expectedFirst || end > m_IndexBuffer.size() ||
            s.topology < kMeshTopologyTriangles || s.topology > kMeshTopologyPoints) {
            ONDRA_ERROR_OBJECT("Mesh sub-mesh lies outside its index buffer", GetInstanceID());
            return false;
        }
        expectedFirst = end;
    }
    const auto* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    for (size_t i = 0; i < m_IndexBuffer.size() / 2; ++i) {
        if (indices[i] >= vertexCount) {
            ONDRA_ERROR_OBJECT("Mesh indices reference vertices beyond the vertex count",
                               GetInstanceID());
            return false;
        }
    }
    if (!m_Skin.empty()) {
        if (m_Skin.size() != vertexCount) {
            ONDRA_ERROR_OBJECT("Mesh bone weights do not match the vertex count", GetInstanceID());
            return false;
        }
        // The max lets a skin without any bind poses pass as long as its bone indices are all 0.
        const int32_t bones = static_cast<int32_t>(m_BindPose.size());
        for (const BoneInfluence& in : m_Skin)
            for (int k = 0; k < 4; ++k)
                if (in.boneIndex[k] < 0 || in.boneIndex[k] >= std::max(bones, 1)) {
                    ONDRA_ERROR_OBJECT("Mesh bone indices lie outside the bind poses",
                                       GetInstanceID());
                    return false;
                }
    }
    for (const BlendShapeVertex& b : m_Shapes.vertices)
        if (b.index >= vertexCount) {
            ONDRA_ERROR_OBJECT("Mesh blend shape references vertices beyond the vertex count",
                               GetInstanceID());
            return false;
        }
    // A shape names a run of the shared vertex list, and the sum is widened so that it cannot wrap
    // past the check. Below, channels refer to runs of shapes in the same way, with negative
    // values refused first.
    for (const MeshBlendShape& shape : m_Shapes.shapes)
        if (uint64_t{shape.firstVertex} + shape.vertexCount > m_Shapes.vertices.size()) {
            ONDRA_ERROR_OBJECT("Mesh blend shape lies outside its vertices", GetInstanceID());
            return false;
        }
    if (m_Shapes.fullWeights.size() != m_Shapes.shapes.size()) {
        ONDRA_ERROR_OBJECT("Mesh blend shape weights do not match the shapes", GetInstanceID());
        return false;
    }
    for (const MeshBlendShapeChannel& channel : m_Shapes.channels)
        if (channel.frameIndex < 0 || channel.frameCount < 0 ||
            int64_t{channel.frameIndex} + channel.frameCount > int64_t(m_Shapes.shapes.size())) {
            ONDRA_ERROR_OBJECT("Mesh blend shape channel frames lie outside the shapes",
                               GetInstanceID());
            return false;
        }
    return true;
}
