/*
 * Turns a mesh into cooked physics data and kit meshes. Cooking extracts welded triangles, moves
 * the points by the scale if there is one, lets the kit cook them and writes the bytes to a
 * MemoryStream, from which a kit mesh is created. The shape services at the end run the same path
 * without scale for the meshes' cache and pass kit meshes around as integer handles. A failed step
 * is reported upward as false, null or a zero handle.
 */
#include "Physics/MeshCooking.h"

#include "Camera/MeshSupport.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/Stripifier.h"
#include "Meshes/Mesh.h"
#include "Scene/Transform.h"
#include "Scene/WeldVertices.h"
#include "physics/PhysicsKit.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Memory from the aligned operator new must go back through the delete with the same alignment, so
// streams allocate and free only through the two functions below.
constexpr std::align_val_t kStreamAlignment{16};

std::uint8_t* AllocateStream(std::uint32_t size) {
    return size == 0 ? nullptr : static_cast<std::uint8_t*>(::operator new(size, kStreamAlignment));
}
void FreeStream(std::uint8_t* data) {
    if (data != nullptr)
        ::operator delete(data, kStreamAlignment);
}

} // namespace

MemoryStream::MemoryStream(std::uint32_t capacity)
    : m_Capacity(capacity), m_Data(AllocateStream(capacity)) {}

// The const_cast only lets both kinds of stream share one pointer: Write refuses when m_OwnsData
// is false, so the caller's bytes are not changed. They must outlive the stream.
MemoryStream::MemoryStream(const void* data, std::uint32_t size)
    : m_OwnsData(false), m_Capacity(size),
      m_Data(static_cast<std::uint8_t*>(const_cast<void*>(data))) {}

MemoryStream::~MemoryStream() {
    if (m_OwnsData)
        FreeStream(m_Data);
}

void MemoryStream::Read(void* destination, std::uint32_t n) {
    // The sum is made in 64 bits because it could wrap in 32: position 10 plus 0xffffffff would
    // come out as 9 and pass the test.
    if (std::uint64_t(m_ReadPosition) + n > m_Capacity || n == 0)
        return;
    std::memcpy(destination, m_Data + m_ReadPosition, n);
    m_ReadPosition += n;
}

std::uint8_t MemoryStream::ReadByte() {
    std::uint8_t v = 0;
    Read(&v, 1);
    return v;
}
// The value starts at 0 and Read copies all or nothing, so with one byte left this returns 0 and
// the position stays put. Bytes are taken in the machine's own order.
std::uint16_t MemoryStream::ReadWord() {
    std::uint16_t v = 0;
    Read(&v, 2);
    return v;
}
std::uint32_t MemoryStream::ReadDword() {
    std::uint32_t v = 0;
    Read(&v, 4);
    return v;
}
float MemoryStream::ReadFloat() {
    float v = 0;
    Read(&v, 4);
    return v;
}
double MemoryStream::ReadDouble() {
    double v = 0;
    Read(&v, 8);
    return v;
}

bool MemoryStream::Write(const void* source, std::uint32_t n) {
    if (!m_OwnsData)
        return false;
    // From an empty stream, writing 1 byte grows it to 4096; writing 4095 more reaches 4096 >=
    // 4096 and grows it to 8192. A first write of 5000 bytes allocates 10000. The step is never
    // smaller than n, so one growth is enough.
    if (std::uint64_t(m_Size) + n >= m_Capacity) {
        // A write that fills the buffer exactly grows it too.
        const std::uint64_t grown = std::uint64_t(m_Capacity) + (n <= 4096 ? 4096u : 2ull * n);
        // Sizes are 32-bit. Refusing here leaves the stream as it was.
        if (grown > 0xffffffffull)
            return false;
        std::uint8_t* data = AllocateStream(std::uint32_t(grown));
        if (m_Size != 0)
            std::memcpy(data, m_Data, m_Size);
        FreeStream(m_Data);
        m_Data = data;
        m_Capacity = std::uint32_t(grown);
    }
    if (n != 0)
        std::memcpy(m_Data + m_Size, source, n);
    m_Size += n;
    return true;
}

bool ExtractCollisionMeshData(Mesh& mesh, DynamicArray<Vector3f>& vertices,
                              DynamicArray<std::uint16_t>& indices) {
    // Cleared before any test, so that a false return leaves both arrays empty.
    vertices.clear();
    indices.clear();
    const int vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (!mesh.IsReadable()) {
        ONDRA_ERROR_OBJECT("CollisionMeshData couldn't be created because the mesh has been marked "
                           "as non-accessible",
                           mesh.GetInstanceID());
        return false;
    }
    vertices.Resize(std::uint32_t(vertexCount));
    mesh.GetVertexPositions(vertices.data());
    std::vector<std::uint32_t> triangles;
    const std::vector<std::uint8_t>& buffer = mesh.GetIndexBuffer();
    for (int i = 0; i < mesh.GetSubMeshCount(); ++i) {
        const SubMesh& sub = mesh.GetSubMesh(i);
        // Indices take two bytes each. A sub-mesh reaching past the buffer is skipped without
        // failing the rest: first byte 12 with 6 indices ends at 24, too far for a 20-byte buffer.
        if (std::size_t{sub.firstByte} + std::size_t{sub.indexCount} * 2 > buffer.size())
            continue;
        const auto* source = reinterpret_cast<const std::uint16_t*>(buffer.data() + sub.firstByte);
        if (sub.topology == kMeshTopologyTriangles) {
            // The division drops an incomplete last triangle: 8 indices give 6.
            triangles.insert(triangles.end(), source, source + (sub.indexCount / 3) * 3);
        } else if (sub.topology == kMeshTopologyTriangleStrip) {
            AppendDestripifiedIndices(source, int(sub.indexCount), triangles);
        } else {
            // One sub-mesh of another topology rejects the whole mesh. Only the vertices need
            // clearing, as the indices are not filled until after this loop.
            ONDRA_ERROR("Failed to extract collision data: non-triangle mesh.");
            vertices.clear();
            return false;
        }
    }
    indices.Resize(std::uint32_t(triangles.size()));
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] >= std::uint32_t(vertexCount)) {
            ONDRA_ERROR("Failed to extract collision data: an index is past the vertices.");
            vertices.clear();
            indices.clear();
            return false;
        }
        // Narrowing loses nothing, since these indices were read from a 16-bit buffer.
        indices[std::uint32_t(i)] = std::uint16_t(triangles[i]);
    }
    DynamicArray<std::uint16_t> remap;
    // Comes after the range check, because welding follows the indices into the vertices. The
    // remap table is not needed afterwards.
    WeldVertices(vertices, indices, remap);
    return true;
}

bool CookPhysicsMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, std::uint8_t scaleBits,
                     MemoryStream& stream) {
    DynamicArray<Vector3f> vertices;
    DynamicArray<std::uint16_t> indices;
    if (!ExtractCollisionMeshData(mesh, vertices, indices))
        return false;
    std::vector<physkit::Vec3> points(vertices.size());
    for (std::uint32_t i = 0; i < vertices.size(); ++i) {
        const Vector3f v = scaleBits != 0 ? scale.MultiplyPoint3(vertices[i]) : vertices[i];
        points[i] = physkit::Vec3{v.x, v.y, v.z};
    }
    // A lone triangle 0,1,2 becomes 0,1,2,0,1,2, counted as two. The braces copy the three values
    // before the insertion can move the vector's memory.
    std::vector<std::uint16_t> triangles(indices.begin(), indices.end());
    // The kit wants more than one triangle.
    if (triangles.size() == 3)
        triangles.insert(triangles.end(), {triangles[0], triangles[1], triangles[2]});
    std::vector<std::uint8_t> cooked;
    // Convex cooking takes the points alone, so only triangle meshes need the flag for a mirroring
    // scale, which would otherwise leave their faces turned inside out.
    const bool ok =
        convex ? physkit::CookConvexMesh(points.data(), points.size(), cooked)
               : physkit::CookTriangleMesh(points.data(), points.size(), triangles.data(),
                                           triangles.size() / 3,
                                           (scaleBits & kOddNegativeScaleTransform) != 0, cooked);
    if (ok && !stream.Write(cooked.data(), std::uint32_t(cooked.size())))
        return false;
    return ok;
}

physkit::CookedMesh* CookAndCreatePhysicsMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale,
                                              std::uint8_t scaleBits) {
    MemoryStream stream;
    if (!CookPhysicsMesh(mesh, convex, scale, scaleBits, stream))
        return nullptr;
    return physkit::CreateCookedMesh(stream.GetData(), stream.GetSize());
}

MemoryStream* CookPhysicsMeshToStream(Mesh& mesh, bool convex) {
    auto* stream = new MemoryStream();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The result is not returned: a failed cook shows as a stream of size 0, because Write stores
    // a whole block or nothing.
    CookPhysicsMesh(mesh, convex, identity, 0, *stream);
    return stream;
}

namespace {

// A handle is a CookedMesh pointer cast to an integer, 0 when cooking failed, and stands for one
// reference that a release method must drop.
class MeshShapeServices final : public PhysicsShapeServices {
public:
    std::uintptr_t CookMeshShape(Mesh& mesh, bool convex) override {
        Matrix4x4f identity;
        identity.SetIdentity();
        return reinterpret_cast<std::uintptr_t>(
            CookAndCreatePhysicsMesh(mesh, convex, identity, 0));
    }
    std::uintptr_t CreateShapeFromMeshData(Mesh& mesh, bool convex) override {
        return CookMeshShape(mesh, convex);
    }
    // The old handle is neither used nor released here; ReleaseReplacedShape is the call that
    // drops it.
    std::uintptr_t RebuildShape(Mesh& mesh, bool convex, std::uintptr_t) override {
        return CookMeshShape(mesh, convex);
    }
    void ReleaseTriangleMeshShape(std::uintptr_t handle) override { Release(handle); }
    void ReleaseConvexShape(std::uintptr_t handle) override { Release(handle); }
    void ReleaseReplacedShape(std::uintptr_t handle, bool) override { Release(handle); }

private:
    // One reference count serves convex and triangle meshes, so the three release methods can
    // share this.
    static void Release(std::uintptr_t handle) {
        if (handle != 0)
            reinterpret_cast<physkit::CookedMesh*>(handle)->Release();
    }
};

} // namespace

PhysicsShapeServices& PhysicsMeshShapeServices() {
    static MeshShapeServices services;
    return services;
}
