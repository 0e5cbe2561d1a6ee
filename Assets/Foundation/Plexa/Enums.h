// Vorn.Plexa.Enums: the members of an enumeration in ascending order of their values read as
// unsigned numbers, a value's position among them, and parsing by name. The enumeration must be
// registered with its constants (ferrox::corlib::SetEnumConstants).
#pragma once

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Vorn::Plexa {

namespace detail {
// The constants' values in the order GetEnumValues gives them.
std::vector<std::int64_t> SortedEnumValues(const ferrox::Class* enumClass);
// The text forms: trimmed; a name, a number, or names joined by ',' (or-ed). Raises
// ArgumentNullException, ArgumentException "An empty string is not considered a valid value."
// or "The requested value '{0}' was not found.".
std::int64_t ParseEnumText(const ferrox::Class* enumClass, const System::String* text,
                           bool ignoreCase);
} // namespace detail

template <class T> class Enums {
public:
    static ferrox::Ref<Collections::Generic::LinqList<T>> GetEnumValues() {
        auto list = Collections::Generic::LinqList<T>::New();
        for (std::int64_t v : detail::SortedEnumValues(ferrox::ClassOf<T>()))
            list->Add(static_cast<T>(v));
        return list;
    }
    // The value's position in GetEnumValues, or -1.
    static std::int32_t GetFieldIndex(T value) {
        const std::vector<std::int64_t> values = detail::SortedEnumValues(ferrox::ClassOf<T>());
        for (std::size_t i = 0; i < values.size(); ++i)
            if (static_cast<T>(values[i]) == value)
                return static_cast<std::int32_t>(i);
        return -1;
    }
    // Exact letter case.
    static T ParseEnumValue(const System::String* name) {
        return static_cast<T>(detail::ParseEnumText(ferrox::ClassOf<T>(), name, false));
    }
};

} // namespace Vorn::Plexa
