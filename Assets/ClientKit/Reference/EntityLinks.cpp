/*
 * Turns the id, number and enumeration texts of entity records into usable values and raises an
 * exception for the first text that fails. Number and name parsers report through ThrowFormat;
 * missing fields and unknown ids end in ThrowLinkError. The field name passed along serves the
 * message alone and has no effect on parsing.
 */
#include "ClientKit/Reference/EntityLinks.h"

#include "ClientKit/Reference/AttributeMembers.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Number.h"

#include <algorithm>
#include <string>

namespace Vorn::ClientKit::Reference {

void ThrowLinkError(std::string_view message) {
    ferrox::Raise(ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(), message));
}

// Items must be non-null, since their ids are read while sorting; an entity without an id sorts
// first, as empty text.
void SortByIdUnique(std::vector<EntityRef*>& entities) {
    auto idOf = [](const EntityRef* e) { return e->id ? e->id->View() : std::u16string_view(); };
    std::sort(entities.begin(), entities.end(),
              [&](const EntityRef* a, const EntityRef* b) { return idOf(a) < idOf(b); });
    // std::unique compares pointers and drops neighbours only, so the sort has to come first:
    // entities b, a, b become a, b, b and then a, b.
    entities.erase(std::unique(entities.begin(), entities.end()), entities.end());
}

void AppendTag(const StringList& tags, const char* tag) {
    if (!tags)
        ThrowMissingField("tags");
    tags->Add(ferrox::NewString(tag));
}

void ThrowMissingField(std::string_view field) {
    ThrowLinkError("Field '" + std::string(field) + "' must be given.");
}

void ThrowUnknownKey(const ferrox::Class* cls, const System::String* id, std::string_view field) {
    ThrowLinkError("Unknown " + (cls ? cls->name : std::string("entity")) + " id '" +
                   ferrox::ToUtf8(id) + "' in " + std::string(field) + ".");
}

// Null text skips the parse and fails like malformed text. " 12 " gives 12, while "1.5" raises
// because only digits may follow the sign.
std::int32_t ParseCount(const System::String* text, std::string_view field) {
    std::int32_t value = 0;
    if (text && ParseInvariantInt32(text->View(), value))
        return value;
    const std::string utf8 = ferrox::ToUtf8(text);
    ferrox::corlib::ThrowFormat("'" + utf8 + "' in " + std::string(field) + " is not an integer.");
}

float ParseFloatValue(const System::String* text, std::string_view field) {
    float value = 0;
    const std::string utf8 = ferrox::ToUtf8(text);
    if (!text || !ferrox::corlib::TryParseNumber<float>(utf8, value))
        ferrox::corlib::ThrowFormat("'" + utf8 + "' in " + std::string(field) +
                                    " is not a number.");
    return value;
}

// Walks the cached constants and compares exactly, so a difference in case or a surrounding space
// fails, as does null text.
std::int64_t ParseEnumName(const ferrox::Class* enumClass, const System::String* text,
                           std::string_view field) {
    if (text)
        for (const auto& [name, value] : EnumNamesOf(enumClass).constants)
            if (name == text->View())
                return value;
    const std::string utf8 = ferrox::ToUtf8(text);
    ferrox::corlib::ThrowFormat("'" + utf8 + "' in " + std::string(field) + " is not a " +
                                enumClass->name + " member.");
}

// One unparsable key or value abandons the whole map, and the message quotes that text; an empty
// map gives an empty result.
IntIntMap ParseIntIntMap(const StringMap& map, std::string_view field) {
    if (!map)
        ThrowMissingField(field);
    IntIntMap out = Plexa::Collections::Generic::LinqDictionary<std::int32_t, std::int32_t>::New();
    for (auto pair : *map)
        out->Add(ParseCount(pair.Key.Get(), field), ParseCount(pair.Value.Get(), field));
    return out;
}

} // namespace Vorn::ClientKit::Reference
