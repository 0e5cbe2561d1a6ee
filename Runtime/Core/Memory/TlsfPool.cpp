/*
 * Manages a caller-supplied region as a pool with two levels of size-sorted free lists, so a
 * fitting block is found through bitmaps instead of a list search. The control structure sits at
 * the start of the region; the blocks follow back to back and end in a zero-size sentinel. Malloc
 * takes a block from a list, cuts off the excess and marks it used, while Free merges a block with
 * its free neighbours before listing it. Two free blocks therefore never lie side by side, which
 * Check verifies. Nothing here locks, so callers must serialize access to a pool.
 */
#include "Core/Memory/TlsfPool.h"

#include <cstring>
#include <new>

#include "Core/Log/LogMessage.h"

namespace {

constexpr size_t kAlignLog2 = 3;
constexpr size_t kAlign = size_t(1) << kAlignLog2;
constexpr int kSlLog2 = 5;
constexpr int kSlCount = 1 << kSlLog2;
constexpr int kFlShift = kSlLog2 + int(kAlignLog2);
constexpr int kFlMax = 30;
// With these values there are 23 first-level rows of 32 lists each; row 0 holds all sizes below
// 256 in steps of 8.
constexpr int kFlCount = kFlMax - kFlShift + 1;
constexpr size_t kSmallBlock = size_t(1) << kFlShift;

constexpr size_t kFreeBit = 1;
constexpr size_t kPrevFreeBit = 2;

// Only size is permanent overhead. The two list links lie in the user's bytes and hold meaning
// only while the block is free.
struct Block {
    Block* prevPhys; // valid only while the previous block is free (it lies in that block)
    size_t size;     // low bits: this block free, previous block free
    Block* nextFree;
    Block* prevFree;
};

constexpr size_t kOverhead = sizeof(size_t);
constexpr size_t kStartOffset = offsetof(Block, size) + sizeof(size_t);
// A free block must hold both links plus the next block's prevPhys: 24 bytes with 8-byte pointers.
constexpr size_t kMinBlock = sizeof(Block) - sizeof(Block*);
constexpr size_t kMaxBlock = size_t(1) << kFlMax;

struct Control {
    Block nullBlock;
    uint32_t flBitmap;
    uint32_t slBitmap[kFlCount];
    Block* blocks[kFlCount][kSlCount];
};

int Fls(size_t v) {
    return v == 0 ? -1 : 63 - __builtin_clzll(v);
}
int Ffs(uint32_t v) {
    return v == 0 ? -1 : __builtin_ctz(v);
}

size_t SizeOf(const Block* b) {
    return b->size & ~(kFreeBit | kPrevFreeBit);
}
// Keeps the two flag bits, so a block in fresh memory needs its size word zeroed before the first
// call.
void SetSize(Block* b, size_t s) {
    b->size = s | (b->size & (kFreeBit | kPrevFreeBit));
}
bool IsFree(const Block* b) {
    return (b->size & kFreeBit) != 0;
}
bool IsPrevFree(const Block* b) {
    return (b->size & kPrevFreeBit) != 0;
}
bool IsLast(const Block* b) {
    return SizeOf(b) == 0;
}
void SetFreeBit(Block* b, bool on) {
    b->size = on ? (b->size | kFreeBit) : (b->size & ~kFreeBit);
}
void SetPrevFreeBit(Block* b, bool on) {
    b->size = on ? (b->size | kPrevFreeBit) : (b->size & ~kPrevFreeBit);
}

uint8_t* ToPtr(const Block* b) {
    return reinterpret_cast<uint8_t*>(const_cast<Block*>(b)) + kStartOffset;
}
Block* FromPtr(const void* p) {
    return reinterpret_cast<Block*>(const_cast<uint8_t*>(static_cast<const uint8_t*>(p)) -
                                    kStartOffset);
}
Block* Offset(const void* p, ptrdiff_t by) {
    return reinterpret_cast<Block*>(const_cast<uint8_t*>(static_cast<const uint8_t*>(p)) + by);
}
// The next block starts 8 bytes before this one's user bytes end, as its prevPhys is their last
// word. User bytes at 16 with size 24 put the next block at 32 and its size word at 40.
Block* NextPhys(const Block* b) {
    return Offset(ToPtr(b), ptrdiff_t(SizeOf(b) - kOverhead));
}
// Writes into the last word of b's user bytes, so b must not hold live data there.
Block* LinkNext(Block* b) {
    Block* next = NextPhys(b);
    next->prevPhys = b;
    return next;
}
void MarkFree(Block* b) {
    Block* next = LinkNext(b);
    SetPrevFreeBit(next, true);
    SetFreeBit(b, true);
}
void MarkUsed(Block* b) {
    SetPrevFreeBit(NextPhys(b), false);
    SetFreeBit(b, false);
}

size_t AlignUp(size_t v) {
    return (v + kAlign - 1) & ~(kAlign - 1);
}
size_t AlignDown(size_t v) {
    return v & ~(kAlign - 1);
}

// Returns 0 for a request that cannot be served. Otherwise the result is a multiple of 8, which
// leaves the flag bits clear: 100 becomes 104, and 1 becomes 24.
size_t AdjustRequest(size_t size) {
    if (size == 0 || size > kMaxBlock)
        return 0;
    size_t aligned = AlignUp(size);
    return aligned < kMinBlock ? kMinBlock : aligned;
}

// Above the small range, fl follows the highest set bit and sl the five bits below it. Size 1000
// has bit 9 on top, so fl = 9 - 7 = 2 and sl = 62 ^ 32 = 30, the list for 992 to 1007.
void MappingInsert(size_t size, int& fl, int& sl) {
    if (size < kSmallBlock) {
        fl = 0;
        sl = int(size / (kSmallBlock / kSlCount));
    } else {
        fl = Fls(size);
        sl = int(size >> (fl - kSlLog2)) ^ (1 << kSlLog2);
        fl -= kFlShift - 1;
    }
}

// Rounds up to the next list so that any block found there fits.
void MappingSearch(size_t size, int& fl, int& sl) {
    // A search for 1000 adds 15 and lands on list (2, 31), whose blocks have at least 1008 bytes.
    // A free block of exactly 1000 is passed over in exchange for not walking a list.
    if (size >= kSmallBlock)
        size += (size_t(1) << (Fls(size) - kSlLog2)) - 1;
    MappingInsert(size, fl, sl);
}

Control* ControlOf(const TlsfPool* pool) {
    return reinterpret_cast<Control*>(const_cast<TlsfPool*>(pool));
}

// The list ends are nullBlock, not null, so both neighbours can be written without a test. A list
// that runs empty must clear its bit, and the row's bit with the last list, or LocateFree would be
// led to an empty list.
void RemoveFree(Control* c, Block* b, int fl, int sl) {
    Block* prev = b->prevFree;
    Block* next = b->nextFree;
    next->prevFree = prev;
    prev->nextFree = next;
    if (c->blocks[fl][sl] == b) {
        c->blocks[fl][sl] = next;
        if (next == &c->nullBlock) {
            c->slBitmap[fl] &= ~(1u << sl);
            if (c->slBitmap[fl] == 0)
                c->flBitmap &= ~(1u << fl);
        }
    }
}

void InsertFree(Control* c, Block* b, int fl, int sl) {
    Block* current = c->blocks[fl][sl];
    b->nextFree = current;
    b->prevFree = &c->nullBlock;
    current->prevFree = b;
    c->blocks[fl][sl] = b;
    c->flBitmap |= 1u << fl;
    c->slBitmap[fl] |= 1u << sl;
}

// The list is worked out from the size, so a block must be removed before its size changes.
void Remove(Control* c, Block* b) {
    int fl, sl;
    MappingInsert(SizeOf(b), fl, sl);
    RemoveFree(c, b, fl, sl);
}

void Insert(Control* c, Block* b) {
    int fl, sl;
    MappingInsert(SizeOf(b), fl, sl);
    InsertFree(c, b, fl, sl);
}

// Guarantees a remainder of at least kMinBlock: sizeof(Block) covers the remainder's size word and
// its 24 bytes.
bool CanSplit(const Block* b, size_t size) {
    return SizeOf(b) >= sizeof(Block) + size;
}

// Cuts b to size and returns the remainder as a block (not yet in any list).
Block* Split(Block* b, size_t size) {
    Block* rest = Offset(ToPtr(b), ptrdiff_t(size - kOverhead));
    size_t restSize = SizeOf(b) - (size + kOverhead);
    // This memory was user data until now; zeroing it keeps SetSize from preserving stray flag
    // bits.
    rest->size = 0;
    SetSize(rest, restSize);
    SetSize(b, size);
    MarkFree(rest);
    return rest;
}

Block* Absorb(Block* prev, Block* b) {
    // The absorbed block's size word becomes usable too: 104 and 200 merge into 312. The flags of
    // prev are unaffected, since the sum added is a multiple of 8.
    prev->size += SizeOf(b) + kOverhead;
    LinkNext(prev);
    return prev;
}

Block* MergePrev(Control* c, Block* b) {
    // The flag must be tested first, because prevPhys holds user data while the previous block is
    // in use.
    if (IsPrevFree(b)) {
        Block* prev = b->prevPhys;
        Remove(c, prev);
        b = Absorb(prev, b);
    }
    return b;
}

Block* MergeNext(Control* c, Block* b) {
    Block* next = NextPhys(b);
    // The sentinel is never marked free, so merging stops at the end of the pool.
    if (IsFree(next)) {
        Remove(c, next);
        b = Absorb(b, next);
    }
    return b;
}

void TrimFree(Control* c, Block* b, size_t size) {
    if (CanSplit(b, size)) {
        Block* rest = Split(b, size);
        // b is still free here, so the remainder needs a valid prevPhys and its previous-free bit.
        // MarkUsed clears that bit when b is handed out.
        LinkNext(b);
        SetPrevFreeBit(rest, true);
        Insert(c, rest);
    }
}

void TrimUsed(Control* c, Block* b, size_t size) {
    if (CanSplit(b, size)) {
        Block* rest = Split(b, size);
        SetPrevFreeBit(rest, false);
        // The block after the remainder may already be free; merging them keeps free blocks from
        // becoming neighbours.
        rest = MergeNext(c, rest);
        Insert(c, rest);
    }
}

Block* LocateFree(Control* c, size_t size) {
    int fl = 0, sl = 0;
    MappingSearch(size, fl, sl);
    // Requests close to 1 GiB can round up to row 23, one past the last row.
    if (fl >= kFlCount)
        return nullptr;
    // Masks off the lists below sl. If none is left in this row, any list of a higher row fits,
    // and the lowest set bits give the smallest.
    uint32_t slMap = c->slBitmap[fl] & (~0u << sl);
    if (slMap == 0) {
        uint32_t flMap = fl + 1 >= 32 ? 0 : (c->flBitmap & (~0u << (fl + 1)));
        if (flMap == 0)
            return nullptr;
        fl = Ffs(flMap);
        slMap = c->slBitmap[fl];
    }
    sl = Ffs(slMap);
    Block* b = c->blocks[fl][sl];
    if (b == &c->nullBlock)
        return nullptr;
    RemoveFree(c, b, fl, sl);
    return b;
}

void* PrepareUsed(Control* c, Block* b, size_t size) {
    if (b == nullptr)
        return nullptr;
    TrimFree(c, b, size);
    MarkUsed(b);
    return ToPtr(b);
}

Block* FirstBlock(const Control* c) {
    const uint8_t* pool = reinterpret_cast<const uint8_t*>(c) + TlsfPool::ControlSize();
    return Offset(pool, -ptrdiff_t(kOverhead));
}

} // namespace

size_t TlsfPool::ControlSize() {
    return AlignUp(sizeof(Control));
}
size_t TlsfPool::PoolOverhead() {
    // One size word for the first block and one for the sentinel.
    return 2 * kOverhead;
}
size_t TlsfPool::MinRegionSize() {
    return ControlSize() + PoolOverhead() + kMinBlock;
}
size_t TlsfPool::MaxRegionSize() {
    return ControlSize() + PoolOverhead() + kMaxBlock;
}

TlsfPool* TlsfPool::Create(void* memory, size_t bytes) {
    if (memory == nullptr || bytes < MinRegionSize() || bytes > MaxRegionSize()) {
        PrintConsole("tlsf_create: Pool size must be between %u and %u bytes.\n",
                     unsigned(MinRegionSize()), unsigned(MaxRegionSize()));
        return nullptr;
    }
    // The pool object is the control structure itself, so the returned pointer equals memory,
    // which must be suitably aligned.
    Control* c = static_cast<Control*>(memory);
    c->nullBlock.nextFree = &c->nullBlock;
    c->nullBlock.prevFree = &c->nullBlock;
    c->nullBlock.prevPhys = nullptr;
    c->nullBlock.size = 0;
    c->flBitmap = 0;
    for (int i = 0; i < kFlCount; ++i) {
        c->slBitmap[i] = 0;
        for (int j = 0; j < kSlCount; ++j)
            c->blocks[i][j] = &c->nullBlock;
    }
    size_t poolBytes = AlignDown(bytes - ControlSize() - PoolOverhead());
    // The first block's prevPhys word overlaps the control structure's tail; it is never
    // used because nothing precedes the first block.
    Block* block = FirstBlock(c);
    block->size = 0;
    SetSize(block, poolBytes);
    SetFreeBit(block, true);
    SetPrevFreeBit(block, false);
    Insert(c, block);
    Block* sentinel = LinkNext(block);
    sentinel->size = 0;
    SetFreeBit(sentinel, false);
    SetPrevFreeBit(sentinel, true);
    return reinterpret_cast<TlsfPool*>(c);
}

void* TlsfPool::Malloc(size_t size) {
    Control* c = ControlOf(this);
    size_t adjusted = AdjustRequest(size);
    if (adjusted == 0)
        return nullptr;
    return PrepareUsed(c, LocateFree(c, adjusted), adjusted);
}

void TlsfPool::Free(void* p) {
    if (p == nullptr)
        return;
    Control* c = ControlOf(this);
    Block* b = FromPtr(p);
    // Marking comes first so that the next block's prevPhys and flag are right. Listing comes
    // last, because the list depends on the merged size.
    MarkFree(b);
    b = MergePrev(c, b);
    b = MergeNext(c, b);
    Insert(c, b);
}

void* TlsfPool::Realloc(void* p, size_t size) {
    if (p == nullptr)
        return Malloc(size);
    if (size == 0) {
        Free(p);
        return nullptr;
    }
    Control* c = ControlOf(this);
    Block* b = FromPtr(p);
    Block* next = NextPhys(b);
    size_t current = SizeOf(b);
    size_t combined = current + SizeOf(next) + kOverhead;
    size_t adjusted = AdjustRequest(size);
    if (adjusted == 0)
        return nullptr;
    // Moves the data only when the next block is in use or too small. With 104 bytes here and 200
    // free behind, combined is 312, so a request for 300 (adjusted to 304) grows in place.
    if (adjusted > current && (!IsFree(next) || adjusted > combined)) {
        void* fresh = Malloc(size);
        // When no block is found, p stays allocated and unchanged.
        if (fresh == nullptr)
            return nullptr;
        std::memcpy(fresh, p, current < size ? current : size);
        Free(p);
        return fresh;
    }
    if (adjusted > current) {
        MergeNext(c, b);
        // Clears the previous-free flag of the block now behind b, which was set while the
        // absorbed block was free.
        MarkUsed(b);
    }
    TrimUsed(c, b, adjusted);
    return p;
}

// Gives the block's usable size, which may exceed the request: at least 104 for a Malloc of 100.
size_t TlsfPool::BlockSize(const void* p) {
    return p == nullptr ? 0 : SizeOf(FromPtr(p));
}

bool TlsfPool::Check() const {
    const Control* c = ControlOf(this);
    for (int i = 0; i < kFlCount; ++i) {
        for (int j = 0; j < kSlCount; ++j) {
            bool flOn = (c->flBitmap & (1u << i)) != 0;
            bool slOn = (c->slBitmap[i] & (1u << j)) != 0;
            const Block* b = c->blocks[i][j];
            if (!flOn && slOn)
                return false;
            if (!slOn) {
                if (b != &c->nullBlock)
                    return false;
                continue;
            }
            if (b == &c->nullBlock)
                return false;
            for (; b != &c->nullBlock; b = b->nextFree) {
                int fl, sl;
                MappingInsert(SizeOf(b), fl, sl);
                // A listed block must be free, have no free neighbour, be flagged in the block
                // after it and sit in the list its size maps to.
                if (!IsFree(b) || IsPrevFree(b) || IsFree(NextPhys(b)) ||
                    !IsPrevFree(NextPhys(b)) || SizeOf(b) < kMinBlock || fl != i || sl != j)
                    return false;
            }
        }
    }
    // Physical chain: a block's free bit matches the next block's previous-free bit.
    bool prevFree = false;
    for (const Block* b = FirstBlock(c); !IsLast(b); b = NextPhys(b)) {
        if (IsPrevFree(b) != prevFree)
            return false;
        prevFree = IsFree(b);
    }
    return true;
}

// Visits used and free blocks in address order. The next block is found from b's size after the
// visitor returns, so the visitor must not allocate from or free to this pool.
void TlsfPool::Walk(Visitor visitor, void* user) const {
    const Control* c = ControlOf(this);
    for (Block* b = FirstBlock(c); !IsLast(b); b = NextPhys(b))
        visitor(ToPtr(b), SizeOf(b), !IsFree(b), user);
}
