#include "ferrox/corlib/System/EnumInfo.h"

#include "ferrox/corlib/System/Globalization/NumberFormat.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

namespace ferrox::corlib {

namespace {
struct EnumRecord {
    std::vector<std::pair<std::string, std::int64_t>> constants;
    bool flags = false;
};
std::mutex& EnumMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<const Class*, EnumRecord>& Records() {
    static auto* records = new std::map<const Class*, EnumRecord>;
    return *records;
}
EnumRecord RecordOf(const Class* cls) {
    std::lock_guard lock(EnumMutex());
    auto found = Records().find(cls);
    return found == Records().end() ? EnumRecord{} : found->second;
}
bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x =
            ignoreCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(a[i]))) : a[i];
        const char y =
            ignoreCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(b[i]))) : b[i];
        if (x != y)
            return false;
    }
    return true;
}
std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}
} // namespace

void SetEnumConstants(const Class* enumClass, std::initializer_list<EnumConstant> constants) {
    std::lock_guard lock(EnumMutex());
    EnumRecord& record = Records()[enumClass];
    record.constants.clear();
    for (const EnumConstant& constant : constants)
        record.constants.emplace_back(constant.name, constant.value);
}

void SetEnumFlags(const Class* enumClass) {
    std::lock_guard lock(EnumMutex());
    Records()[enumClass].flags = true;
}

std::vector<std::pair<std::string, std::int64_t>> GetEnumConstants(const Class* enumClass) {
    return RecordOf(enumClass).constants;
}

std::string EnumName(const Class* enumClass, std::int64_t value) {
    const EnumRecord record = RecordOf(enumClass);
    for (const auto& [name, v] : record.constants)
        if (v == value)
            return name;
    if (record.flags && value != 0) {
        std::string text;
        std::int64_t rest = value;
        for (auto it = record.constants.rbegin(); it != record.constants.rend(); ++it)
            if (it->second != 0 && (rest & it->second) == it->second) {
                text = it->first + (text.empty() ? "" : ", " + text);
                rest &= ~it->second;
            }
        if (rest == 0)
            return text;
    }
    return std::to_string(value);
}

bool EnumTryParse(const Class* enumClass, std::string_view text, bool ignoreCase,
                  std::int64_t& value) {
    text = TrimSpaces(text);
    if (text.empty())
        return false;
    std::int64_t number = 0;
    if (ParseSigned(text, INT64_MIN, INT64_MAX, number) == ParseResult::Ok) {
        value = number;
        return true;
    }
    const EnumRecord record = RecordOf(enumClass);
    std::int64_t result = 0;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view part = TrimSpaces(text.substr(0, comma));
        bool found = false;
        for (const auto& [name, v] : record.constants)
            if (SameName(name, part, ignoreCase)) {
                result |= v;
                found = true;
                break;
            }
        if (!found)
            return false;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    value = result;
    return true;
}

std::int64_t EnumParse(const Class* enumClass, std::string_view text, bool ignoreCase) {
    std::int64_t value = 0;
    if (!EnumTryParse(enumClass, text, ignoreCase, value))
        RaiseArgument("Requested value '" + std::string(text) + "' was not found.");
    return value;
}

bool EnumIsDefined(const Class* enumClass, std::int64_t value) {
    for (const auto& constant : RecordOf(enumClass).constants)
        if (constant.second == value)
            return true;
    return false;
}

std::int64_t EnumValueOf(const System::Object* boxed) {
    if (!boxed)
        RaiseNullReference();
    const Class* cls = boxed->GetClass();
    const TypeCode code = cls->isEnum ? cls->enumBaseType.code : cls->type.code;
    const void* p = Unbox(const_cast<System::Object*>(boxed));
    switch (code) {
    case TypeCode::I1:
        return *static_cast<const std::int8_t*>(p);
    case TypeCode::U1:
        return *static_cast<const std::uint8_t*>(p);
    case TypeCode::I2:
        return *static_cast<const std::int16_t*>(p);
    case TypeCode::U2:
        return *static_cast<const std::uint16_t*>(p);
    case TypeCode::I4:
        return *static_cast<const std::int32_t*>(p);
    case TypeCode::U4:
        return *static_cast<const std::uint32_t*>(p);
    case TypeCode::I8:
        return *static_cast<const std::int64_t*>(p);
    case TypeCode::U8:
        return static_cast<std::int64_t>(*static_cast<const std::uint64_t*>(p));
    default:
        RaiseArgument("The value is not an enumeration or integer.");
    }
}

} // namespace ferrox::corlib
