// Two small thread-safe pools of reusable objects: DynamicObjectPool, an unbounded first-in
// first-out store the caller fills by returning objects (the transport keeps its written frame
// buffers there), and FixedObjectPool, a fixed number of objects made up front. Every call
// holds the pool's own lock; an error raised inside releases it.
#pragma once

#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Ref.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Vorn::Vornon {

namespace detail {
template <class T> bool IsNullObject(const T& object) {
    if constexpr (requires { object == nullptr; })
        return object == nullptr;
    else
        return false;
}
template <class T> struct PoolObjectMaker {
    static T Make() { return T{}; }
};
template <class U> struct PoolObjectMaker<ferrox::Ref<U>> {
    static ferrox::Ref<U> Make() { return ferrox::New<U>(); }
};
template <class U> struct PoolObjectMaker<std::shared_ptr<U>> {
    static std::shared_ptr<U> Make() { return std::make_shared<U>(); }
};
} // namespace detail

template <class T> class DynamicObjectPool {
public:
    // The oldest pooled object; the type's default (null for references) when the pool is
    // empty, and the caller makes a new one.
    T GetObject() {
        std::lock_guard guard(m_Lock);
        if (m_Objects.empty())
            return T{};
        T object = std::move(m_Objects.front());
        m_Objects.pop_front();
        return object;
    }
    // Appends the object; a null one is ignored.
    void ReturnObject(T object) {
        if (detail::IsNullObject(object))
            return;
        std::lock_guard guard(m_Lock);
        m_Objects.push_back(std::move(object));
    }
    std::size_t Count() const {
        std::lock_guard guard(m_Lock);
        return m_Objects.size();
    }

private:
    mutable std::recursive_mutex m_Lock;
    std::deque<T> m_Objects;
};

template <class T> class FixedObjectPool {
public:
    // A pool of `size` new objects; it starts full.
    explicit FixedObjectPool(std::int32_t size) {
        if (size < 0)
            ferrox::RaiseArgument("a pool's size must not be negative");
        m_Objects.reserve(static_cast<std::size_t>(size));
        for (std::int32_t i = 0; i < size; ++i)
            m_Objects.push_back(detail::PoolObjectMaker<T>::Make());
        m_Position = size;
    }
    FixedObjectPool() = delete; // a pool must be given a size

    // Raises System.OutOfMemoryException when every object is taken.
    T GetObject() {
        std::lock_guard guard(m_Lock);
        if (m_Position <= 0)
            ferrox::RaiseOutOfMemory();
        --m_Position;
        return std::move(m_Objects[static_cast<std::size_t>(m_Position)]);
    }
    // Raises System.IndexOutOfRangeException when the pool is full; a null object is stored
    // like any other.
    void ReturnObject(T object) {
        std::lock_guard guard(m_Lock);
        if (static_cast<std::size_t>(m_Position) == m_Objects.size())
            ferrox::Throw<System::IndexOutOfRangeException>(
                "Index was outside the bounds of the array.");
        m_Objects[static_cast<std::size_t>(m_Position)] = std::move(object);
        ++m_Position;
    }
    std::int32_t Count() const {
        std::lock_guard guard(m_Lock);
        return m_Position;
    }

private:
    mutable std::recursive_mutex m_Lock;
    std::int32_t m_Position = 0;
    std::vector<T> m_Objects;
};

} // namespace Vorn::Vornon
