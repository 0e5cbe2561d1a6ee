// Rich-text markup: tag recognition, values, colours, the nesting check and the format stack.

#include "Text/Markup/TextFormatChange.h"
#include "Text/Markup/UTF16String.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The order must match NameIndex, since the parsers return positions in this list and
// ParseRichText uses them to index its flag table. Names must be lower case, because only the text
// is folded when they are compared.
constexpr const char* kNames[] = {"b",    "i", "color", "size",  "material",
                                  "quad", "x", "y",     "width", "height"};
constexpr int kNameCount = int(sizeof(kNames) / sizeof(kNames[0]));
static_assert(kNameCount == 10, "ten names");
enum NameIndex { kB, kI, kColor, kSize, kMaterial, kQuad, kX, kY, kWidth, kHeight };

bool IsBlank(uint16_t c) {
    // Only the space counts; a tab or line break does not separate attributes.
    return c == ' ';
}

uint16_t LowerAscii(uint16_t c) {
    return (c >= 'A' && c <= 'Z') ? uint16_t(c + 32) : c;
}

// Whether the name's letters follow at p (ASCII case folded), the text not ending inside.
bool MatchesName(const uint16_t* text, int length, int p, const char* name) {
    // What follows the name is not looked at, so "b" also matches the start of "bold"; the callers
    // check the next character themselves.
    for (int k = 0; name[k] != '\0'; ++k) {
        if (p + k >= length || LowerAscii(text[p + k]) != uint16_t(name[k]))
            return false;
    }
    return true;
}

struct NamedColor {
    const char* name;
    ColorRGBA32 color;
};
// Names must be lower case, as the lookup folds only the value. Cyan and aqua share one colour, as
// do fuchsia and magenta.
constexpr NamedColor kColors[] = {
    {"red", {0xff, 0x00, 0x00, 0xff}},       {"cyan", {0x00, 0xff, 0xff, 0xff}},
    {"blue", {0x00, 0x00, 0xff, 0xff}},      {"darkblue", {0x00, 0x00, 0xa0, 0xff}},
    {"lightblue", {0xad, 0xd8, 0xe6, 0xff}}, {"purple", {0x80, 0x00, 0x80, 0xff}},
    {"yellow", {0xff, 0xff, 0x00, 0xff}},    {"lime", {0x00, 0xff, 0x00, 0xff}},
    {"fuchsia", {0xff, 0x00, 0xff, 0xff}},   {"white", {0xff, 0xff, 0xff, 0xff}},
    {"silver", {0xc0, 0xc0, 0xc0, 0xff}},    {"grey", {0x80, 0x80, 0x80, 0xff}},
    {"black", {0x00, 0x00, 0x00, 0xff}},     {"orange", {0xff, 0xa5, 0x00, 0xff}},
    {"brown", {0xa5, 0x2a, 0x2a, 0xff}},     {"maroon", {0x80, 0x00, 0x00, 0xff}},
    {"green", {0x00, 0x80, 0x00, 0xff}},     {"olive", {0x80, 0x80, 0x00, 0xff}},
    {"navy", {0x00, 0x00, 0x80, 0xff}},      {"teal", {0x00, 0x80, 0x80, 0xff}},
    {"aqua", {0x00, 0xff, 0xff, 0xff}},      {"magenta", {0xff, 0x00, 0xff, 0xff}},
};
static_assert(sizeof(kColors) / sizeof(kColors[0]) == 22, "22 colour names");

// A hexadecimal digit; anything else counts as 0.
uint8_t HexValue(char c) {
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    if (c >= 'a' && c <= 'f')
        return uint8_t(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return uint8_t(c - 'A' + 10);
    return 0;
}

bool EqualsIgnoringAsciiCase(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    // Equal lengths are needed before the loop, which indexes both strings up to n.
    if (a.size() != n)
        return false;
    for (std::size_t k = 0; k < n; ++k) {
        char c = a[k];
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != b[k])
            return false;
    }
    return true;
}

// Decimal float of a quad attribute; false when it does not read as a number.
bool ParseTagFloat(const std::string& value, float& out) {
    if (value.empty())
        return false;
    const char* begin = value.c_str();
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(begin, &end);
    // No progress means that no number was found. Text after a number is accepted, so "1.5px"
    // gives 1.5, while "inf", "nan" and "1e999" are refused.
    if (end == begin || !std::isfinite(parsed))
        return false;
    out = float(parsed);
    // A number can fit a double but not a float, such as 1e39, so the narrowed value is checked
    // again. In that case out has already been written, and callers may use it only on true.
    return std::isfinite(out);
}

} // namespace

TextFormatStack::TextFormatStack(ColorRGBA32 color, int32_t size, int32_t style) {
    // Room for the base and seven nested tags before the vector has to grow.
    m_Stack.reserve(8);
    m_Stack.push_back(TextFormat{style, color, size, 0});
}

void TextFormatStack::ApplyFormatChange(const TextFormatChange& change) {
    // A closing pops whatever is on top without comparing kinds; ValidateFormatChanges is the
    // place where the pairs are matched.
    if (change.flags & kFormatClosing) {
        // The base element always stays, so unmatched closings cannot empty the stack.
        if (m_Stack.size() > 1)
            m_Stack.pop_back();
        return;
    }
    // Each opening pushes a full copy of the current format with its own changes, so a pop
    // restores everything at once. From size 14, a bold tag and then size=20 give bold 20; closing
    // the size returns to bold 14.
    TextFormat format = m_Stack.back();
    // Style is a bit set: bold is 1 and italic is 2, so nested they give 3.
    if (change.flags & kFormatBold)
        format.style |= 1;
    if (change.flags & kFormatItalic)
        format.style |= 2;
    if (change.flags & kFormatColor)
        format.color = change.color;
    if (change.flags & kFormatSize)
        format.size = change.size;
    if (change.flags & kFormatMaterial)
        format.material = change.material;
    m_Stack.push_back(format);
}

// Returns the name's index, or -1 when no tag starts here. Only success moves position, to the
// character right behind the name, which is where ReadTagValue expects the '='. On failure closing
// may still have been written.
int ParseTagName(const uint16_t* text, int length, int& position, bool& closing) {
    const int p = position;
    if (p < 0 || p >= length || text[p] != '<' || p + 1 >= length)
        return -1;
    closing = text[p + 1] == '/';
    const int nameStart = closing ? p + 2 : p + 1;
    for (int n = 0; n < kNameCount; ++n) {
        if (!MatchesName(text, length, nameStart, kNames[n]))
            continue;
        const int after = nameStart + int(std::strlen(kNames[n]));
        // A name that reaches the end of the text is no tag, and reading the next character would
        // run past the end.
        if (after >= length)
            continue;
        const uint16_t next = text[after];
        // A value is allowed only on an opening tag, and a blank only behind quad, where
        // attributes follow. So "/color=red" and a b followed by a space are not tags and stay
        // ordinary text.
        const bool accepted =
            next == '>' || (next == '=' && !closing) || (IsBlank(next) && n == kQuad);
        if (!accepted)
            continue;
        position = after;
        return n;
    }
    return -1;
}

// An attribute counts only with '=' directly behind its name. Position is left on that '=' for
// ReadTagValue, and is unchanged on failure.
int ParseAttributeName(const uint16_t* text, int length, int& position) {
    const int p = position;
    for (int n = 0; n < kNameCount; ++n) {
        if (!MatchesName(text, length, p, kNames[n]))
            continue;
        const int after = p + int(std::strlen(kNames[n]));
        if (after < length && text[after] == '=') {
            position = after;
            return n;
        }
    }
    return -1;
}

// Reads from the '=' up to, but not including, the closing '>', the end of the text or, if asked,
// a blank. Position ends on that stopping character, which ParseRichText relies on to find the end
// of the tag.
std::string ReadTagValue(const uint16_t* text, int length, int& position, bool stopAtBlank) {
    std::string value;
    // A tag without a value yields an empty string, which ParseColor turns into white and
    // ParseTagInteger into 0.
    if (position >= length || text[position] != '=')
        return value;
    ++position;
    while (position < length) {
        const uint16_t c = text[position];
        if (c == '>' || (stopAtBlank && IsBlank(c)))
            break;
        value.push_back(char(c & 0xFF));
        ++position;
    }
    // One pair of matching quotes is dropped if something stands between them: "20" in quotes
    // becomes 20, while two quotes alone stay as they are.
    if (value.size() >= 3 && value.front() == value.back() &&
        (value.front() == '\'' || value.front() == '"'))
        value = value.substr(1, value.size() - 2);
    return value;
}

ColorRGBA32 ParseColor(const std::string& value) {
    const ColorRGBA32 white{255, 255, 255, 255};
    if (!value.empty() && value[0] == '#') {
        std::string hex = value;
        // The short forms have each digit doubled: "#f80" becomes "#ff8800", and "#f80c" becomes
        // "#ff8800cc".
        if (hex.size() == 4 || hex.size() == 5) {
            std::string expanded = "#";
            for (std::size_t k = 1; k < hex.size(); ++k) {
                expanded.push_back(hex[k]);
                expanded.push_back(hex[k]);
            }
            hex = expanded;
        }
        // Sizes include the '#', so only six or eight digits pass.
        if (hex.size() != 7 && hex.size() != 9)
            return white;
        // Starting from 255 leaves alpha opaque when only six digits are given.
        uint8_t bytes[4] = {255, 255, 255, 255};
        const std::size_t pairs = (hex.size() - 1) / 2;
        // Pair k starts at index 1 + 2k, behind the '#'. In "#ff8800", k = 1 reads indexes 3 and
        // 4, "88", which is 136. A character that is no hex digit counts as 0 and does not reject
        // the colour.
        for (std::size_t k = 0; k < pairs; ++k)
            bytes[k] = uint8_t(HexValue(hex[1 + 2 * k]) << 4 | HexValue(hex[2 + 2 * k]));
        return ColorRGBA32{bytes[0], bytes[1], bytes[2], bytes[3]};
    }
    for (const NamedColor& named : kColors) {
        if (EqualsIgnoringAsciiCase(value, named.name))
            return named.color;
    }
    return white;
}

// Reads leading blanks, one sign and then digits up to the first other character: " -12px" gives
// -12, and a value without digits gives 0.
int32_t ParseTagInteger(const std::string& value) {
    std::size_t k = 0;
    while (k < value.size() && value[k] == ' ')
        ++k;
    bool negative = false;
    if (k < value.size() && (value[k] == '+' || value[k] == '-')) {
        negative = value[k] == '-';
        ++k;
    }
    int64_t result = 0;
    while (k < value.size() && value[k] >= '0' && value[k] <= '9') {
        result = result * 10 + (value[k] - '0');
        // Clamping on each digit keeps the 64-bit product from overflowing however long the value
        // is. The limit is one above the largest int32, so that the smallest int32 can still be
        // reached with a minus sign.
        if (result > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            result = int64_t(std::numeric_limits<int32_t>::max()) + 1; // saturate
        ++k;
    }
    if (negative)
        result = -result;
    // Only a positive value can still be one too large here: "9999999999" ends as 2147483647, and
    // with a minus sign as -2147483648.
    if (result > std::numeric_limits<int32_t>::max())
        result = std::numeric_limits<int32_t>::max();
    return int32_t(result);
}

bool ValidateFormatChanges(const TextFormatChanges& changes) {
    // Holds the flags of the openings not yet closed, innermost last.
    std::vector<int32_t> stack;
    for (const TextFormatChange& change : changes) {
        if ((change.flags & kFormatClosing) == 0) {
            stack.push_back(change.flags);
            continue;
        }
        // A closing must carry exactly the flags of the innermost opening. For b, i, /b, /i the
        // first closing meets italic on top and the check fails.
        if (stack.empty() || stack.back() != (change.flags & ~int32_t(kFormatClosing)))
            return false;
        stack.pop_back();
    }
    // An opening that is never closed fails the check as well.
    return stack.empty();
}

void ParseRichText(const uint16_t* text, int length, TextFormatChanges& out) {
    out.clear();
    // Indexed by NameIndex. The last four names are only attributes of quad; as tags of their own
    // they get a bare closing flag, which matches no opening, so the nesting check rejects the
    // whole text.
    static constexpr int32_t kFlagsByName[kNameCount] = {
        kFormatBold, kFormatItalic,  kFormatColor,   kFormatSize,    kFormatMaterial,
        kFormatQuad, kFormatClosing, kFormatClosing, kFormatClosing, kFormatClosing};
    for (int i = 0; i < length; ++i) {
        int position = i;
        bool closing = false;
        const int name = ParseTagName(text, length, position, closing);
        if (name < 0)
            continue;
        TextFormatChange change;
        change.start = i;
        change.flags = kFlagsByName[name];
        if (closing) {
            change.flags |= kFormatClosing;
        } else if (name == kColor) {
            // Blanks do not end the value here, as these tags have no further attributes.
            change.color = ParseColor(ReadTagValue(text, length, position, false));
        } else if (name == kSize) {
            change.size = ParseTagInteger(ReadTagValue(text, length, position, false));
        } else if (name == kMaterial) {
            change.material = ParseTagInteger(ReadTagValue(text, length, position, false));
        } else if (name == kQuad) {
            // Each pass moves position forward, by one character or past an attribute and its
            // value, so the loop ends at '>' or at the end of the text.
            while (position < length && text[position] != '>') {
                const int attribute = ParseAttributeName(text, length, position);
                if (attribute < 0) {
                    ++position;
                    continue;
                }
                const std::string value = ReadTagValue(text, length, position, true);
                float number = 0.0f;
                switch (attribute) {
                case kColor:
                    change.color = ParseColor(value);
                    // Colour, size and material are marked in the flags, so ApplyFormatChange
                    // takes them over from a quad too.
                    change.flags |= kFormatColor;
                    break;
                case kSize:
                    change.size = ParseTagInteger(value);
                    change.flags |= kFormatSize;
                    break;
                case kMaterial:
                    change.material = ParseTagInteger(value);
                    change.flags |= kFormatMaterial;
                    break;
                case kX:
                    // A value that does not parse leaves the field at its default; the position
                    // and extent attributes set no flag.
                    if (ParseTagFloat(value, number))
                        change.x = number;
                    break;
                case kY:
                    if (ParseTagFloat(value, number))
                        change.y = number;
                    break;
                case kWidth:
                    if (ParseTagFloat(value, number))
                        change.width = number;
                    break;
                case kHeight:
                    if (ParseTagFloat(value, number))
                        change.height = number;
                    break;
                default:
                    break; // b, i, quad as attributes are ignored
                }
            }
        }
        // When the text ends inside a tag, the tag reaches to the last character. For a bold tag
        // at index 1, the '>' is at 3 and the length is 3 - 1 + 1 = 3.
        const int stop = position < length ? position : length - 1;
        change.length = stop - change.start + 1;
        out.push_back(change);
        // A quad is closed at once by an empty change with the same flags, attribute flags
        // included, or the nesting check would not pair them. A written closing quad tag therefore
        // finds no partner and fails the check.
        if (!closing && name == kQuad) {
            TextFormatChange end = change;
            end.flags |= kFormatClosing;
            end.length = 0;
            out.push_back(end);
        }
        i = stop; // the loop's increment moves behind the tag
    }
    // One badly nested tag discards all changes, so the caller cannot tell this from a text
    // without tags.
    if (!ValidateFormatChanges(out))
        out.clear();
}

void ParseRichText(const UTF16String& text, TextFormatChanges& out) {
    ParseRichText(text.Data(), text.Length(), out);
}
