// The check every free text a client sends gets before the game server stores it for others to
// read.
#pragma once

#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Orders::Checks {

// Present, at most `max` UTF-16 units, and free of control characters (C0, DEL, C1): a NUL cuts
// the text short for some readers, an ESC or a line break changes how a list shows it.
// Nicknames and alliance names refuse them by their own rules.
inline bool PlainText(const ferrox::StringRef& text, std::int32_t max) {
    if (!text || text->GetLength() > max)
        return false;
    const char16_t* chars = text->GetChars();
    for (std::int32_t i = 0; i < text->GetLength(); ++i)
        if (chars[i] < 0x20 || (chars[i] >= 0x7F && chars[i] <= 0x9F))
            return false;
    return true;
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Checks
