#pragma once
// Turns triangle lists into one triangle strip and strips back into triangle lists, with the
// stable radix sort the stripifier builds its adjacency with.

#include <cstdint>
#include <vector>

// Stable LSD radix sort of 32-bit keys, returning ranks (indices of the keys in ascending
// order). A sort of the same number of keys as the previous one starts from the previous
// order, so sorting by key A and then by key B orders by B, ties by A. Buffers are reused.
class RadixSort {
public:
    const uint32_t* Sort(const uint32_t* keys, uint32_t count, bool signedKeys);
    const uint32_t* Sort(const int32_t* keys, uint32_t count) {
        return Sort(reinterpret_cast<const uint32_t*>(keys), count, true);
    }
    // Forgets the previous order: the next sort starts from 0, 1, ..., count - 1.
    void ResetRanks() { m_Count = 0; }
    const uint32_t* Ranks() const { return m_Ranks.data(); }

private:
    std::vector<uint32_t> m_Ranks;
    std::vector<uint32_t> m_Ranks2;
    uint32_t m_Count = 0;
};

// Clears `out`; false for 0 indices, a count past the size guards, or input the stripifier
// can not join into exactly one strip (an edge of three or more triangles). Otherwise `out`
// holds the one strip (its capacity set to exactly the strip length first).
bool StripifyIndices(const uint32_t* indices, uint32_t indexCount, std::vector<uint32_t>& out);
bool StripifyIndices(const uint16_t* indices, uint32_t indexCount, std::vector<uint32_t>& out);

// Triangles of a strip that are not degenerate.
int CountTrianglesInStrip(const uint16_t* strip, int indexCount);
// Writes the strip's triangles (winding restored on odd positions); returns indices written.
int Destripify(const uint16_t* strip, int indexCount, uint16_t* outTriangles, int capacity);
// Appends the strip's triangles to a 32-bit index list.
void AppendDestripifiedIndices(const uint16_t* strip, int indexCount, std::vector<uint32_t>& out);

// The strips before joining (for tests and tools): lengths and concatenated vertices.
bool StripifyToStrips(const uint32_t* indices, uint32_t indexCount,
                      std::vector<uint32_t>& outLengths, std::vector<uint32_t>& outVertices);
// Joins strips into one with degenerate triangles.
void JoinStrips(const std::vector<uint32_t>& lengths, const std::vector<uint32_t>& vertices,
                std::vector<uint32_t>& out);
