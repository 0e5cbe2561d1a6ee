// The script side's reading of response headers, over plain UTF-16 text: the header lines
// (status line under "STATUS", keys upper-cased, first ": " splits) and the charset named by a
// Content-Type value. Response headers come from the network: every input is accepted.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace OndraEngine {

using HeaderEntries = std::vector<std::pair<std::u16string, std::u16string>>;

// In input order; a later equal key is listed again (the caller's dictionary keeps the last).
HeaderEntries ParseHeaderLines(std::u16string_view input);

// The charset name of a Content-Type value: after "charset" (any case) and the next '=',
// trimmed of white space, then of quote characters, then of white space, cut at the first ';'.
// Empty optional when the value names none.
std::optional<std::u16string> CharsetName(std::u16string_view contentType);

} // namespace OndraEngine
