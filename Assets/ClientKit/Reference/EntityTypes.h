// Field types of reference entities, named so that field lists stay one entry per line (a
// macro argument cannot hold a bare comma), and the defaults of entity field lists.
//
// An entity's fields are declared once, as F(type, name, default):
//   #define VORN_AGENTREF_FIELDS(F) F(RString, factionId, kAbsent) F(std::int32_t, cost_HC, 0)
// The class body expands it with VORN_ENTITY_DECLARE, the describe function with
// VORN_ENTITY_RECORD (public field records: the table attribute names and member order), and
// the script constructor with VORN_ENTITY_DEFAULT.
#pragma once

#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <type_traits>

// The collections are only named here (fields hold references to them); code that builds,
// reads or describes entity fields includes their headers.
namespace Vorn::Plexa::Collections::Generic {
template <class T> class LinqList;
template <class K, class V> class LinqDictionary;
} // namespace Vorn::Plexa::Collections::Generic
namespace System::Collections::Generic {
template <class K, class V> class Dictionary;
}

namespace Vorn::ClientKit::Reference {

using RString = ferrox::StringRef;
template <class T> using RList = ferrox::Ref<Plexa::Collections::Generic::LinqList<T>>;
template <class K, class V>
using RMap = ferrox::Ref<Plexa::Collections::Generic::LinqDictionary<K, V>>;
template <class K, class V>
using RHashMap = ferrox::Ref<System::Collections::Generic::Dictionary<K, V>>;

using StringList = RList<RString>;
using StringMap = RMap<RString, RString>;
using IntIntMap = RMap<std::int32_t, std::int32_t>;
using StringIntMap = RMap<RString, std::int32_t>;
template <class T> using EntityList = RList<ferrox::Ref<T>>;
template <class T> using EntityIntMap = RMap<ferrox::Ref<T>, std::int32_t>;
template <class T> using EntityFloatMap = RMap<ferrox::Ref<T>, float>;
template <class T> using EntityBoolMap = RMap<ferrox::Ref<T>, bool>;
template <class T> using IntEntityMap = RMap<std::int32_t, ferrox::Ref<T>>;
template <class T> using StringEntityMap = RMap<RString, ferrox::Ref<T>>;
template <class E> using EnumIntMap = RMap<E, std::int32_t>;
template <class E> using EnumList = RList<E>;
template <class E> using EnumIntHashMap = RHashMap<E, std::int32_t>;

// Defaults of field lists: kAbsent leaves the zero value (no string, no list), kEmpty makes a
// new empty collection, a number, enumeration member, boolean or text sets that value.
struct AbsentDefault {};
struct EmptyDefault {};
inline constexpr AbsentDefault kAbsent{};
inline constexpr EmptyDefault kEmpty{};

template <class T> void SetDefault(T&, AbsentDefault) {}
template <class C> void SetDefault(ferrox::Ref<C>& field, EmptyDefault) {
    field = C::New();
}
inline void SetDefault(RString& field, const char* text) {
    field = ferrox::NewString(text);
}
template <class T, class V>
requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) void SetDefault(T& field, V value) {
    field = static_cast<T>(value);
}

} // namespace Vorn::ClientKit::Reference

#define VORN_ENTITY_DECLARE(type_, name_, default_) type_ name_{};
#define VORN_ENTITY_RECORD(type_, name_, default_)                                                 \
    FERROX_RECORD_FIELD(type_, name_, ::ferrox::kFieldPublic)
#define VORN_ENTITY_DEFAULT(type_, name_, default_)                                                \
    ::Vorn::ClientKit::Reference::SetDefault(name_, default_);
