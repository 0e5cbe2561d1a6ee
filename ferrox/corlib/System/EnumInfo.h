// System.Enum: the names and values of enumerations. The run time records only an
// enumeration's base type; its constants are recorded here, once, at registration.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ferrox::corlib {

struct EnumConstant {
    const char* name;
    std::int64_t value;
};

// Records the constants of an enumeration class in declaration order.
void SetEnumConstants(const Class* enumClass, std::initializer_list<EnumConstant> constants);
std::vector<std::pair<std::string, std::int64_t>> GetEnumConstants(const Class* enumClass);

// The constant's name; the number in decimal when no constant has the value. Classes flagged
// with SetEnumFlags print combined constants joined by ", ".
std::string EnumName(const Class* enumClass, std::int64_t value);
void SetEnumFlags(const Class* enumClass);
// Parses a name, a number, or (for flags) names joined by ','. Raises ArgumentException.
std::int64_t EnumParse(const Class* enumClass, std::string_view text, bool ignoreCase = false);
bool EnumTryParse(const Class* enumClass, std::string_view text, bool ignoreCase,
                  std::int64_t& value);
bool EnumIsDefined(const Class* enumClass, std::int64_t value);
// The numeric value of a boxed enumeration or integer.
std::int64_t EnumValueOf(const System::Object* boxed);

template <class E> std::string EnumName(E value) {
    return EnumName(ClassOf<E>(), static_cast<std::int64_t>(value));
}
template <class E> E EnumParse(std::string_view text, bool ignoreCase = false) {
    return static_cast<E>(EnumParse(ClassOf<E>(), text, ignoreCase));
}

} // namespace ferrox::corlib
