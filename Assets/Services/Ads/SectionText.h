// A text of a configuration section as the SDK bridges take it: UTF-8, empty for none.
#pragma once

#include "ferrox/runtime/String.h"

#include <string>

namespace Vorn::Tarnwick::Services {

inline std::string SectionText(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

} // namespace Vorn::Tarnwick::Services
