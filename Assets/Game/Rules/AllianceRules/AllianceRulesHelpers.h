// Small helpers the alliance rules' sources share: ordinal id comparison and UTF-8 text.
#pragma once

#include "ferrox/runtime/String.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules::Helpers {

// Equal texts (ordinal), or both none.
inline bool SameId(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    return a.Get() == b.Get() || (a && b && a->Equals(b.Get()));
}
inline bool IsEmpty(const ferrox::StringRef& text) {
    return !text || text->GetLength() == 0;
}
inline std::string U(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Rules::Helpers
