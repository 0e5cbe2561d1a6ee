// Feeds arbitrary text as a response's header block (response headers come from the network):
// the line splitting, the status line, the "key: value" split, and the charset choice of every
// value as a Content-Type. Any answer is accepted; a crash or a sanitizer report is a fault.
#include "engine-api/Web/HttpHeaderText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte chooses how the rest is read: Latin-1 characters or UTF-16 units.
    std::u16string text;
    if (size > 0 && (data[0] & 1) != 0) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    } else {
        for (std::size_t i = size > 0 ? 1 : 0; i < size; ++i)
            text.push_back(static_cast<char16_t>(data[i]));
    }
    const OndraEngine::HeaderEntries entries = OndraEngine::ParseHeaderLines(text);
    std::size_t total = 0;
    for (const auto& [key, value] : entries) {
        if (const auto charset = OndraEngine::CharsetName(value))
            total += charset->size();
        total += key.size();
    }
    (void)OndraEngine::CharsetName(text);
    return total > text.size() * 2 + 16 ? 1 : 0;
}
