// Setting entity members by name from table attribute texts. Each entity class gets, on first
// use, a table from attribute name to member (public fields of the class chain from its field
// records, then string properties with a "set_" method); the member's declared type decides
// the conversion. Numbers are invariant-culture.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/String.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vorn::ClientKit::Reference {

enum class MemberKind : std::uint8_t {
    Float,
    Int,
    PlainList,
    LinqList,
    LinqDictionary,
    String,
    Enum,
    Boolean,
    DateTime,
    Unsupported,
};

struct AttributeMember {
    MemberKind kind = MemberKind::Unsupported;
    std::int32_t offset = 0;                // fields: from the object start
    const ferrox::Class* type = nullptr;    // the member's class (enumerations, unsupported types)
    const ferrox::Method* setter = nullptr; // properties: the "set_" method
};

// The member of that name on the class, or null when it has none.
const AttributeMember* FindAttributeMember(const ferrox::Class* cls, std::u16string_view name);

// The constants of an enumeration class by name (cached), and its lowest value.
struct EnumNames {
    std::vector<std::pair<std::u16string, std::int64_t>> constants;
    std::int64_t lowest = 0;
};
const EnumNames& EnumNamesOf(const ferrox::Class* enumClass);

// An invariant decimal integer: optional surrounding white space and sign, digits only.
bool ParseInvariantInt32(std::u16string_view text, std::int32_t& value) noexcept;

// Converts the text to the member's type and assigns it. Raises the documented errors
// ("Input string is in wrong format! ...") with refId naming the record.
void AssignAttribute(System::Object* target, const AttributeMember& member,
                     const ferrox::StringRef& text, const System::String* refId);

} // namespace Vorn::ClientKit::Reference
