/*
 * Implements a mutable text buffer over m_Text, which holds UTF-16 units; lengths and indices
 * count those units, so a surrogate pair takes two. The native editing methods change the buffer
 * in place and return this for chaining. Scripts reach appending through AppendString and
 * AppendObject, which forward to the native Append. Positions and counts are checked as signed
 * values before the cast to size_t, where a negative one would become huge.
 */
#include "ferrox/corlib/System/Text/StringBuilder.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/MethodThunk.h"

namespace System::Text {

FERROX_DESCRIBE(StringBuilder) {
    builder.AddFlags(ferrox::kClassSealed);
    FERROX_METHOD(builder, get_Length);
    FERROX_METHOD(builder, set_Length);
    // Both go under one name and differ in their parameter type.
    builder.Def<&StringBuilder::AppendString>("Append");
    builder.Def<&StringBuilder::AppendObject>("Append");
    FERROX_METHOD(builder, Clear);
    FERROX_METHOD(builder, ToString);
}

ferrox::Ref<StringBuilder> StringBuilder::New(std::string_view initial) {
    ferrox::Ref<StringBuilder> sb = ferrox::New<StringBuilder>();
    if (!initial.empty())
        sb->Append(initial);
    return sb;
}

void StringBuilder::set_Length(std::int32_t length) {
    if (length < 0)
        ferrox::corlib::ThrowArgumentOutOfRange("value");
    // Shrinking cuts the end off; growing pads with NUL units, so length 5 on "abc" adds two.
    m_Text.resize(static_cast<std::size_t>(length), u'\0');
}

char16_t StringBuilder::get_Chars(std::int32_t index) const {
    if (index < 0 || index >= get_Length())
        ferrox::corlib::ThrowArgumentOutOfRange("index");
    return m_Text[static_cast<std::size_t>(index)];
}

void StringBuilder::set_Chars(std::int32_t index, char16_t c) {
    if (index < 0 || index >= get_Length())
        ferrox::corlib::ThrowArgumentOutOfRange("index");
    m_Text[static_cast<std::size_t>(index)] = c;
}

// A null string appends nothing.
StringBuilder* StringBuilder::Append(const String* text) {
    if (text)
        m_Text += text->View();
    return this;
}

StringBuilder* StringBuilder::Append(std::string_view utf8) {
    bool ascii = true;
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass as
    // ASCII.
    for (char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // An ASCII byte equals its UTF-16 unit, so the bytes are widened directly without creating a
    // string.
    if (ascii)
        m_Text.append(utf8.begin(), utf8.end());
    else
        m_Text += ferrox::NewString(utf8)->View();
    return this;
}

StringBuilder* StringBuilder::Append(char16_t c, std::int32_t repeat) {
    if (repeat < 0)
        ferrox::corlib::ThrowArgumentOutOfRange("repeatCount");
    m_Text.append(static_cast<std::size_t>(repeat), c);
    return this;
}

StringBuilder* StringBuilder::Append(const ferrox::corlib::FormatArg& value) {
    // A character is already one UTF-16 unit and skips formatting.
    if (value.kind == ferrox::corlib::FormatArg::Kind::Char)
        return Append(value.c);
    return Append(ferrox::corlib::FormatOne(value, {}));
}

StringBuilder* StringBuilder::AppendLine(std::string_view utf8) {
    Append(utf8);
    m_Text += u'\n';
    return this;
}

StringBuilder* StringBuilder::Insert(std::int32_t index, const String* text) {
    // An index equal to the length is valid and appends. The check comes before the null test, so
    // a bad index raises even with null text.
    if (index < 0 || index > get_Length())
        ferrox::corlib::ThrowArgumentOutOfRange("index");
    if (text)
        m_Text.insert(static_cast<std::size_t>(index), text->View());
    return this;
}

StringBuilder* StringBuilder::Remove(std::int32_t start, std::int32_t length) {
    // Subtracting avoids the overflow that start + length could cause. With 5 units, (3, 2) passes
    // as 3 > 3 is false, while (4, 2) raises.
    if (start < 0 || length < 0 || start > get_Length() - length)
        ferrox::corlib::ThrowArgumentOutOfRange(start < 0 ? "startIndex" : "length");
    m_Text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    return this;
}

// Works on a string made from the whole buffer and then refills it, so the cost grows with the
// full text even if nothing is replaced.
StringBuilder* StringBuilder::Replace(const String* oldValue, const String* newValue) {
    ferrox::StringRef replaced = Strings::Replace(ToString().Get(), oldValue, newValue);
    m_Text = replaced->View();
    return this;
}

StringBuilder* StringBuilder::Clear() {
    m_Text.clear();
    return this;
}

ferrox::StringRef StringBuilder::ToString() const {
    return ferrox::NewStringUtf16(m_Text);
}

ferrox::Ref<StringBuilder> StringBuilder::AppendString(ferrox::StringRef text) {
    Append(text.Get());
    return ferrox::Ref<StringBuilder>(this);
}

// The object is turned into text first; a null string from that adds nothing.
ferrox::Ref<StringBuilder> StringBuilder::AppendObject(ferrox::Ref<Object> value) {
    Append(ferrox::corlib::ObjectToString(value.Get()).Get());
    return ferrox::Ref<StringBuilder>(this);
}

} // namespace System::Text

namespace ferrox::corlib {
void RegisterStringBuilderClasses(Image& image) {
    RegisterClass<System::Text::StringBuilder>(image, "System.Text");
}
} // namespace ferrox::corlib
