#include "Foundation/Plexa/CompositeFormat.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Globalization/NumberFormat.h"
#include "ferrox/corlib/System/Strings.h"

#include <type_traits>
#include <vector>

namespace Vorn::Plexa {

namespace {

using ClassArg = ferrox::corlib::FormatArg;

// "D" and "X" (with up to two digits) are integer-only formats: a floating-point value raises
// FormatException for them, where the class library's number formatting would read them as a
// custom pattern and write the letter.
void RejectIntegerFormat(std::string_view spec) {
    if (spec.empty() || spec.size() > 3)
        return;
    const char c = spec[0];
    if (c != 'D' && c != 'd' && c != 'X' && c != 'x')
        return;
    for (char d : spec.substr(1))
        if (d < '0' || d > '9')
            return;
    ferrox::corlib::ThrowFormat("Format specifier was invalid.");
}

template <class F> ClassArg FloatingArg(const F& value) {
    ClassArg a;
    a.kind = ClassArg::Kind::Custom;
    a.custom = &value;
    a.customFormat = [](const void* p, std::string_view spec) {
        RejectIntegerFormat(spec);
        if constexpr (std::is_same_v<F, float>)
            return ferrox::corlib::FormatSingle(*static_cast<const float*>(p), spec);
        else
            return ferrox::corlib::FormatDouble(*static_cast<const double*>(p), spec);
    };
    return a;
}

// The class library's view of one argument; text and objects are borrowed from `arg`, which
// outlives the call.
ClassArg ToClassArg(const FormatArg& arg) {
    struct Convert {
        std::uint8_t width;
        ClassArg operator()(NullArg) const { return ClassArg(); }
        ClassArg operator()(bool v) const { return ClassArg(v); }
        ClassArg operator()(std::int64_t v) const {
            ClassArg a(v);
            a.width = width;
            return a;
        }
        ClassArg operator()(std::uint64_t v) const {
            ClassArg a(v);
            a.width = width;
            return a;
        }
        ClassArg operator()(const float& v) const { return FloatingArg(v); }
        ClassArg operator()(const double& v) const { return FloatingArg(v); }
        ClassArg operator()(char16_t v) const { return ClassArg(v); }
        ClassArg operator()(const std::string& v) const { return ClassArg(std::string_view(v)); }
        // Arrays have no formatting of their own: their text is the type name.
        ClassArg operator()(const ByteArray&) const { return ClassArg("System.Byte[]"); }
        ClassArg operator()(const ferrox::Ref<System::Object>& v) const {
            return ClassArg(v.Get());
        }
    };
    return std::visit(Convert{arg.IntegerWidth()}, arg.Get());
}

} // namespace

std::string FormatGeneral(double value, int precision) {
    // Seven digits is a single's precision: format it as one so it is rounded only once.
    if (precision == 7)
        return ferrox::corlib::FormatSingle(static_cast<float>(value), "");
    // Built by appending: GCC's optimiser reads "G" + std::to_string(...) as a memcpy that may
    // overlap (a false -Wrestrict in release builds).
    std::string format = "G";
    format += std::to_string(precision);
    return ferrox::corlib::FormatDouble(value, format);
}

std::string ArgumentText(const FormatArg& arg) {
    return ferrox::corlib::FormatOne(ToClassArg(arg), {});
}

std::string CompositeFormat(std::string_view format, const FormatArgs& args) {
    std::vector<ClassArg> list;
    list.reserve(args.size());
    for (const FormatArg& a : args)
        list.push_back(ToClassArg(a));
    return ferrox::corlib::FormatUtf8(format, list.data(), list.size());
}

} // namespace Vorn::Plexa
