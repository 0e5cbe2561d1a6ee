// System.Text.StringBuilder: a mutable UTF-16 buffer.
#pragma once

#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace System::Text {

// Text is held as UTF-16, while the std::string and char* overloads take UTF-8, so byte counts of
// the input say nothing about the resulting length. Most work is left to the out-of-line members;
// the inline ones only adapt their arguments and pass them on.
class StringBuilder final : public Object {
    FERROX_CLASS(StringBuilder, Object)
public:
    StringBuilder() = default;
    static ferrox::Ref<StringBuilder> New(std::string_view initial = {});

    // Counts UTF-16 code units, not characters: "a" followed by one character outside the basic
    // plane gives 3, since that character takes a surrogate pair.
    std::int32_t get_Length() const noexcept { return static_cast<std::int32_t>(m_Text.size()); }
    // Shortens, or pads with NUL characters; raises ArgumentOutOfRangeException when negative.
    void set_Length(std::int32_t length);
    char16_t get_Chars(std::int32_t index) const;
    void set_Chars(std::int32_t index, char16_t c);

    StringBuilder* Append(const String* text);
    StringBuilder* Append(std::string_view utf8);
    StringBuilder* Append(const std::string& utf8) { return Append(std::string_view(utf8)); }
    // A null pointer is turned into empty text first, because building a string_view from null is
    // undefined.
    StringBuilder* Append(const char* utf8) { return Append(std::string_view(utf8 ? utf8 : "")); }
    StringBuilder* Append(char16_t c, std::int32_t repeat = 1);
    // Numbers and booleans (an exact match, so that they never convert to a character).
    template <class T>
    requires((std::is_arithmetic_v<T> && !std::is_same_v<T, char16_t> &&
              !std::is_same_v<T, char>) ||
             std::is_enum_v<T>) StringBuilder* Append(T value) {
        // An int argument matches this template exactly, so Append(65) adds the text "65" and not
        // the letter A.
        return Append(ferrox::corlib::FormatArg(value));
    }
    // Numbers, booleans and objects as ToString writes them (invariant culture).
    StringBuilder* Append(const ferrox::corlib::FormatArg& value);
    StringBuilder* AppendLine(std::string_view utf8 = {});
    template <class... A> StringBuilder* AppendFormat(std::string_view format, const A&... args) {
        // The extra empty element keeps the array from having zero length when there are no
        // arguments; sizeof...(A) leaves it out of the count.
        const ferrox::corlib::FormatArg list[] = {ferrox::corlib::FormatArg(args)..., {}};
        return Append(ferrox::corlib::FormatUtf8(format, list, sizeof...(A)));
    }
    StringBuilder* Insert(std::int32_t index, const String* text);
    StringBuilder* Remove(std::int32_t start, std::int32_t length);
    StringBuilder* Replace(const String* oldValue, const String* newValue);
    StringBuilder* Clear();
    ferrox::StringRef ToString() const;
    // Points into the buffer without copying, so any later change to the builder can invalidate
    // it.
    std::u16string_view View() const noexcept { return m_Text; }

    // Script entry points (registered methods).
    ferrox::Ref<StringBuilder> AppendString(ferrox::StringRef text);
    ferrox::Ref<StringBuilder> AppendObject(ferrox::Ref<Object> value);

private:
    std::u16string m_Text;
};

} // namespace System::Text

namespace ferrox::corlib {
void RegisterStringBuilderClasses(Image& image);
}
