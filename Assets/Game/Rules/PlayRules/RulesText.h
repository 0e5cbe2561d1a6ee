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

// ASCII text as UTF-16.
inline std::u16string Utf16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Replaces every occurrence of `what` in `text`, left to right, not rescanning replacements.
inline void ReplaceAll(std::u16string& text, const std::u16string& what,
                       const std::u16string& with) {
    if (what.empty())
        return;
    for (std::size_t at = text.find(what); at != std::u16string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace Vorn::Tarnwick::Game::Model::Rules::Text
