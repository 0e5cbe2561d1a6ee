// Conversions of group-attribute values as the backend sends them. Each raises a script error
// naming the key on a value it cannot take; nothing is stored by them.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace Vorn::Tarnwick::Game::Model::Alliances::State::Attributes {

// A string value, or none for any other value.
ferrox::StringRef AsString(System::Object* value);
// A boxed 32-bit integer; any other value raises InvalidCastException naming the key.
std::int32_t AsInt(const char* key, System::Object* value);
// A boxed bool; any other value raises InvalidCastException naming the key.
bool AsBool(const char* key, System::Object* value);
// The value's text with every double quote removed, matched against the member names;
// no match raises ArgumentException naming the key and the text.
std::int32_t AsEnum(const char* key, System::Object* value,
                    std::initializer_list<std::pair<const char*, std::int32_t>> members);
// The value's text parsed as a 64-bit integer; 0 when it does not parse.
std::int64_t AsLong(System::Object* value);
// The value's text; a missing value raises NullReferenceException naming the key.
ferrox::StringRef AsText(const char* key, System::Object* value);

} // namespace Vorn::Tarnwick::Game::Model::Alliances::State::Attributes
