#include "Game/Rules/AllianceRules/AllianceAttributes.h"

#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"

#include <charconv>

namespace Vorn::Tarnwick::Game::Model::Alliances::State::Attributes {

namespace {
std::string ClassName(System::Object* value) {
    return value ? std::string(value->GetClass()->name) : std::string("null");
}
} // namespace

ferrox::StringRef AsString(System::Object* value) {
    if (auto* text = dynamic_cast<System::String*>(value))
        return ferrox::StringRef(text);
    return nullptr;
}

std::int32_t AsInt(const char* key, System::Object* value) {
    if (!value || value->GetClass() != ferrox::ClassOf<std::int32_t>())
        ferrox::Throw<System::InvalidCastException>(std::string("Alliance attribute \"") + key +
                                                    "\" must be a 32-bit integer, not " +
                                                    ClassName(value));
    return *static_cast<std::int32_t*>(ferrox::Unbox(value));
}

bool AsBool(const char* key, System::Object* value) {
    if (!value || value->GetClass() != ferrox::ClassOf<bool>())
        ferrox::Throw<System::InvalidCastException>(std::string("Alliance attribute \"") + key +
                                                    "\" must be a bool, not " + ClassName(value));
    return *static_cast<bool*>(ferrox::Unbox(value));
}

std::int32_t AsEnum(const char* key, System::Object* value,
                    std::initializer_list<std::pair<const char*, std::int32_t>> members) {
    std::string text = ferrox::corlib::ObjectToUtf8(value);
    std::string bare;
    for (const char c : text)
        if (c != '"')
            bare.push_back(c);
    for (const auto& [name, number] : members)
        if (bare == name)
            return number;
    ferrox::RaiseArgument(std::string("Alliance attribute \"") + key + "\": '" + text +
                          "' names no member");
}

std::int64_t AsLong(System::Object* value) {
    const std::string text = ferrox::corlib::ObjectToUtf8(value);
    std::int64_t parsed = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, parsed);
    if (error != std::errc() || stop != end || begin == end)
        return 0;
    return parsed;
}

ferrox::StringRef AsText(const char* key, System::Object* value) {
    if (!value)
        ferrox::Throw<System::NullReferenceException>(std::string("Alliance attribute \"") + key +
                                                      "\" has no value");
    return ferrox::corlib::ObjectToString(value);
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::State::Attributes
