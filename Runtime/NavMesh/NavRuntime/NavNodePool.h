/*
 * Declares the records a polygon search works on and the two containers that hold them. A search
 * obtains nodes from the pool, links them by 1-based indices and queues pointers to them in the
 * heap. The constructors do not report a failed allocation, so valid has to be checked before
 * either container is used.
 */
#pragma once
// Search nodes of the polygon searches: a fixed, hashed pool and a min-heap on total cost.

#include <cstdint>

#include "NavMesh/NavRuntime/NavCommon.h"

// The low 30 bits of parentAndState hold the parent index, and the top two bits hold the state.
inline constexpr uint32_t NAV_NODE_PARENT_MASK = 0x3FFFFFFFu;
inline constexpr uint32_t NAV_NODE_OPEN = 0x40000000u;
inline constexpr uint32_t NAV_NODE_CLOSED = 0x80000000u;

struct dtSearchNode {
    float pos[3];
    float cost;
    float total;
    uint32_t parentAndState;
    dtPolyId id;

    uint32_t parent() const { return parentAndState & NAV_NODE_PARENT_MASK; }
    // Keeps the open and closed bits, whereas assigning parentAndState directly replaces them
    // together with the parent.
    void setParent(uint32_t p) {
        parentAndState = (parentAndState & ~NAV_NODE_PARENT_MASK) | (p & NAV_NODE_PARENT_MASK);
    }
    bool isOpen() const { return (parentAndState & NAV_NODE_OPEN) != 0; }
    bool isClosed() const { return (parentAndState & NAV_NODE_CLOSED) != 0; }
};

class dtSearchNodePool {
public:
    // buckets has to be a power of two, since hashes are masked with buckets - 1. capacity must
    // not exceed 65535, because 0xffff ends the chains.
    dtSearchNodePool(int capacity, int buckets);
    ~dtSearchNodePool();
    dtSearchNodePool(const dtSearchNodePool&) = delete;
    dtSearchNodePool& operator=(const dtSearchNodePool&) = delete;

    bool valid() const { return m_nodes && m_heads && m_next; }
    void clear();
    dtSearchNode* find(dtPolyId id);
    dtSearchNode* obtain(dtPolyId id);
    // 1-based index of a node (its parent value for children); 0 for null.
    uint32_t indexOf(const dtSearchNode* node) const {
        return node ? static_cast<uint32_t>(node - m_nodes) + 1 : 0;
    }
    // Reverses indexOf: 1 gives the first node, 0 gives null. The index is not checked against the
    // pool size.
    dtSearchNode* nodeAt(uint32_t index) { return index ? &m_nodes[index - 1] : nullptr; }
    int capacity() const { return m_capacity; }
    int inUse() const { return m_count; }

private:
    dtSearchNode* m_nodes = nullptr;
    uint16_t* m_heads = nullptr;
    // Runs parallel to m_nodes: the index of the next node in the same bucket.
    uint16_t* m_next = nullptr;
    int m_capacity = 0;
    int m_buckets = 0;
    int m_count = 0;
};

class dtSearchNodeHeap {
public:
    explicit dtSearchNodeHeap(int capacity);
    ~dtSearchNodeHeap();
    dtSearchNodeHeap(const dtSearchNodeHeap&) = delete;
    dtSearchNodeHeap& operator=(const dtSearchNodeHeap&) = delete;

    bool valid() const { return m_heap != nullptr; }
    void clear() { m_size = 0; }
    bool empty() const { return m_size == 0; }
    int size() const { return m_size; }
    // Valid only while the heap is not empty.
    dtSearchNode* top() const { return m_heap[0]; }
    void push(dtSearchNode* node);
    dtSearchNode* pop();
    void modify(dtSearchNode* node);

private:
    void siftUp(int i, dtSearchNode* node);
    void siftDown(int i, dtSearchNode* node);

    dtSearchNode** m_heap = nullptr;
    int m_capacity = 0;
    int m_size = 0;
};

uint32_t navHashPolyId(dtPolyId id);
