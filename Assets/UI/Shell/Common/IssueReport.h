// The technical report of an issue, as the error dialogs show it: code, message, source,
// issue, details and the environment, one localized line each.
#pragma once

#include "ClientKit/Issues/Issue.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

// The first `maxLength` characters of `text` at most, never splitting a surrogate pair; the
// whole text when maxLength is negative.
ferrox::StringRef CutAtCharacter(const System::String* text, std::int32_t maxLength);

// The report, with Details cut to `maxDetails` characters (whole when negative).
ferrox::StringRef IssueReport(const ClientKit::Issues::Issue& issue, std::int32_t maxDetails);

// "IDS_ERROR_CODE" filled with the source code, a space and the issue code.
ferrox::StringRef IssueCodeLine(const ClientKit::Issues::Issue& issue);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
