#include "engine-api/Web/HttpHeaderText.h"

namespace OndraEngine {

namespace {

// The platform's text reader: lines end at "\r\n", "\n" or "\r"; text after the last line end
// is a last line when it is not empty.
std::vector<std::u16string_view> Lines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u'\n' || c == u'\r') {
            lines.push_back(text.substr(start, i - start));
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

char16_t UpperInvariant(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - u'a' + u'A');
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    return c;
}

bool IsWhiteSpace(char16_t c) {
    return c == u' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

template <class Pred> std::u16string_view TrimBy(std::u16string_view text, Pred pred) {
    while (!text.empty() && pred(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && pred(text.back()))
        text.remove_suffix(1);
    return text;
}

char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::size_t FindIgnoringCase(std::u16string_view text, std::u16string_view word) {
    if (word.size() > text.size())
        return std::u16string_view::npos;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && LowerAscii(text[i + k]) == LowerAscii(word[k]))
            ++k;
        if (k == word.size())
            return i;
    }
    return std::u16string_view::npos;
}

} // namespace

HeaderEntries ParseHeaderLines(std::u16string_view input) {
    HeaderEntries entries;
    const std::vector<std::u16string_view> lines = Lines(input);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u16string_view line = lines[i];
        if (i == 0 && line.substr(0, 4) == u"HTTP") {
            entries.emplace_back(u"STATUS", std::u16string(line));
            continue;
        }
        const std::size_t colon = line.find(u": ");
        if (colon == std::u16string_view::npos)
            continue;
        std::u16string key(line.substr(0, colon));
        for (char16_t& c : key)
            c = UpperInvariant(c);
        entries.emplace_back(std::move(key), std::u16string(line.substr(colon + 2)));
    }
    return entries;
}

std::optional<std::u16string> CharsetName(std::u16string_view contentType) {
    const std::size_t charset = FindIgnoringCase(contentType, u"charset");
    if (charset == std::u16string_view::npos)
        return std::nullopt;
    const std::size_t equals = contentType.find(u'=', charset);
    if (equals == std::u16string_view::npos)
        return std::nullopt;
    std::u16string_view name = TrimBy(contentType.substr(equals + 1), IsWhiteSpace);
    name = TrimBy(name, [](char16_t c) { return c == u'\'' || c == u'"'; });
    name = TrimBy(name, IsWhiteSpace);
    const std::size_t semicolon = name.find(u';');
    if (semicolon != std::u16string_view::npos)
        name = name.substr(0, semicolon);
    return std::u16string(name);
}

} // namespace OndraEngine
