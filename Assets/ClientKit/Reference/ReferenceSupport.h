#pragma once
// Helpers shared by the reference tables' sources: a hash for looking up UTF-16 names by
// view, and the failure that a bad table or attribute raises as a script exception.

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Vorn::ClientKit::Reference {

// Transparent, so maps keyed by std::u16string can be searched with a view.
struct U16NameHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view s) const noexcept {
        return std::hash<std::u16string_view>{}(s);
    }
};

// Raises a System.Exception with the message (and the inner exception, if any).
[[noreturn]] inline void FailReference(const std::string& message,
                                       ferrox::ExceptionRef inner = {}) {
    ferrox::Raise(
        ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(), message, inner));
}

} // namespace Vorn::ClientKit::Reference
