/*
 * Works out once per class how its values are to be treated as JSON, and keeps the answer for the
 * life of the process. InfoOf is the way in: it tries a per-thread slot, then the shared table
 * under a lock, and on a miss has Describe build the entry. Describe classifies the class first,
 * and gathers fields and properties only for plain objects and structs. Entries are not changed or
 * removed once stored, which is why references to them can be handed out and read without the
 * lock.
 */
#include "Json/Support/TypeModel.h"
#include "Json/Support/FieldFlags.h"

#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Decimal.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/String.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Vorn::JsonSupport {

using ferrox::Class;
using ferrox::TypeCode;

namespace {

// Arrays and enumerations are tested before the type code, so an enumeration is reported as Enum
// whatever its code. Only enumerations and integers write size; for other kinds the caller's value
// stays.
ValueKind KindOf(const Class* cls, std::uint8_t& size) {
    if (cls->IsArray())
        return ValueKind::Array;
    if (cls->isEnum) {
        size = static_cast<std::uint8_t>(cls->valueSize);
        return ValueKind::Enum;
    }
    switch (cls->type.code) {
    case TypeCode::Boolean:
        return ValueKind::Boolean;
    case TypeCode::Char:
        return ValueKind::Char;
    case TypeCode::I1:
    case TypeCode::I2:
    case TypeCode::I4:
    case TypeCode::I8:
        size = static_cast<std::uint8_t>(cls->valueSize);
        return ValueKind::Signed;
    case TypeCode::U1:
    case TypeCode::U2:
    case TypeCode::U4:
    case TypeCode::U8:
        size = static_cast<std::uint8_t>(cls->valueSize);
        return ValueKind::Unsigned;
    case TypeCode::R4:
        return ValueKind::Single;
    case TypeCode::R8:
        return ValueKind::Double;
    case TypeCode::IntPtr:
        return ValueKind::IntPtr;
    case TypeCode::String:
        return ValueKind::String;
    default:
        break;
    }
    // These two have no case above and are told by class identity; without the tests they would
    // end up as Struct or Reference.
    if (cls == ferrox::ClassOf<System::DateTime>())
        return ValueKind::DateTime;
    if (cls == ferrox::ClassOf<System::Decimal>())
        return ValueKind::Decimal;
    return cls->valueType ? ValueKind::Struct : ValueKind::Reference;
}

// Keeps what follows the last separator: "Outer/Mid+Inner" gives "Inner", and a name without one
// is kept whole.
std::u16string SimpleName(const std::string& name) {
    std::size_t cut = name.find_last_of("/+");
    return Widen(cut == std::string::npos ? std::string_view(name)
                                          : std::string_view(name).substr(cut + 1));
}

// Walks from the class up to its root, so a derived class's fields come first. A base field of the
// same name is still listed, but FindField stops at the derived one.
void CollectMembers(TypeInfo& info) {
    for (const Class* c = info.cls; c; c = c->parent) {
        for (const ferrox::Field& field : c->fields) {
            if ((field.flags & ferrox::kFieldAccessMask) != ferrox::kFieldPublic)
                continue;
            // Weak back-references are not part of an object's value.
            if (field.type.weak)
                continue;
            Member m;
            m.name = Widen(field.name);
            // Points into the class record, so its field list must stay in place as long as this
            // entry.
            m.field = &field;
            m.type = ferrox::ClassFromType(field.type);
            m.isStatic = field.IsStatic();
            m.notSerialized = (field.flags & ferrox::kFieldNotSerialized) != 0;
            m.omittedWhenNull = (field.flags & kFieldOmittedWhenNull) != 0;
            info.fields.push_back(std::move(m));
        }
    }
    // Properties: get_X without parameters and set_X with one, the nearest class's first.
    std::map<std::string, std::size_t> byName;
    for (const Class* c = info.cls; c; c = c->parent) {
        for (const ferrox::Method& method : c->methods) {
            // The length test drops a bare "get_" or "set_", which would leave an empty property
            // name.
            if (!method.IsInstance() || method.IsOpenGeneric() || method.name.size() <= 4)
                continue;
            const bool getter = method.name.rfind("get_", 0) == 0 && method.ParamCount() == 0;
            const bool setter = method.name.rfind("set_", 0) == 0 && method.ParamCount() == 1;
            if (!getter && !setter)
                continue;
            const std::string name = method.name.substr(4);
            // Maps the name to the index the new property is about to get. An index stays valid
            // when the vector grows; a pointer might not.
            auto [it, added] = byName.try_emplace(name, info.properties.size());
            if (added) {
                Member m;
                m.name = Widen(name);
                info.properties.push_back(std::move(m));
            }
            Member& m = info.properties[it->second];
            // Getter and setter are filled separately. If a derived class has only get_X and its
            // base has both, the getter is the derived one and the setter the base's. The type
            // comes from the first accessor that supplies one.
            if (getter && !m.getter) {
                m.getter = &method;
                if (!m.type)
                    m.type = ferrox::ClassFromType(method.returnType);
            }
            if (setter && !m.setter) {
                m.setter = &method;
                if (!m.type)
                    m.type = ferrox::ClassFromType(method.params[0]);
            }
        }
    }
}

std::unique_ptr<TypeInfo> Describe(const Class* cls) {
    auto info = std::make_unique<TypeInfo>();
    info->cls = cls;
    info->kind = KindOf(cls, info->byteSize);
    info->simpleName = SimpleName(cls->name);
    info->fullName = cls->FullName();
    info->isObjectClass = cls == ferrox::ClassOf<System::Object>();
    info->genericDefinition = ferrox::corlib::GenericDefinitionOf(cls);
    if (info->genericDefinition)
        info->genericArgs = ferrox::corlib::GenericArgumentsOf(cls);
    if (info->kind == ValueKind::Array)
        info->elementClass = cls->elementClass;
    using namespace System::Collections;
    info->isDictionary = ferrox::IsSubclassOf(cls, ferrox::ClassOf<IDictionary>());
    // Arrays count as lists and enumerables by kind, without asking for the interfaces.
    info->isList =
        info->kind == ValueKind::Array || ferrox::IsSubclassOf(cls, ferrox::ClassOf<IList>());
    info->isEnumerable =
        info->kind == ValueKind::Array || ferrox::IsSubclassOf(cls, ferrox::ClassOf<IEnumerable>());
    info->linqDictionaryName = cls->name.find("LinqDictionary") != std::string::npos;
    // Compared by name, so closed classes made from KeyValuePairObject, which report this
    // definition, match too.
    info->keyValuePair = info->genericDefinition && info->genericDefinition->FullName() ==
                                                        "System.Collections.Generic.KeyValuePair`2";
    if (info->kind == ValueKind::Reference || info->kind == ValueKind::Struct)
        CollectMembers(*info);
    return info;
}

struct Cache {
    std::mutex mutex;
    std::unordered_map<const Class*, std::unique_ptr<TypeInfo>> infos;
};
Cache& GetCache() {
    // Never deleted, so entries stay valid even while other statics are destroyed at exit.
    static Cache* cache = new Cache; // class records live for the process
    return *cache;
}

// A small per-thread cache in front of the shared table: object graphs repeat a few classes.
constexpr std::size_t kCacheSlots = 64;
thread_local const TypeInfo* t_Recent[kCacheSlots] = {};

// Drops the low four address bits, then wraps: 0x1230 becomes 0x123 = 291, slot 35. 0x1630 lands
// in slot 35 as well, so a hit must also compare the class.
std::size_t SlotOf(const Class* cls) noexcept {
    return (reinterpret_cast<std::uintptr_t>(cls) >> 4) % kCacheSlots;
}

} // namespace

const Member* TypeInfo::FindField(std::u16string_view name) const noexcept {
    for (const Member& m : fields)
        if (m.name == name)
            return &m;
    return nullptr;
}

const Member* TypeInfo::FindProperty(std::u16string_view name) const noexcept {
    for (const Member& m : properties)
        if (m.name == name)
            return &m;
    return nullptr;
}

// The class must not be null, as KindOf reads it at once.
const TypeInfo& InfoOf(const Class* cls) {
    // A reference to the slot itself, so the assignment below replaces whatever class held it.
    const TypeInfo*& recent = t_Recent[SlotOf(cls)];
    if (recent && recent->cls == cls)
        return *recent;
    Cache& cache = GetCache();
    // Held while Describe runs, so two threads cannot build the same entry. The mutex is not
    // recursive: Describe must not call InfoOf, and members therefore store classes, not their
    // TypeInfo.
    std::lock_guard lock(cache.mutex);
    auto found = cache.infos.find(cls);
    if (found == cache.infos.end())
        found = cache.infos.emplace(cls, Describe(cls)).first;
    recent = found->second.get();
    return *recent;
}

std::u16string Widen(std::string_view utf8) {
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // ASCII bytes equal their UTF-16 units and are copied one by one, the empty text included.
    // Anything else needs real decoding, which the run time's string does.
    if (ascii)
        return std::u16string(utf8.begin(), utf8.end());
    ferrox::StringRef s = ferrox::NewString(utf8);
    return std::u16string(s->View());
}

} // namespace Vorn::JsonSupport
