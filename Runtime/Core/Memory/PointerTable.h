#pragma once
// Records the user pointer of every live allocation of an allocator: one bit per 16-byte
// granule of the address space, in four levels so that the ownership test is a fixed
// table walk. The 64-bit form covers 48-bit addresses: root by bits 47-36, second level by
// bits 35-24, third level by bits 23-13, leaves of 16 words by bits 12-9 (word) and 8-4 (bit).
// Bits are set and cleared atomically and tables are created with compare-and-swap, so
// no operation needs a lock. Tables stay until Clear (a leaf released while another thread
// looks into it could not be made safe without a lock).

#include <atomic>
#include <cstddef>
#include <cstdint>

class PointerTable {
public:
    PointerTable() = default;
    ~PointerTable() { Clear(); }
    PointerTable(const PointerTable&) = delete;
    PointerTable& operator=(const PointerTable&) = delete;

    // False when the address lies outside the covered range or a table cannot be created.
    // bookkeeping (may be null) grows by the bytes of tables created.
    bool Insert(const void* p, size_t* bookkeeping);
    void Remove(const void* p);
    bool Contains(const void* p) const;
    // Frees every table.
    void Clear();

    static constexpr size_t kRootEntries = 4096;
    static constexpr size_t kSecondEntries = 4096;
    static constexpr size_t kThirdEntries = 2048;
    static constexpr size_t kLeafWords = 16;

private:
    struct Leaf {
        std::atomic<uint32_t> words[kLeafWords];
    };
    struct Third {
        std::atomic<Leaf*> leaves[kThirdEntries];
    };
    struct Second {
        std::atomic<Third*> thirds[kSecondEntries];
    };
    struct Root {
        std::atomic<Second*> seconds[kRootEntries];
    };

    std::atomic<Root*> m_Root{nullptr};
};
