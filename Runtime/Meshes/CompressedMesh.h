#pragma once
// The quantised form of a mesh: every vertex channel, the indices and the skin packed into
// bit-packed number vectors. Values are written one after another, least significant bit
// first, filling each byte from bit 0 upward.

#include <cstddef>
#include <cstdint>
#include <vector>

class Mesh;
struct Quaternionf;

// Floats quantised over their range (serialized type "PackedBitVector", with range).
struct PackedFloatVector {
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

    // chunkCount chunks of itemsPerChunk floats, chunkStride bytes apart. With widen the bit
    // size grows by ceil(log2(range)) (a zero range keeps it); always within 0-32.
    void PackFloats(const void* source, int itemsPerChunk, int chunkStride, int chunkCount,
                    int bitSize, bool widen);
    // chunkCount −1: all items. The caller has checked the item range with HasItems.
    void UnpackFloats(void* destination, int itemsPerChunk, int chunkStride, int firstItem,
                      int chunkCount) const;
    // The bit size is 0-32 and the data holds every item.
    bool IsConsistent() const;
};

// Unsigned integers in the fewest bits that hold the largest (type "PackedBitVector").
struct PackedIntVector {
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

    void PackInts(const uint32_t* values, int count);
    void PackInts16(const uint16_t* values, int count);
    void UnpackInts(uint32_t* destination) const;
    void UnpackInts16(uint16_t* destination) const;
    bool IsConsistent() const;
};

// Unit quaternions in 32 bits each: the largest component's index and sign in 3 bits, the
// others in 9, 10 and 10 bits.
struct PackedQuatVector {
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
    }

    void PackQuaternions(const float* quaternions, int count); // x, y, z, w each
    void UnpackQuaternions(float* destination) const;
    bool IsConsistent() const { return m_Data.size() >= std::size_t{m_NumItems} * 4; }
};

struct CompressedMesh {
    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_BindPoses;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_BindPoses, "m_BindPoses");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_Colors, "m_Colors");
    }

    // Level 1, 2 or 3 (other levels pack with 0 bits).
    void Compress(Mesh& mesh, int level);
    // Checks every stored count and size first; false (logged, the mesh untouched) when they
    // do not describe one mesh.
    bool Decompress(Mesh& mesh) const;
};
