// System.Threading.Interlocked: atomic operations on 32- and 64-bit integers in place.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <atomic>
#include <cstdint>

namespace System::Threading {

class Interlocked final : public Object {
    FERROX_CLASS(Interlocked, Object)
public:
    Interlocked() = default;
    template <class T> static T Increment(T* location) { return Add(location, T(1)); }
    template <class T> static T Decrement(T* location) { return Add(location, T(-1)); }
    // The new value.
    template <class T> static T Add(T* location, T value) {
        return std::atomic_ref<T>(*location).fetch_add(value) + value;
    }
    // The old value.
    template <class T> static T Exchange(T* location, T value) {
        return std::atomic_ref<T>(*location).exchange(value);
    }
    // Stores `value` when the location holds `comparand`; the old value either way.
    template <class T> static T CompareExchange(T* location, T value, T comparand) {
        std::atomic_ref<T>(*location).compare_exchange_strong(comparand, value);
        return comparand;
    }
    template <class T> static T Read(T* location) { return std::atomic_ref<T>(*location).load(); }
};

} // namespace System::Threading
