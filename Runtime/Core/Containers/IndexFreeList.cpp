#include "Core/Containers/IndexFreeList.h"

#include "Core/Log/LogMessage.h"

IndexFreeList::IndexFreeList() : m_Next(kMemDynamicArray), m_Head(1) {
    m_Next.PushBack(2);
}

int32_t IndexFreeList::Allocate() {
    int32_t index = m_Head;
    if (uint32_t(index) == m_Next.size())
        m_Next.PushBack(index + 1); // the next never-used index
    m_Head = m_Next[uint32_t(index)];
    return index;
}

void IndexFreeList::Release(int32_t index) {
    // Only indices this list handed out have an entry: any other would write outside it.
    if (index <= 0 || uint32_t(index) >= m_Next.size()) {
        ONDRA_ERROR_FORMAT("IndexFreeList: index %d was never handed out; not released", index);
        return;
    }
    m_Next[uint32_t(index)] = m_Head;
    m_Head = index;
}
