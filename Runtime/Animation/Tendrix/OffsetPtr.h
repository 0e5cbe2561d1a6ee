#pragma once
// A self-relative pointer inside a blob: a signed 32-bit distance from the offset word to
// the target (0 is null), and a slot that each resolution refreshes with the low 32 bits of
// the address found, for inspection only. A blob moved or copied as raw bytes stays valid.

#include <cstdint>
#include <cstdlib>

namespace tendrix {

template <class T> class OffsetPtr {
public:
    OffsetPtr() = default;
    // A lone copy would point elsewhere: blobs are copied whole, as bytes.
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    bool IsNull() const { return m_Offset == 0; }
    T* Get() const {
        if (m_Offset == 0)
            return nullptr;
        auto* target = reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(&m_Offset) +
                                            static_cast<intptr_t>(m_Offset));
        m_Address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(target));
        return target;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](uint32_t i) const { return Get()[i]; }

    // Stores target (null clears). Pointer and target both lie in blob memory; a target
    // further than 2 GB away cannot be expressed in the 32-bit offset, and the process
    // stops rather than keep a pointer to the wrong place.
    void Set(T* target) {
        if (!TrySet(target))
            std::abort();
    }
    // As Set, but a target the offset cannot express leaves the pointer null and answers
    // false (a reader of stored data, whose blob may span blocks of memory far apart, drops
    // the data instead of stopping the process).
    bool TrySet(T* target) {
        m_Offset = 0;
        m_Address = 0;
        if (target == nullptr)
            return true;
        const intptr_t distance =
            reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(&m_Offset);
        if (distance == 0 || distance < INT32_MIN || distance > INT32_MAX)
            return false;
        m_Offset = static_cast<int32_t>(distance);
        m_Address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(target));
        return true;
    }
    OffsetPtr& operator=(T* target) {
        Set(target);
        return *this;
    }

    int32_t GetOffset() const { return m_Offset; }
    uint32_t GetAddressSlot() const { return m_Address; }

private:
    int32_t m_Offset = 0;
    mutable uint32_t m_Address = 0;
};

static_assert(sizeof(OffsetPtr<int>) == 8, "an offset pointer is two 32-bit words");

} // namespace tendrix
