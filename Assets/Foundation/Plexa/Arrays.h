// Vorn.Plexa.Arrays: array functions with the server-side model's names. An index outside
// either array raises IndexOutOfRangeException.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Exception.h"

#include <cstdint>

namespace Vorn::Plexa {

namespace detail {
[[noreturn]] void ThrowArrayIndex();
[[noreturn]] void ThrowArrayNull();
} // namespace detail

template <class T> class Arrays {
public:
    using Array = ferrox::ArrayRef<T>;

    static std::int32_t GetLength(const Array& a) { return Need(a).Length(); }
    static std::int64_t GetLongLength(const Array& a) { return Need(a).Length(); }
    static T GetValue(const Array& a, std::int32_t index) { return At(a, index); }
    static void SetValue(const Array& a, std::int32_t index, T value) {
        At(a, index) = std::move(value);
    }

    // for i from start while i < count: target[from + i] = source[i]. The target position is
    // from plus the source index, not plus the distance from start.
    static void CopyTo(const Array& source, std::int32_t start, std::int32_t count,
                       const Array& target, std::int32_t from) {
        for (std::int32_t i = start; i < count; ++i)
            At(target, from + i) = At(source, i);
    }
    static void CopyTo(const Array& source, const Array& target) {
        CopyTo(source, 0, GetLength(source), target, 0);
    }
    static void CopyTo(const Array& source, const Array& target, std::int32_t count) {
        CopyTo(source, 0, count, target, 0);
    }
    static void CopyTo(const Array& source, std::int32_t index, const Array& target) {
        CopyTo(source, index, GetLength(source), target, 0);
    }
    static void CopyTo(const Array& source, std::int32_t sourceIndex, const Array& target,
                       std::int32_t targetIndex) {
        CopyTo(source, sourceIndex, GetLength(source), target, targetIndex);
    }

private:
    static const Array& Need(const Array& a) {
        if (!a)
            detail::ThrowArrayNull();
        return a;
    }
    static T& At(const Array& a, std::int32_t index) {
        if (index < 0 || index >= Need(a).Length())
            detail::ThrowArrayIndex();
        return a.begin()[index];
    }
};

} // namespace Vorn::Plexa
