/*
 * Small text helpers with no shared state: comparison, number and hex conversion, splitting,
 * joining, version packing and UUIDs. Character tests are written out for ASCII, so those results
 * don't depend on the C locale. Apart from VersionStringToNumber, the functions taking C strings
 * expect a non-null pointer.
 */
#include "Core/Log/StringUtilities.h"

#include <cstdio>
#include <cstring>
#include <sys/random.h>

namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0; // characters are not validated
}

// Accepts any char, negative ones included, which std::isdigit does not.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Bytes are compared as signed, so those from 0x80 up sort before all ASCII characters. The result
// is the difference of the first unequal pair, not just -1 or 1.
int StrICmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        signed char ca = static_cast<signed char>(FoldAscii(*a));
        signed char cb = static_cast<signed char>(FoldAscii(*b));
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

int StrCmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        signed char ca = static_cast<signed char>(*a);
        signed char cb = static_cast<signed char>(*b);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

// An empty prefix matches every text.
bool BeginsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

std::string IntToString(int32_t value) {
    // The longest value, -2147483648, needs 12 bytes with its terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", int(value));
    return buffer;
}

// Reads sign, digits and fraction, but no exponent and no leading spaces. "-2.5x" gives -2.5 with
// 4 consumed; text without a number gives 0 with 0 consumed.
float StringToFloatSimple(const char* text, int* consumed) {
    const char* p = text;
    double sign = 1.0;
    if (*p == '+' || *p == '-') {
        if (*p == '-')
            sign = -1.0;
        ++p;
    }
    double value = 0.0;
    while (IsDigit(*p))
        value = value * 10.0 + (*p++ - '0');
    if (*p == '.') {
        ++p;
        double weight = 0.1;
        while (IsDigit(*p)) {
            value += (*p++ - '0') * weight;
            weight *= 0.1;
        }
    }
    if (consumed != nullptr)
        *consumed = int(p - text);
    return float(sign * value);
}

// The text must hold at least 2 * byteCount characters, since no terminator is looked for. "1f"
// becomes (1 << 4) | 15 = 31.
void HexStringToBytes(const char* text, size_t byteCount, uint8_t* out) {
    for (size_t i = 0; i < byteCount; ++i)
        out[i] = uint8_t((HexValue(text[2 * i]) << 4) | HexValue(text[2 * i + 1]));
}

std::string BytesToHexString(const void* bytes, size_t count) {
    static const char kDigits[] = "0123456789abcdef";
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    std::string result;
    result.resize(count * 2);
    for (size_t i = 0; i < count; ++i) {
        result[2 * i] = kDigits[b[i] >> 4];
        result[2 * i + 1] = kDigits[b[i] & 15];
    }
    return result;
}

// Empty pieces are dropped: "a,,b" gives "a" and "b". The loop runs one step past the text to
// close the last piece, and tests i == length first so that text[length] is never read.
std::vector<std::string> SplitStringToVector(const char* text, size_t length, char separator) {
    std::vector<std::string> pieces;
    size_t begin = 0;
    for (size_t i = 0; i <= length; ++i) {
        if (i == length || text[i] == separator) {
            if (i > begin)
                pieces.emplace_back(text + begin, i - begin);
            begin = i + 1;
        }
    }
    return pieces;
}

std::string StringFromTwoCStrings(const char* a, const char* b) {
    size_t la = std::strlen(a), lb = std::strlen(b);
    std::string result;
    result.reserve(la + lb);
    result.append(a, la).append(b, lb);
    return result;
}

std::string StringPlusCString(const std::string& text, const char* c) {
    size_t lc = std::strlen(c);
    std::string result;
    result.reserve(text.size() + lc);
    result.append(text).append(c, lc);
    return result;
}

// Packs one decimal digit per hex digit, so later versions compare greater as plain numbers:
// "5.3.2f1" becomes 0x05328001. Null or empty text gives 0.
uint32_t VersionStringToNumber(const char* text) {
    if (text == nullptr || text[0] == '\0')
        return 0;
    auto digit = [](char c) -> uint32_t { return IsDigit(c) ? uint32_t(c - '0') : 0; };
    size_t length = std::strlen(text);
    uint32_t majorTens = 0, majorUnits = 0;
    size_t i = 0;
    // A second digit means a two-digit major version; otherwise the tens stay 0.
    if (length > 1 && IsDigit(text[1])) {
        majorTens = digit(text[0]);
        majorUnits = digit(text[1]);
        i = 2;
    } else {
        majorUnits = digit(text[0]);
        i = 1;
    }
    // Minor and patch are the single characters after each '.'.
    uint32_t minor = 0, patch = 0;
    if (i < length && text[i] == '.' && i + 1 < length) {
        minor = digit(text[i + 1]);
        i += 2;
        if (i < length && text[i] == '.' && i + 1 < length) {
            patch = digit(text[i + 1]);
            i += 2;
        }
    }
    // The type codes rise from d through a, b and f or r to p, which puts these builds of one
    // version in that order.
    uint32_t type = 8; // 'r' when the text ends before the letter
    if (i < length) {
        switch (text[i]) {
        case 'a':
        case 'A':
            type = 4;
            break;
        case 'b':
        case 'B':
            type = 6;
            break;
        case 'd':
        case 'D':
            type = 2;
            break;
        case 'f':
        case 'F':
        case 'r':
        case 'R':
            type = 8;
            break;
        case 'p':
        case 'P':
            type = 10;
            break;
        default:
            type = 0;
            break;
        }
        ++i;
    }
    // Up to three release-number digits, right-aligned as hundreds, tens, units.
    uint32_t release[3] = {0, 0, 0};
    size_t count = 0;
    while (count < 3 && i + count < length && IsDigit(text[i + count]))
        ++count;
    // For "f12" count is 2, so the digits go to release[1] and release[2] and the low bits read
    // 0x012.
    for (size_t k = 0; k < count; ++k)
        release[3 - count + k] = digit(text[i + k]);
    return (majorTens << 28) | (majorUnits << 24) | (minor << 20) | (patch << 16) | (type << 12) |
           (release[0] << 8) | (release[1] << 4) | release[2];
}

void GenerateUUIDBytes(uint8_t out[16]) {
    // A random (version 4) UUID.
    size_t filled = 0;
    while (filled < 16) {
        // getrandom may deliver fewer bytes than asked for, so the loop continues from where it
        // stopped.
        ssize_t got = getrandom(out + filled, 16 - filled, 0);
        if (got <= 0)
            break;
        filled += size_t(got);
    }
    // Only the marker bits are replaced: 0xff turns into 0x4f in byte 6 (version) and 0xbf in byte
    // 8 (variant).
    out[6] = uint8_t((out[6] & 0x0f) | 0x40);
    out[8] = uint8_t((out[8] & 0x3f) | 0x80);
}

// Writes 32 digits without dashes. Each group of four bytes is read as a little-endian word and
// printed from its top digit, so bytes 12 34 56 78 appear as "78563412", not in memory order as
// BytesToHexString would give.
std::string UUIDToString(const uint8_t bytes[16]) {
    static const char kDigits[] = "0123456789abcdef";
    std::string result(32, '0');
    for (int group = 0; group < 4; ++group) {
        uint32_t word = uint32_t(bytes[group * 4]) | (uint32_t(bytes[group * 4 + 1]) << 8) |
                        (uint32_t(bytes[group * 4 + 2]) << 16) |
                        (uint32_t(bytes[group * 4 + 3]) << 24);
        for (int d = 0; d < 8; ++d)
            result[size_t(group * 8 + d)] = kDigits[(word >> (28 - 4 * d)) & 15];
    }
    return result;
}
