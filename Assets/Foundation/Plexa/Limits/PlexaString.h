// String functions of the model. Comparisons and searches are ordinal and case mapping is
// invariant, so results never depend on the device's culture.
#pragma once

#include "Foundation/Plexa/FormatArg.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <vector>

namespace Vorn::Plexa::Collections::Generic {
template <class T> class LinqList;
}

namespace Vorn::Plexa::Limits {

class PlexaString {
public:
    using StringRef = ferrox::StringRef;
    using S = const System::String*;

    static StringRef Empty() { return ferrox::EmptyString(); }
    static std::int32_t GetLength(S a);
    static std::int32_t CompareTo(S a, S b); // null first
    static bool Contains(S target, S value);
    static bool StartWith(S target, S value);
    static bool EndWith(S target, S value);
    static std::int32_t IndexOf(S target, S value);
    static StringRef Substring(S target, std::int32_t start);
    static StringRef Substring(S target, std::int32_t start, std::int32_t lenght);
    static StringRef Remove(S target, std::int32_t start);
    static StringRef Remove(S target, std::int32_t start, std::int32_t count);
    static StringRef Concat(S target, S value);
    static StringRef Replace(S target, S what, S with);
    static StringRef ToLower(S target);
    static StringRef ToUpper(S target);
    static ferrox::ArrayRef<char16_t> ToArray(S target);
    static bool IsNullOrEmpty(S value) { return !value || value->GetLength() == 0; }
    static bool Equals(S a, S b);
    static StringRef Format(S pattern, const FormatArgs& values);
    // Splits at every occurrence of the separator taken literally, keeping empty pieces; the
    // pieces come in a new list (include LinqList.h to use it).
    static ferrox::Ref<Collections::Generic::LinqList<StringRef>> Split(S value, S separator);

    static StringRef ValueOf(std::int64_t v);
    static StringRef ValueOf(std::int32_t v) { return ValueOf(static_cast<std::int64_t>(v)); }
    static StringRef ValueOf(std::int16_t v) { return ValueOf(static_cast<std::int64_t>(v)); }
    static StringRef ValueOf(std::uint8_t v) { return ValueOf(static_cast<std::int64_t>(v)); }
    static StringRef ValueOf(float v);
    static StringRef ValueOf(double v);
    static StringRef ValueOf(bool v);
    static StringRef ValueOf(char16_t v);
    static StringRef ValueOf(const System::Object* v);
};

} // namespace Vorn::Plexa::Limits
