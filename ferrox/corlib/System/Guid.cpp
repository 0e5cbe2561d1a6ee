/*
 * Converts a 128-bit identifier between split fields, a 16-byte array and hexadecimal text.
 * FromBytes and ToByteArray are inverses and define the array's byte order; NewGuid builds its
 * result through FromBytes. Text leaves through Format, which ToString wraps in a runtime string,
 * and enters through TryParse, whose failure Parse turns into an exception. The text shows the
 * first three fields as numbers, so their bytes appear reversed against the array.
 */
#include "ferrox/corlib/System/Guid.h"

#include "ferrox/corlib/System/Exceptions.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace System {

Guid Guid::NewGuid() {
    std::random_device device;
    std::uint8_t bytes[16];
    // Four 32-bit draws fill the 16 bytes.
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t word = device();
        std::memcpy(bytes + i, &word, 4);
    }
    // Byte 7 is the high byte of _c in this layout, so the third text group starts with 4: 0xab
    // becomes 0x4b.
    bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0f) | 0x40); // version 4
    // The top two bits become 10, so the fourth text group starts with 8, 9, a or b.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80); // variant
    return FromBytes(bytes);
}

void Guid::ToByteArray(std::uint8_t out[16]) const noexcept {
    // Unsigned copies keep the sign out of the shifts. An _a of 0x01020304 is stored as 04 03 02
    // 01.
    const auto a = static_cast<std::uint32_t>(_a);
    const auto b = static_cast<std::uint16_t>(_b);
    const auto c = static_cast<std::uint16_t>(_c);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(a >> (8 * i));
    out[4] = static_cast<std::uint8_t>(b);
    out[5] = static_cast<std::uint8_t>(b >> 8);
    out[6] = static_cast<std::uint8_t>(c);
    out[7] = static_cast<std::uint8_t>(c >> 8);
    std::memcpy(out + 8, _d, 8);
}

Guid Guid::FromBytes(const std::uint8_t bytes[16]) noexcept {
    Guid g;
    // The top byte is widened to unsigned first, because 0x80 or more shifted by 24 does not fit a
    // signed int.
    g._a = static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                     static_cast<std::uint32_t>(bytes[3]) << 24);
    g._b = static_cast<std::int16_t>(bytes[4] | bytes[5] << 8);
    g._c = static_cast<std::int16_t>(bytes[6] | bytes[7] << 8);
    std::memcpy(g._d, bytes + 8, 8);
    return g;
}

std::string Guid::Format(std::string_view format) const {
    char buffer[40];
    // The unsigned casts matter: a negative _b would be promoted to int and print eight digits
    // instead of four. The 36 characters and the terminator fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<std::uint32_t>(_a), static_cast<std::uint16_t>(_b),
                  static_cast<std::uint16_t>(_c), _d[0], _d[1], _d[2], _d[3], _d[4], _d[5], _d[6],
                  _d[7]);
    std::string text(buffer);
    if (format.empty() || format == "D" || format == "d")
        return text;
    if (format == "N" || format == "n") {
        std::string compact;
        for (char c : text)
            if (c != '-')
                compact += c;
        return compact;
    }
    if (format == "B" || format == "b")
        return "{" + text + "}";
    if (format == "P" || format == "p")
        return "(" + text + ")";
    ferrox::corlib::ThrowFormat("Format String can be only \"D\", \"d\", \"N\", \"n\", \"P\", "
                                "\"p\", \"B\", \"b\", \"X\" or \"x\".");
}

ferrox::StringRef Guid::ToString(std::string_view format) const {
    return ferrox::NewString(Format(format));
}

bool Guid::TryParse(std::string_view text, Guid& value) noexcept {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // 38 is the 36-character form plus one pair of brackets, which must match each other.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') ||
                              (text.front() == '(' && text.back() == ')')))
        text = text.substr(1, 36);
    std::string hex;
    if (text.size() == 36) {
        for (std::size_t i = 0; i < 36; ++i) {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            // One comparison rejects both a missing dash and a misplaced one.
            if (dash != (text[i] == '-'))
                return false;
            if (!dash)
                hex += text[i];
        }
    } else if (text.size() == 32) {
        // Dashes are not looked for here; one would fail the digit check below.
        hex = text;
    } else {
        return false;
    }
    std::uint8_t digits[32];
    for (std::size_t i = 0; i < 32; ++i) {
        const char c = hex[i];
        if (c >= '0' && c <= '9')
            digits[i] = static_cast<std::uint8_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digits[i] = static_cast<std::uint8_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digits[i] = static_cast<std::uint8_t>(c - 'A' + 10);
        else
            return false;
    }
    // Joins digits with the most significant first, so "0102" gives 0x0102, which is 258.
    auto field = [&](int from, int count) {
        std::uint32_t v = 0;
        for (int i = 0; i < count; ++i)
            v = v << 4 | digits[from + i];
        return v;
    };
    Guid g;
    g._a = static_cast<std::int32_t>(field(0, 8));
    g._b = static_cast<std::int16_t>(field(8, 4));
    g._c = static_cast<std::int16_t>(field(12, 4));
    for (int i = 0; i < 8; ++i)
        g._d[i] = static_cast<std::uint8_t>(field(16 + 2 * i, 2));
    // Assigned only after everything has parsed, so a failed call leaves the caller's value
    // untouched.
    value = g;
    return true;
}

Guid Guid::Parse(std::string_view text) {
    Guid value;
    if (!TryParse(text, value))
        ferrox::corlib::ThrowFormat("Unrecognized Guid format.");
    return value;
}

bool operator==(const Guid& a, const Guid& b) noexcept {
    return a._a == b._a && a._b == b._b && a._c == b._c && std::memcmp(a._d, b._d, 8) == 0;
}

} // namespace System
