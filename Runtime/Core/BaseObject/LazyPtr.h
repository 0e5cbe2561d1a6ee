#pragma once
// LazyPtr<T>: a link to another engine object held in one pointer-wide word: either the
// object's address, or (until first use) its instance ID with bit 0 set. Resolve() looks
// the ID up in the instance-ID map (loading the object through the persistent manager
// when needed) and writes the result back, so each link is resolved at most once.
// Instance ID 0 resolves to null, and so does an object of another class than T (a damaged
// or hostile file can point anywhere). Main thread only.

#include "Core/BaseObject/Object.h"

#include <cstdint>

template <class T> class LazyPtr {
public:
    LazyPtr() = default;
    explicit LazyPtr(T* pointer) { SetPointer(pointer); }

    void SetPointer(T* pointer) { m_Word = reinterpret_cast<std::uintptr_t>(pointer); }
    void SetInstanceID(int instanceID) {
        m_Word = instanceID == 0
                     ? 0
                     : (static_cast<std::uintptr_t>(static_cast<std::intptr_t>(instanceID)) | 1u);
    }
    bool IsResolved() const { return (m_Word & 1u) == 0; }
    // The instance ID, from the stored ID or from the object.
    int GetInstanceID() const {
        if (!IsResolved())
            return static_cast<int>(static_cast<std::intptr_t>(m_Word & ~std::uintptr_t(1)));
        const T* pointer = reinterpret_cast<const T*>(m_Word);
        return pointer != nullptr ? pointer->GetInstanceID() : 0;
    }
    T* Resolve() {
        if (!IsResolved())
            SetPointer(dynamic_cast<T*>(ResolveInstanceID(GetInstanceID())));
        return reinterpret_cast<T*>(m_Word);
    }
    // The pointer when already resolved, otherwise null (nothing is looked up).
    T* GetIfResolved() const { return IsResolved() ? reinterpret_cast<T*>(m_Word) : nullptr; }
    std::uintptr_t GetRawWord() const { return m_Word; }

private:
    std::uintptr_t m_Word = 0;
};
