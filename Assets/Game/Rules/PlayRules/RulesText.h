// Small text helpers the rule families share.
#pragma once

#include "ferrox/runtime/String.h"

#include <string>
#include <string_view>

namespace Vorn::Tarnwick::Game::Model::Rules::Text {

// A script string of an analytics code.
inline ferrox::StringRef Code(std::string_view code) {
    return ferrox::NewString(std::string(code).c_str());
}

// Ordinal equality; false when either is null.
inline bool Same(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    return a && b && a->View() == b->View();
}

inline bool SameCode(const ferrox::StringRef& text, std::string_view code) {
    return text && ferrox::ToUtf8(text.Get()) == code;
}

} // namespace Vorn::Tarnwick::Game::Model::Rules::Text
