/*
 * Holds the state and fallback behaviour that concrete devices share. Construction sets up the
 * built-in shader parameters and an empty ring of vertex buffers; buffers join and leave that
 * ring, and the reset and loss routines walk it. Texture and extended IDs come from process-wide
 * atomic counters, and a locked process-wide map ties texture IDs to native textures. Per-draw
 * property overrides are copied into pending arrays here. Recording calls only log an error in the
 * base class, and plugin events and resource reloads are passed on to the resource services.
 */
#include "GfxDevice/GfxDevice.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxResourceServices.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/VertexBuffer.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Holds the last ID handed out; 0 means none has been yet.
std::atomic<int> g_TextureIDCounter{0};
std::atomic<int> g_ExtendedIDCounter{0};

// Open-addressing map from texture ID to native texture: empty key -1, deleted key -2,
// a power of two of at least 32 buckets, grown when more than half full.
class NativeTextureMap {
public:
    // Replaces the value of a known key in place; only a new key takes a bucket and can make the
    // table grow.
    void Set(int key, void* value) {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Buckets are allocated on the first Set, so a lookup before that finds nothing.
        if (m_Buckets.empty())
            m_Buckets.assign(32, Bucket{});
        if (Bucket* existing = Find(key)) {
            existing->value = value;
            return;
        }
        // The test counts the entry about to be added: with 32 buckets the 16th still fits (16 * 2
        // = 32), the 17th doubles the table to 64 first. The free half is also what ends the probe
        // loops.
        if ((m_Used + 1) * 2 > m_Buckets.size())
            Grow();
        Insert(key, value);
    }
    // Gives null for an unknown key, and equally for a key registered with a null pointer.
    void* Get(int key) {
        std::lock_guard<std::mutex> guard(m_Lock);
        const Bucket* found = Find(key);
        return found != nullptr ? found->value : nullptr;
    }

private:
    struct Bucket {
        int key = -1;
        void* value = nullptr;
    };
    // The product wraps at 32 bits and callers keep its low bits. As the factor is odd,
    // neighbouring IDs land in different buckets: with 32 buckets, keys 1, 2 and 3 start at 17, 2
    // and 19.
    static size_t Hash(int key) { return size_t(uint32_t(key) * 2654435761u); }
    // The caller must hold the lock. The returned pointer is good only until the table grows,
    // which moves the buckets.
    Bucket* Find(int key) {
        // Negative values mark empty and deleted buckets, so they can never be looked up as keys.
        if (m_Buckets.empty() || key < 0)
            return nullptr;
        // The bucket count is a power of two, so size - 1 works as a mask and replaces a modulo.
        const size_t mask = m_Buckets.size() - 1;
        for (size_t i = Hash(key) & mask, probes = 0; probes < m_Buckets.size();
             i = (i + 1) & mask, ++probes) {
            if (m_Buckets[i].key == key)
                return &m_Buckets[i];
            // An empty bucket ends the chain, since an insert would have used it. A deleted one
            // (-2) does not stop the search, as the key may lie beyond it.
            if (m_Buckets[i].key == -1)
                return nullptr;
        }
        return nullptr;
    }
    // Does not check for duplicates or for room: the caller must know that the key is absent and
    // that a bucket is free, or the loop would not end.
    void Insert(int key, void* value) {
        const size_t mask = m_Buckets.size() - 1;
        size_t i = Hash(key) & mask;
        while (m_Buckets[i].key >= 0)
            i = (i + 1) & mask;
        m_Buckets[i] = Bucket{key, value};
        ++m_Used;
    }
    // Entries are inserted afresh because their place depends on the mask, which changes with the
    // size. The count restarts at zero since Insert raises it again; markers of deleted keys are
    // left behind.
    void Grow() {
        std::vector<Bucket> old;
        old.swap(m_Buckets);
        m_Buckets.assign(old.size() * 2, Bucket{});
        m_Used = 0;
        for (const Bucket& b : old)
            if (b.key >= 0)
                Insert(b.key, b.value);
    }

    std::mutex m_Lock;
    std::vector<Bucket> m_Buckets;
    size_t m_Used = 0;
};

NativeTextureMap& NativeTextures() {
    // Built on first use, which C++ guarantees to happen once even when several threads arrive
    // together.
    static NativeTextureMap map;
    return map;
}

const char kNoRecording[] = "GfxDevice does not support recording";

} // namespace

// `after` must itself be linked or be a sentinel, because its next pointer is followed. That
// pointer is read before it is overwritten, otherwise the rest of the ring would be lost.
void GfxDeviceListNode::InsertAfter(GfxDeviceListNode& after) {
    Unlink();
    m_Previous = &after;
    m_Next = after.m_Next;
    after.m_Next->m_Previous = this;
    after.m_Next = this;
}

// Does nothing on a node that is not linked, so it may be called repeatedly. The ring always has a
// sentinel, so both neighbours exist and no end case is needed.
void GfxDeviceListNode::Unlink() {
    if (m_Next == nullptr)
        return;
    m_Next->m_Previous = m_Previous;
    m_Previous->m_Next = m_Next;
    m_Next = m_Previous = nullptr;
}

GfxDevice::GfxDevice() {
    BuiltinShaderParams::Initialize();
    OnCreate();
}

// Resets the flags and points each stage at this device's default parameter indices. The list is
// made only when there is none, so a further call keeps the buffers already registered.
void GfxDevice::OnCreate() {
    m_IsRecording = false;
    m_InsideFrame = false;
    m_IsThreadable = false;
    m_InvertProjectionMatrix = 0;
    m_FramebufferDepthFormat = 0;
    for (auto& indices : m_CurrentBuiltinParamIndices)
        indices = &m_DefaultBuiltinParamIndices;
    if (m_VBOList == nullptr) {
        m_VBOList = new GfxDeviceListNode;
        m_VBOList->MakeSentinel();
    }
}

GfxDevice::~GfxDevice() {
    // Buffers still listed stay alive; they are only unlinked.
    if (m_VBOList != nullptr) {
        // Unlinking leaves each node's pointers null, so a buffer that outlives the device no
        // longer refers to the freed sentinel.
        while (m_VBOList->Next() != m_VBOList)
            m_VBOList->Next()->Unlink();
        delete m_VBOList;
        m_VBOList = nullptr;
    }
    FreeStaticBatchIndexBuffer();
}

void GfxDevice::SetInvertProjectionMatrix(bool invert) {
    // The flip below negates values in place, so a repeated call with the same setting must stop
    // here or it would undo the flip.
    if (int(invert) == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = invert;
    m_BuiltinParamValues.GetWritableVectorParam(kShaderVecProjectionParams).x =
        invert ? -1.0f : 1.0f;
    float* projection = m_BuiltinParamValues.GetWritableMatrixParam(kShaderMatProj);
    // In a column-major matrix, elements 5 and 13 are the y scale and the y translation; negating
    // them turns the image upside down.
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, const FloatPropertyRef&,
                                    const PropertySheet*) {
    ONDRA_ERROR(kNoRecording);
}

void GfxDevice::SetWorldMatrixAndType(const float matrix[16], int transformType) {
    SetWorldMatrix(matrix);
    // The masked bits choose the normalization and bit 2 the front-face flip: a type of 4 gives (4
    // >> 2) & 1 = 1, so faces flip.
    SetWorldTransformType(transformType & kTransformNormalizationMask, (transformType >> 2) & 1);
}

void GfxDevice::SetInverseScale(float invScale) {
    // The scale travels in w; x, y and z are zero.
    m_BuiltinParamValues.instanceScale = Vector4f(0.0f, 0.0f, 0.0f, invScale);
}

void GfxDevice::RecordSetMaterial(const VectorPropertyRef&, const VectorPropertyRef&,
                                  const VectorPropertyRef&, const VectorPropertyRef&,
                                  const FloatPropertyRef&, const PropertySheet*) {
    ONDRA_ERROR(kNoRecording);
}

void GfxDevice::RecordSetColor(const VectorPropertyRef&, const PropertySheet*) {
    ONDRA_ERROR(kNoRecording);
}

void GfxDevice::RecordEnableFog(int, const FloatPropertyRef&, const FloatPropertyRef&,
                                const FloatPropertyRef&, const VectorPropertyRef&,
                                const PropertySheet*) {
    ONDRA_ERROR(kNoRecording);
}

void GfxDevice::SetMaterialProperties(const PropertyBlock& block) {
    // Old overrides go first, so an empty block simply leaves none pending.
    m_PendingPropertyRecords.clear();
    m_PendingPropertyValues.clear();
    if (block.GetPropertyCount() > 0)
        m_PendingPropertyRecords.Assign(block.GetProperties(),
                                        block.GetProperties() + block.GetPropertyCount());
    if (block.GetValueCount() > 0) {
        // Value words: float bits, or a texture's ID bits.
        const auto* words = reinterpret_cast<const uint32_t*>(block.GetValues());
        m_PendingPropertyValues.Assign(words, words + block.GetValueCount());
    }
}

// Messages are appended to what outErrors already holds, and the program is returned as created
// whether or not there were any.
GpuProgram* GfxDevice::CreateGpuProgram(const char* source, ShaderErrors& outErrors) {
    GpuProgramCreationOutput output;
    GpuProgram* program = CreateGpuProgramFromText(source, output);
    if (output.errors != nullptr)
        outErrors.Append(*output.errors);
    return program;
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program) {
    delete program;
}

int GfxDevice::RegisterConstantBuffer(int, int) {
    return 0;
}

void GfxDevice::AddBatchingStats(int batchedPrimitives, int batchedVertices, int batchedDrawCalls) {
    // One call stands for one batch however many draws it merged: merging 5 draws adds 1 here and
    // 5 to batchedDrawCalls.
    ++m_Stats.batches;
    m_Stats.batchedPrimitives += batchedPrimitives;
    m_Stats.batchedVertices += batchedVertices;
    m_Stats.batchedDrawCalls += batchedDrawCalls;
}

void GfxDevice::SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors,
                                          RenderSurfaceHandle depth, int mipLevel, int face,
                                          uint32_t) {
    // The flags are dropped here; the call is the same as the plain one.
    SetRenderTargets(count, colors, depth, mipLevel, face);
}

// Both sides must be within the limit, which itself is allowed; the two formats play no part.
bool GfxDevice::IsRenderTextureSizeSupported(int width, int height, int, int) {
    return width <= gGraphicsCaps.maxRenderTextureSize &&
           height <= gGraphicsCaps.maxRenderTextureSize;
}

TextureID GfxDevice::CreateTextureID() {
    // fetch_add returns the value before the addition, so the first ID is 1 and concurrent callers
    // get different IDs.
    return g_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

int GfxDevice::PeekTextureIDCounter() {
    return g_TextureIDCounter.load();
}

void GfxDevice::RegisterNativeTexture(TextureID texture, void* nativeTexture) {
    NativeTextures().Set(texture, nativeTexture);
}

void* GfxDevice::GetNativeTextureFromID(TextureID texture) {
    return NativeTextures().Get(texture);
}

void GfxDevice::IssuePluginEvent(int eventID) {
    GfxResourceServicesSlot().Get().DispatchPluginEvent(*this, eventID);
}

int GfxDevice::CreateExtendedID() {
    return g_ExtendedIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

// Shape 0 is a cube and shape 1 a dodecahedron, both centred on (x, y, z) and sent through the
// device's immediate calls. An unknown shape draws nothing and logs an error.
void GfxDevice::ImmediateShape(float x, float y, float z, float size, int shape) {
    if (shape == 0) {
        ImmediateBegin(kPrimitiveQuads);
        ImmediateNormal(0, 0, 0);
        // `size` is half the edge: size 1 around the origin spans -1 to 1. The corners of each
        // quad run counter-clockwise seen from outside.
        const float lx = x - size, hx = x + size, ly = y - size, hy = y + size, lz = z - size,
                    hz = z + size;
        // z = lo, z = hi
        ImmediateVertex(hx, ly, lz), ImmediateVertex(lx, ly, lz), ImmediateVertex(lx, hy, lz),
            ImmediateVertex(hx, hy, lz);
        ImmediateVertex(lx, ly, hz), ImmediateVertex(hx, ly, hz), ImmediateVertex(hx, hy, hz),
            ImmediateVertex(lx, hy, hz);
        // x = lo, x = hi (y, z)
        ImmediateVertex(lx, hy, lz), ImmediateVertex(lx, ly, lz), ImmediateVertex(lx, ly, hz),
            ImmediateVertex(lx, hy, hz);
        ImmediateVertex(hx, ly, lz), ImmediateVertex(hx, hy, lz), ImmediateVertex(hx, hy, hz),
            ImmediateVertex(hx, ly, hz);
        // y = lo, y = hi (x, z)
        ImmediateVertex(lx, ly, lz), ImmediateVertex(hx, ly, lz), ImmediateVertex(hx, ly, hz),
            ImmediateVertex(lx, ly, hz);
        ImmediateVertex(hx, hy, lz), ImmediateVertex(lx, hy, lz), ImmediateVertex(lx, hy, hz),
            ImmediateVertex(hx, hy, hz);
        ImmediateEnd();
        return;
    }
    if (shape == 1) {
        // Regular dodecahedron: 20 unit directions in four rings of five, 12 pentagons.
        static const float kRingZ[4] = {0.795f, 0.188f, -0.188f, -0.795f};
        static const float kRingR[4] = {0.607f, 0.982f, 0.982f, 0.607f};
        static const float kRingPhase[4] = {0.0f, 0.0f, 36.0f, 36.0f};
        float v[20][3];
        for (int ring = 0; ring < 4; ++ring)
            for (int k = 0; k < 5; ++k) {
                // Rings 2 and 3 are turned by 36 degrees against rings 0 and 1, so vertex 1 of
                // ring 2 stands at 36 + 72 = 108 degrees.
                const float a = (kRingPhase[ring] + 72.0f * float(k)) * 3.1415927f / 180.0f;
                float* p = v[ring * 5 + k];
                // Directions are given to three decimals.
                p[0] = std::round(kRingR[ring] * std::cos(a) * 1000.0f) / 1000.0f;
                p[1] = std::round(kRingR[ring] * std::sin(a) * 1000.0f) / 1000.0f;
                p[2] = kRingZ[ring];
            }
        // Faces as vertex indices (top, upper band, lower band, bottom).
        int faces[12][5];
        faces[0][0] = 0, faces[0][1] = 1, faces[0][2] = 2, faces[0][3] = 3, faces[0][4] = 4;
        for (int k = 0; k < 5; ++k) {
            const int n = (k + 1) % 5;
            // An upper side face takes two vertices each from rings 0 and 1 and one from ring 2;
            // the lower faces mirror this. The modulo closes the ring: k = 4 gives n = 0 and the
            // face 4, 9, 14, 5, 0.
            const int f[5] = {k, 5 + k, 10 + k, 5 + n, n};
            std::memcpy(faces[1 + k], f, sizeof(f));
            const int g[5] = {10 + k, 15 + k, 15 + n, 10 + n, 5 + n};
            std::memcpy(faces[6 + k], g, sizeof(g));
        }
        // Listed backwards so that the bottom face, like the others, runs counter-clockwise seen
        // from outside.
        faces[11][0] = 19, faces[11][1] = 18, faces[11][2] = 17, faces[11][3] = 16,
        faces[11][4] = 15;
        // At size 1 the top ring lies at 0.795 * 1.258408, about 1.0004, so the flat faces are
        // about `size` from the centre, like the sides of the cube.
        const float r = size * 1.258408f;
        ImmediateBegin(kPrimitiveTriangles);
        ImmediateNormal(0, 0, 0);
        // Each pentagon becomes a fan of three triangles around its first vertex, 36 triangles in
        // all.
        for (const auto& face : faces)
            for (int t = 1; t < 4; ++t) {
                const int corners[3] = {face[0], face[t], face[t + 1]};
                for (int c : corners)
                    ImmediateVertex(x + v[c][0] * r, y + v[c][1] * r, z + v[c][2] * r);
            }
        ImmediateEnd();
        return;
    }
    ONDRA_ERROR("Unknown ImmediateShape");
}

void GfxDevice::RegisterVBO(VBO& vbo) {
    // The sentinel's previous node is the tail, so buffers are appended and later visited in order
    // of registration. In an empty list the tail is the sentinel itself.
    vbo.ListNode().InsertAfter(*m_VBOList->Previous());
}

void GfxDevice::UnregisterVBO(VBO& vbo) {
    vbo.ListNode().Unlink();
}

int GfxDevice::CountListedVBOs() const {
    int count = 0;
    for (GfxDeviceListNode* n = m_VBOList->Next(); n != m_VBOList; n = n->Next())
        ++count;
    return count;
}

void GfxDevice::ResetDynamicVBs() {
    for (GfxDeviceListNode* n = m_VBOList->Next(); n != m_VBOList;) {
        // The next node is read before the buffer is touched, so the walk goes on even if Recreate
        // unlinks this one.
        GfxDeviceListNode* next = n->Next();
        VBOFromListNode(n)->Recreate();
        n = next;
    }
    // The shared dynamic buffer is recreated separately, after the listed ones.
    GetDynamicVBO().Recreate();
}

void GfxDevice::MarkAllVBOsLost() {
    for (GfxDeviceListNode* n = m_VBOList->Next(); n != m_VBOList;) {
        GfxDeviceListNode* next = n->Next();
        VBOFromListNode(n)->MarkBuffersLost();
        n = next;
    }
}

void GfxDevice::ReloadGraphicsResources(int flags) {
    GfxResourceServices& services = GfxResourceServicesSlot().Get();
    // The bits are independent and are handled in the order 4, 2, 1: flags of 6 reload the
    // textures, then the shaders, and leave the render textures alone.
    if (flags & 4)
        services.ReloadAllTextures();
    if (flags & 2)
        services.ReloadAllShaders();
    if (flags & 1)
        services.ReleaseAllRenderTextures();
}

void GfxThreadableDevice::SetShadersMainThread(const GpuProgramSet&, const PropertySheet*) {
    ONDRA_ERROR("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}
