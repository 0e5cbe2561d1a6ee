// Helpers of entities' Link: resolving id fields into entities through the registry, and
// parsing the numbers and enumeration names inside id maps. Errors name the field and the id,
// so a broken reference document points at the record to fix.
#pragma once

#include "ClientKit/Reference/EntityRef.h"
#include "ClientKit/Reference/EntityTypes.h"
#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/EnumInfo.h"

#include <string_view>

namespace Vorn::ClientKit::Reference {

// Raises the general error with the message.
[[noreturn]] void ThrowLinkError(std::string_view message);
// Sorts entities by id (ordinal) and drops repeated ones.
void SortByIdUnique(std::vector<EntityRef*>& entities);
// "Field '<field>' must be given." for a required id field that the record lacks.
[[noreturn]] void ThrowMissingField(std::string_view field);
// An entity key that names no entity: "Unknown <class> id '<id>' in <field>."
[[noreturn]] void ThrowUnknownKey(const ferrox::Class* cls, const System::String* id,
                                  std::string_view field);
// Invariant decimal integer / float; a text that does not parse raises FormatException.
std::int32_t ParseCount(const System::String* text, std::string_view field);
float ParseFloatValue(const System::String* text, std::string_view field);
// The member of exactly that name; any other text raises an error naming the enumeration.
std::int64_t ParseEnumName(const ferrox::Class* enumClass, const System::String* text,
                           std::string_view field);
template <class E> E ParseEnum(const RString& text, std::string_view field) {
    return static_cast<E>(ParseEnumName(ferrox::ClassOf<E>(), text.Get(), field));
}
inline bool IsNullOrEmpty(const RString& text) {
    return !text || text->GetLength() == 0;
}

// A new list of the entities of the ids, in order; an unknown id gives a null item.
template <class T>
EntityList<T> ResolveList(IReference* reference, const StringList& ids, std::string_view field) {
    if (!ids)
        ThrowMissingField(field);
    EntityList<T> out = Plexa::Collections::Generic::LinqList<ferrox::Ref<T>>::New(ids->Count());
    for (const RString& id : *ids)
        out->Add(reference->Get<T>(id));
    return out;
}

// A new map from the entity of each key to its count; an unknown key fails.
template <class T>
EntityIntMap<T> ResolveCountMap(IReference* reference, const StringMap& ids,
                                std::string_view field) {
    if (!ids)
        ThrowMissingField(field);
    EntityIntMap<T> out =
        Plexa::Collections::Generic::LinqDictionary<ferrox::Ref<T>, std::int32_t>::New();
    for (auto pair : *ids) {
        ferrox::Ref<T> entity = reference->Get<T>(pair.Key);
        if (!entity)
            ThrowUnknownKey(ferrox::ClassOf<T>(), pair.Key.Get(), field);
        out->Add(entity, ParseCount(pair.Value.Get(), field));
    }
    return out;
}

// The entities of class T whose id is among `ids`, in the registry's id order (ordinal), each
// once; unknown ids are ignored.
template <class T>
EntityList<T> FilterAll(IReference* reference, const StringList& ids, std::string_view field) {
    if (!ids)
        ThrowMissingField(field);
    std::vector<EntityRef*> found;
    for (const RString& id : *ids)
        if (id)
            if (T* entity = reference->Get<T>(id).Get())
                found.push_back(entity);
    SortByIdUnique(found);
    EntityList<T> out = Plexa::Collections::Generic::LinqList<ferrox::Ref<T>>::New(
        static_cast<std::int32_t>(found.size()));
    for (EntityRef* entity : found)
        out->Add(ferrox::Ref<T>(static_cast<T*>(entity)));
    return out;
}

// Every entity of class T in id order (empty when the registry has none of the class).
template <class T> std::vector<T*> AllOf(IReference* reference) {
    std::vector<T*> out;
    if (const std::vector<EntityRef*>* all = reference->TrySortedEntities(ferrox::ClassOf<T>()))
        for (EntityRef* entity : *all)
            out.push_back(static_cast<T*>(entity));
    return out;
}

// Appends a fixed class tag to the entity's tags (on every link, as the game does).
void AppendTag(const StringList& tags, const char* tag);

// Integer keys and values parsed, in key order.
IntIntMap ParseIntIntMap(const StringMap& map, std::string_view field);

template <class E> EnumList<E> ParseEnumList(const StringList& names, std::string_view field) {
    if (!names)
        ThrowMissingField(field);
    EnumList<E> out = Plexa::Collections::Generic::LinqList<E>::New(names->Count());
    for (const RString& name : *names)
        out->Add(ParseEnum<E>(name, field));
    return out;
}

} // namespace Vorn::ClientKit::Reference
