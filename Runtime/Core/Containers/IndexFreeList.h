#pragma once
// Recycler of small integer handles: indices are handed out from 1 upward and released
// ones are reused last-released first. Index 0 is never handed out.

#include <cstdint>

#include "Core/Containers/DynamicArray.h"

class IndexFreeList {
public:
    IndexFreeList();
    int32_t Allocate();
    void Release(int32_t index);

private:
    DynamicArray<int32_t> m_Next;
    int32_t m_Head;
};
