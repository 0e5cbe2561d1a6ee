// System.Array: one-dimensional arrays, elements right after the 16-byte header.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Object.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace System {

class Array : public Object {
    FERROX_CLASS(Array, Object)
public:
    std::int32_t GetLength() const noexcept { return static_cast<std::int32_t>(m_FerroxAux); }
    void* GetData() noexcept { return reinterpret_cast<char*>(this) + ferrox::kArrayDataOffset; }
    const void* GetData() const noexcept {
        return reinterpret_cast<const char*>(this) + ferrox::kArrayDataOffset;
    }
    const ferrox::Class* GetElementClass() const noexcept;
    std::uint32_t GetElementSize() const noexcept;
    // Address of element `index`; raises System.IndexOutOfRangeException outside the bounds.
    void* ElementAt(std::int32_t index);

    Array() = default;
    ~Array() override; // releases reference elements
};

} // namespace System

namespace ferrox {

// A new zeroed array of `length` elements of `elementClass`.
Ref<System::Array> NewArray(const Class* elementClass, std::int32_t length);
// Length of an array; 0 for null.
std::int32_t ArrayLength(const System::Array* array) noexcept;
// Raises System.IndexOutOfRangeException.
[[noreturn]] void RaiseIndexOutOfRange(std::int64_t index, std::int64_t length);

namespace detail {
template <class E> struct ElementClassOf { using Type = E; };
template <class X> struct ElementClassOf<Ref<X>> { using Type = X; };
} // namespace detail

// A counted array reference that knows its element type: E is the stored element (a primitive,
// an enumeration, a value struct, or Ref<X> for reference elements). Same layout as Ref.
template <class E> class ArrayRef : public Ref<System::Array> {
public:
    using ElementClassType = typename detail::ElementClassOf<E>::Type;
    using Ref<System::Array>::Ref;
    ArrayRef() noexcept = default;
    ArrayRef(const Ref<System::Array>& other) noexcept : Ref<System::Array>(other) {}
    ArrayRef(Ref<System::Array>&& other) noexcept : Ref<System::Array>(std::move(other)) {}

    static ArrayRef New(std::int32_t length) {
        return ArrayRef(NewArray(ClassOf<ElementClassType>(), length));
    }
    std::int32_t Length() const { return (*this)->GetLength(); }
    // Checked element access.
    E& operator[](std::int32_t index) const { return *static_cast<E*>((*this)->ElementAt(index)); }
    E* begin() const { return static_cast<E*>((*this)->GetData()); }
    E* end() const { return begin() + Length(); }
};

} // namespace ferrox
