// The engine's global operator new and delete: label 2 through the memory manager.
// operator new never returns null: after the out-of-memory report it throws
// std::bad_alloc, which ends the process when nobody handles it.
#include <new>

#include "Core/Memory/MemoryManagerCore.h"

// ThreadSanitizer brings its own global new and delete (it must see every allocation), so a
// build under it keeps those.
#if defined(__SANITIZE_THREAD__)
#define ONDRA_SANITIZER_OWNS_NEW_DELETE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ONDRA_SANITIZER_OWNS_NEW_DELETE 1
#endif
#endif

#ifndef ONDRA_SANITIZER_OWNS_NEW_DELETE

void* operator new(std::size_t size) {
    void* p = AllocateForNewDelete(size == 0 ? 4 : size, "Overloaded New");
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* operator new[](std::size_t size) {
    void* p = AllocateForNewDelete(size == 0 ? 4 : size, "Overloaded New[]");
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateForNewDelete(size, "Overloaded New");
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateForNewDelete(size, "Overloaded New[]");
}

void operator delete(void* p) noexcept {
    DeallocateForNewDelete(p);
}
void operator delete[](void* p) noexcept {
    DeallocateForNewDelete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    DeallocateForNewDelete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    DeallocateForNewDelete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    DeallocateForNewDelete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    DeallocateForNewDelete(p);
}

#endif // ONDRA_SANITIZER_OWNS_NEW_DELETE
