#pragma once
// Standard-container allocator bound to a fixed memory label (engine strings 56, temporary
// strings 79, hash tables and other containers 55, registry structures 40).

#include <cstddef>
#include <string>

#include "Core/Memory/MemoryManager.h"

template <class T, int Label> class LabelAllocator {
public:
    using value_type = T;
    template <class U> struct rebind { using other = LabelAllocator<U, Label>; };

    LabelAllocator() noexcept = default;
    template <class U> LabelAllocator(const LabelAllocator<U, Label>&) noexcept {}

    T* allocate(size_t n) {
        return static_cast<T*>(AllocateWithLabelOrAbort(
            n * sizeof(T), alignof(T) < 16 ? 16 : alignof(T), Label, "STL", 0));
    }
    // Temporary strings go back through the temporary allocator's own hook.
    void deallocate(T* p, size_t) noexcept {
        if constexpr (Label == kMemTempAlloc)
            FreeTempMemory(p);
        else
            FreeWithLabel(p, Label);
    }

    template <class U> bool operator==(const LabelAllocator<U, Label>&) const noexcept {
        return true;
    }
    template <class U> bool operator!=(const LabelAllocator<U, Label>&) const noexcept {
        return false;
    }
};

using EngineString =
    std::basic_string<char, std::char_traits<char>, LabelAllocator<char, kMemString>>;
using TempString =
    std::basic_string<char, std::char_traits<char>, LabelAllocator<char, kMemTempAlloc>>;
