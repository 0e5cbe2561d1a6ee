// The one equality rule of the view-model layer: whether a newly read value is a change.
// NaN equals NaN and +0 equals -0; shared objects are equal when they are the same object, or
// by the old object's own equality (texts by their characters); an absent and a present one
// differ. Optional numbers: two empty ones are equal. Records compare field by field when they
// expose their fields as `Fields()` (a tuple of references); everything else (durations and
// dates by their ticks) uses its own ==; colours and vectors compare exactly, component by
// component (UI/Framework/Views/ColorValueEquality.h and VectorValueEquality.h, beside the
// engine types).
#pragma once

#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Ref.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels {

namespace detail {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T, class = void> struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<const T&>().Fields())>> : std::true_type {};
} // namespace detail

template <class T> struct ValueEquality { static bool Equal(const T& a, const T& b); };

template <class T> bool ValuesEqual(const T& a, const T& b) {
    return ValueEquality<T>::Equal(a, b);
}

namespace detail {
template <class Tuple, std::size_t... I>
bool TupleEqual(const Tuple& a, const Tuple& b, std::index_sequence<I...>) {
    return (ValuesEqual(std::get<I>(a), std::get<I>(b)) && ...);
}
} // namespace detail

template <class T> bool ValueEquality<T>::Equal(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return a == b;
    } else if constexpr (ferrox::detail::IsRef<T>::value) {
        if (a.Get() == b.Get())
            return true;
        if (!a || !b)
            return false;
        return ferrox::corlib::ObjectEquals(a.GetObject(), b.GetObject());
    } else if constexpr (detail::IsOptional<T>::value) {
        if (a.has_value() != b.has_value())
            return false;
        return !a.has_value() || ValuesEqual(*a, *b);
    } else if constexpr (detail::HasFields<T>::value) {
        using Tuple = std::remove_cv_t<std::remove_reference_t<decltype(a.Fields())>>;
        return detail::TupleEqual(a.Fields(), b.Fields(),
                                  std::make_index_sequence<std::tuple_size_v<Tuple>>());
    } else {
        return a == b;
    }
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels
