// One argument of a composite format ("{0}", "{1:X2}", "{2,5}"): a number, text, byte array or
// script object, kept as the value it was given so it is converted to text only when a record
// is really formatted.
#pragma once

#include "ferrox/runtime/Object.h"
#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Vorn::Plexa {

struct NullArg {};
using ByteArray = std::vector<std::uint8_t>;

class FormatArg {
public:
    using Value = std::variant<NullArg, bool, std::int64_t, std::uint64_t, float, double, char16_t,
                               std::string, ByteArray, ferrox::Ref<System::Object>>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : m_Value(v) {}
    FormatArg(char16_t v) : m_Value(v) {}
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char16_t>)
        FormatArg(I v)
        : m_Width(static_cast<std::uint8_t>(sizeof(I))) {
        if constexpr (std::is_signed_v<I>)
            m_Value = static_cast<std::int64_t>(v);
        else
            m_Value = static_cast<std::uint64_t>(v);
    }
    template <class E>
    requires std::is_enum_v<E> FormatArg(E v)
        : FormatArg(static_cast<std::underlying_type_t<E>>(v)) {}
    FormatArg(float v) : m_Value(v) {}
    FormatArg(double v) : m_Value(v) {}
    FormatArg(const char* v) : m_Value(std::string(v ? v : "")) {
        if (!v)
            m_Value = NullArg{};
    }
    FormatArg(std::string_view v) : m_Value(std::string(v)) {}
    FormatArg(std::string v) : m_Value(std::move(v)) {}
    FormatArg(ByteArray v) : m_Value(std::move(v)) {}
    template <class T> FormatArg(const ferrox::Ref<T>& obj) {
        if (obj)
            m_Value = ferrox::Ref<System::Object>(obj.GetObject());
    }

    const Value& Get() const noexcept { return m_Value; }
    bool IsByteArray() const noexcept { return std::holds_alternative<ByteArray>(m_Value); }
    // Bytes of the integer this argument was made from: hexadecimal of a negative int is
    // eight digits, of a negative long sixteen.
    std::uint8_t IntegerWidth() const noexcept { return m_Width; }

private:
    Value m_Value;
    std::uint8_t m_Width = 8;
};

using FormatArgs = std::vector<FormatArg>;

} // namespace Vorn::Plexa
