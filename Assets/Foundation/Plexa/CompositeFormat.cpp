#include "Foundation/Plexa/CompositeFormat.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/ObjectOps.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Vorn::Plexa {

namespace {

[[noreturn]] void BadFormat() {
    ferrox::corlib::ThrowFormat("Input string was not in a correct format.");
}

std::string Utf16ToUtf8(char16_t c) {
    return ferrox::ToUtf8(ferrox::NewStringUtf16(std::u16string_view(&c, 1)).Get());
}

std::string Hex(std::uint64_t v, int digits, bool upper) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
    std::string s(buf, end);
    if (upper)
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (static_cast<int>(s.size()) < digits)
        s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
    return s;
}

std::string Fixed(double v, int digits) {
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    if (ec != std::errc())
        return FormatGeneral(v, 15);
    return std::string(buf, end);
}

// Applies a numeric format string (X, D, F, N, G with optional digits); other
// format strings give the default text, as the run time does for types that ignore them.
std::string ApplySpec(const FormatArg& arg, std::string_view spec) {
    if (spec.empty())
        return ArgumentText(arg);
    const char kind = spec[0];
    int digits = -1;
    if (spec.size() > 1) {
        digits = 0;
        for (char c : spec.substr(1)) {
            if (c < '0' || c > '9' || digits > 99)
                return ArgumentText(arg);
            digits = digits * 10 + (c - '0');
        }
    }
    const auto& v = arg.Get();
    const bool isSigned = std::holds_alternative<std::int64_t>(v);
    const bool isUnsigned = std::holds_alternative<std::uint64_t>(v);
    const bool isFloat = std::holds_alternative<float>(v) || std::holds_alternative<double>(v);
    const double asDouble = std::holds_alternative<float>(v)   ? std::get<float>(v)
                            : std::holds_alternative<double>(v) ? std::get<double>(v)
                            : isSigned ? static_cast<double>(std::get<std::int64_t>(v))
                            : isUnsigned ? static_cast<double>(std::get<std::uint64_t>(v))
                                         : 0.0;
    switch (kind) {
    case 'X':
    case 'x':
        if (isSigned)
            return Hex(static_cast<std::uint64_t>(std::get<std::int64_t>(v)), digits, kind == 'X');
        if (isUnsigned)
            return Hex(std::get<std::uint64_t>(v), digits, kind == 'X');
        if (isFloat)
            BadFormat();
        break;
    case 'D':
    case 'd':
        if (isSigned || isUnsigned) {
            const bool negative = isSigned && std::get<std::int64_t>(v) < 0;
            const std::uint64_t mag =
                isUnsigned ? std::get<std::uint64_t>(v)
                           : (negative ? 0ull - static_cast<std::uint64_t>(std::get<std::int64_t>(v))
                                       : static_cast<std::uint64_t>(std::get<std::int64_t>(v)));
            std::string s = std::to_string(mag);
            if (static_cast<int>(s.size()) < digits)
                s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
            return negative ? "-" + s : s;
        }
        if (isFloat)
            BadFormat();
        break;
    case 'F':
    case 'f':
        if (isSigned || isUnsigned || isFloat)
            return Fixed(asDouble, digits < 0 ? 2 : digits);
        break;
    case 'G':
    case 'g':
        if (isFloat && digits > 0)
            return FormatGeneral(asDouble, digits);
        break;
    default:
        break;
    }
    return ArgumentText(arg);
}

} // namespace

std::string FormatGeneral(double value, int precision) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0";
    char buf[64];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    // to_chars writes "1e+08"; the invariant form is "1E+08" with at least two exponent digits.
    std::string s;
    s.reserve(32);
    for (const char* p = buf; p != end; ++p) {
        if (*p != 'e') {
            s.push_back(*p);
            continue;
        }
        s.push_back('E');
        s.push_back(p[1]);
        if (end - (p + 2) < 2)
            s.push_back('0');
        s.append(p + 2, static_cast<std::size_t>(end - (p + 2)));
        break;
    }
    return s;
}

std::string ArgumentText(const FormatArg& arg) {
    const auto& v = arg.Get();
    if (std::holds_alternative<NullArg>(v))
        return {};
    if (auto* b = std::get_if<bool>(&v))
        return *b ? "True" : "False";
    if (auto* i = std::get_if<std::int64_t>(&v))
        return std::to_string(*i);
    if (auto* u = std::get_if<std::uint64_t>(&v))
        return std::to_string(*u);
    if (auto* f = std::get_if<float>(&v))
        return FormatGeneral(*f, 7);
    if (auto* d = std::get_if<double>(&v))
        return FormatGeneral(*d, 15);
    if (auto* c = std::get_if<char16_t>(&v))
        return Utf16ToUtf8(*c);
    if (auto* s = std::get_if<std::string>(&v))
        return *s;
    if (std::holds_alternative<ByteArray>(v))
        return "System.Byte[]";
    const auto& obj = std::get<ferrox::Ref<System::Object>>(v);
    return ferrox::corlib::ObjectToUtf8(obj.Get());
}

std::string CompositeFormat(std::string_view format, const FormatArgs& args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            BadFormat();
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        // index
        std::size_t index = 0;
        bool any = false;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            if (index > 1000000)
                BadFormat();
            any = true;
            ++i;
        }
        if (!any)
            BadFormat();
        while (i < n && format[i] == ' ')
            ++i;
        int width = 0;
        bool left = false;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ')
                ++i;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            bool digits = false;
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                width = width * 10 + (format[i] - '0');
                if (width > 1000000)
                    BadFormat();
                digits = true;
                ++i;
            }
            if (!digits)
                BadFormat();
            while (i < n && format[i] == ' ')
                ++i;
        }
        std::string spec;
        if (i < n && format[i] == ':') {
            ++i;
            while (i < n && format[i] != '}') {
                if (format[i] == '{')
                    BadFormat();
                spec += format[i++];
            }
        }
        if (i >= n || format[i] != '}')
            BadFormat();
        ++i;
        if (index >= args.size())
            BadFormat();
        std::string text = ApplySpec(args[index], spec);
        if (static_cast<int>(text.size()) < width) {
            const std::string pad(static_cast<std::size_t>(width) - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

} // namespace Vorn::Plexa
