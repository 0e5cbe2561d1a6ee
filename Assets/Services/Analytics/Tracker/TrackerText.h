// Small text helpers shared by the tracker's sources.
#pragma once

#include "ferrox/runtime/String.h"

#include <string_view>

namespace Vorn::Tarnwick::Services::Analytics::TrackerText {

// Equal texts; two nulls are equal, a null and a text are not.
inline bool Same(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    if (!a || !b)
        return !a && !b;
    return a->View() == b->View();
}

inline ferrox::StringRef Text(std::string_view text) {
    return ferrox::NewString(text);
}

} // namespace Vorn::Tarnwick::Services::Analytics::TrackerText
