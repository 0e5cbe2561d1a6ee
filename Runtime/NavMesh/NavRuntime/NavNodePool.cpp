/*
 * Supplies a polygon search with its nodes and its open list. The pool hands out one node per
 * polygon id and finds it again through hash chains of 16-bit indices, while the heap orders
 * pointers to such nodes by total. The heap does not own the nodes, so pointers in it go stale
 * when the pool is cleared.
 */
#include "NavMesh/NavRuntime/NavNodePool.h"

#include <cstring>

uint32_t navHashPolyId(dtPolyId id) {
    uint32_t h = id;
    h += ~(h << 15);
    h ^= (h >> 10);
    h += (h << 3);
    h ^= (h >> 6);
    h += ~(h << 11);
    h ^= (h >> 16);
    return h;
}

dtSearchNodePool::dtSearchNodePool(int capacity, int buckets)
    : m_capacity(capacity), m_buckets(buckets) {
    m_nodes = static_cast<dtSearchNode*>(navAlloc(sizeof(dtSearchNode) * size_t(capacity)));
    m_next = static_cast<uint16_t*>(navAlloc(sizeof(uint16_t) * size_t(capacity)));
    m_heads = static_cast<uint16_t*>(navAlloc(sizeof(uint16_t) * size_t(buckets)));
    if (m_next)
        std::memset(m_next, 0xff, sizeof(uint16_t) * size_t(capacity));
    if (m_heads)
        std::memset(m_heads, 0xff, sizeof(uint16_t) * size_t(buckets));
}

dtSearchNodePool::~dtSearchNodePool() {
    navFree(m_nodes);
    navFree(m_next);
    navFree(m_heads);
}

// Resetting the heads is enough, because obtain rewrites a node's link before the node becomes
// reachable. Node pointers from before are invalid afterwards, as their slots are handed out
// again.
void dtSearchNodePool::clear() {
    std::memset(m_heads, 0xff, sizeof(uint16_t) * size_t(m_buckets));
    m_count = 0;
}

dtSearchNode* dtSearchNodePool::find(dtPolyId id) {
    const uint32_t bucket = navHashPolyId(id) & uint32_t(m_buckets - 1);
    for (uint16_t i = m_heads[bucket]; i != 0xffff; i = m_next[i])
        if (m_nodes[i].id == id)
            return &m_nodes[i];
    return nullptr;
}

// An existing node comes back untouched, state bits included; a new one has pos left unset for the
// caller. Null means the pool is full.
dtSearchNode* dtSearchNodePool::obtain(dtPolyId id) {
    const uint32_t bucket = navHashPolyId(id) & uint32_t(m_buckets - 1);
    for (uint16_t i = m_heads[bucket]; i != 0xffff; i = m_next[i])
        if (m_nodes[i].id == id)
            return &m_nodes[i];
    if (m_count >= m_capacity)
        return nullptr;
    const uint16_t i = static_cast<uint16_t>(m_count++);
    dtSearchNode* node = &m_nodes[i];
    node->cost = 0;
    node->total = 0;
    node->parentAndState = 0;
    node->id = id;
    m_next[i] = m_heads[bucket];
    m_heads[bucket] = i;
    return node;
}

dtSearchNodeHeap::dtSearchNodeHeap(int capacity) : m_capacity(capacity) {
    // The extra slot is needed because push still accepts a node when the size equals the
    // capacity.
    m_heap = static_cast<dtSearchNode**>(navAlloc(sizeof(dtSearchNode*) * size_t(capacity + 1)));
}

dtSearchNodeHeap::~dtSearchNodeHeap() {
    navFree(m_heap);
}

void dtSearchNodeHeap::push(dtSearchNode* node) {
    if (m_size > m_capacity)
        return;
    siftUp(m_size, node);
    ++m_size;
}

// Needs a non-empty heap, otherwise the size drops to -1.
dtSearchNode* dtSearchNodeHeap::pop() {
    dtSearchNode* result = m_heap[0];
    --m_size;
    siftDown(0, m_heap[m_size]);
    return result;
}

// To be called after a node's total was lowered: the node only moves towards the root, so a raised
// total would stay misplaced.
void dtSearchNodeHeap::modify(dtSearchNode* node) {
    for (int i = 0; i < m_size; ++i)
        if (m_heap[i] == node) {
            siftUp(i, node);
            return;
        }
}

void dtSearchNodeHeap::siftUp(int i, dtSearchNode* node) {
    while (i > 0) {
        const int parent = (i - 1) / 2;
        if (m_heap[parent]->total > node->total) {
            m_heap[i] = m_heap[parent];
            i = parent;
        } else {
            break;
        }
    }
    m_heap[i] = node;
}

// Moves the hole down to a leaf along the smaller children, then lets siftUp place the node.
// Popping totals 1, 3, 2, 5 takes out 1, lifts 2 to the root and puts 5 into its place, giving 2,
// 3, 5.
void dtSearchNodeHeap::siftDown(int i, dtSearchNode* node) {
    int child = i * 2 + 1;
    while (child < m_size) {
        if (child + 1 < m_size && m_heap[child]->total > m_heap[child + 1]->total)
            ++child;
        m_heap[i] = m_heap[child];
        i = child;
        child = i * 2 + 1;
    }
    siftUp(i, node);
}
