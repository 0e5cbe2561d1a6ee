#pragma once
// Mesh cooking: a mesh's triangles (welded, strips unrolled) into the kit's cooked bytes, and
// from those bytes into kit meshes. All on the main thread.

#include "Core/Containers/DynamicArray.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector3.h"

#include <cstdint>

class Mesh;
class PhysicsShapeServices;
namespace physkit {
class CookedMesh;
}

// Bytes in memory: an owning stream (growing as it is written) or a window on caller memory
// (read only).
class MemoryStream {
public:
    explicit MemoryStream(std::uint32_t capacity = 0);
    MemoryStream(const void* data, std::uint32_t size);
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Nothing is read (the destination keeps its value) when fewer than n bytes remain.
    void Read(void* destination, std::uint32_t n);
    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDword();
    float ReadFloat();
    double ReadDouble();
    // False on a stream over caller memory.
    bool Write(const void* source, std::uint32_t n);
    bool WriteByte(std::uint8_t v) { return Write(&v, 1); }
    bool WriteWord(std::uint16_t v) { return Write(&v, 2); }
    bool WriteDword(std::uint32_t v) { return Write(&v, 4); }
    bool WriteFloat(float v) { return Write(&v, 4); }
    bool WriteDouble(double v) { return Write(&v, 8); }

    const std::uint8_t* GetData() const { return m_Data; }
    std::uint32_t GetSize() const { return m_Size; }
    std::uint32_t GetCapacity() const { return m_Capacity; }
    std::uint32_t GetReadPosition() const { return m_ReadPosition; }

private:
    bool m_OwnsData = true;
    std::uint32_t m_ReadPosition = 0;
    std::uint32_t m_Size = 0;
    std::uint32_t m_Capacity = 0;
    std::uint8_t* m_Data = nullptr;
};

// The mesh's positions and its triangles as 16-bit indices, strips unrolled and identical
// positions welded; false (after logging) for an unreadable mesh or one with sub-meshes of
// other primitives, false silently with no vertices.
bool ExtractCollisionMeshData(Mesh& mesh, DynamicArray<Vector3f>& vertices,
                              DynamicArray<std::uint16_t>& indices);
// Cooks into the stream; with scale bits the vertices are moved by the matrix first, and a
// mirroring scale (bit 4) turns the triangles round.
bool CookPhysicsMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, std::uint8_t scaleBits,
                     MemoryStream& stream);
// A kit mesh held once by the caller, or null.
physkit::CookedMesh* CookAndCreatePhysicsMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale,
                                              std::uint8_t scaleBits);
// A new stream with the unscaled cooking (empty or partial when cooking failed); the caller
// deletes it.
MemoryStream* CookPhysicsMeshToStream(Mesh& mesh, bool convex);

// The meshes' shape cache services: handles are kit meshes held by the cache.
PhysicsShapeServices& PhysicsMeshShapeServices();
