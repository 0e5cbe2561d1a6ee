// Vorn.ClientKit.Reference.IReference and IReferenceWriter: reading and filling the registry of
// reference entities. The typed operations (GetAll, Get, Find, GetDictionary over an entity
// class T) are templates over a few class-keyed primitives that the registry implements.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <vector>

// GetAll and GetDictionary build these collections: their callers include the collection
// headers. The registry only names them and the stream.
namespace Vorn::Plexa::Collections::Generic {
template <class T> class LinqList;
template <class K, class V> class LinqDictionary;
} // namespace Vorn::Plexa::Collections::Generic
namespace System::IO {
class Stream;
}

namespace Vorn::ClientKit::Reference {

class EntityRef;

class IReference {
    FERROX_INTERFACE(IReference)
public:
    virtual ~IReference() = default;

    // Entities registered under `cls` (the class or a descendant) sorted by id with an ordinal
    // comparison. Raises KeyNotFoundException when none is registered under the class.
    virtual const std::vector<EntityRef*>& SortedEntities(const ferrox::Class* cls) = 0;
    // The same, or null when no entity is registered under the class.
    virtual const std::vector<EntityRef*>* TrySortedEntities(const ferrox::Class* cls) = 0;
    // The entity of `cls` with the id; null when the class has none or the id is absent. A null
    // id raises ArgumentNullException.
    virtual EntityRef* FindEntity(const ferrox::Class* cls, std::u16string_view id) = 0;
    // The caches behind GetAll and GetDictionary (null when not built since the last parse).
    virtual ferrox::Ref<System::Object> CachedList(const ferrox::Class* cls) = 0;
    virtual void StoreList(const ferrox::Class* cls, ferrox::Ref<System::Object> list) = 0;
    virtual ferrox::Ref<System::Object> CachedDictionary(const ferrox::Class* cls) = 0;
    virtual void StoreDictionary(const ferrox::Class* cls, ferrox::Ref<System::Object> map) = 0;

    template <class T> using List = Plexa::Collections::Generic::LinqList<ferrox::Ref<T>>;
    template <class T>
    using Dictionary =
        Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef, ferrox::Ref<T>>;

    // Every entity of class T, sorted by id; the same list until the registry changes.
    template <class T> ferrox::Ref<List<T>> GetAll() {
        const ferrox::Class* cls = ferrox::ClassOf<T>();
        if (ferrox::Ref<System::Object> cached = CachedList(cls))
            return ferrox::Ref<List<T>>(static_cast<List<T>*>(cached.Get()));
        const std::vector<EntityRef*>& entities = SortedEntities(cls);
        ferrox::Ref<List<T>> list = List<T>::New(static_cast<std::int32_t>(entities.size()));
        for (EntityRef* entity : entities)
            list->Add(ferrox::Ref<T>(static_cast<T*>(entity)));
        StoreList(cls, ferrox::Ref<System::Object>(list.Get()));
        return list;
    }
    // The entity of class T with the id; null for a null, empty or unknown id.
    template <class T> ferrox::Ref<T> Get(const System::String* id) {
        if (!id)
            return {};
        return ferrox::Ref<T>(static_cast<T*>(FindEntity(ferrox::ClassOf<T>(), id->View())));
    }
    template <class T> ferrox::Ref<T> Get(const ferrox::StringRef& id) { return Get<T>(id.Get()); }
    // As Get, but a null id raises ArgumentNullException.
    template <class T> ferrox::Ref<T> Find(const System::String* id);
    template <class T> ferrox::Ref<T> Find(const ferrox::StringRef& id) {
        return Find<T>(id.Get());
    }
    // Id to entity of every entity of class T (in the registry's id order).
    template <class T> ferrox::Ref<Dictionary<T>> GetDictionary();
};

class IReferenceWriter {
    FERROX_INTERFACE(IReferenceWriter)
public:
    virtual ~IReferenceWriter() = default;
    virtual void ParseTables(ferrox::Ref<System::IO::Stream> xmlReference) = 0;
    virtual void AddEntity(ferrox::Ref<EntityRef> refEntity) = 0;
    virtual void LinkEntities() = 0;
    virtual void Reset() = 0;
};

[[noreturn]] void ThrowNullId();

template <class T> ferrox::Ref<T> IReference::Find(const System::String* id) {
    if (!id)
        ThrowNullId();
    return ferrox::Ref<T>(static_cast<T*>(FindEntity(ferrox::ClassOf<T>(), id->View())));
}

template <class T> ferrox::Ref<IReference::Dictionary<T>> IReference::GetDictionary() {
    const ferrox::Class* cls = ferrox::ClassOf<T>();
    if (ferrox::Ref<System::Object> cached = CachedDictionary(cls))
        return ferrox::Ref<Dictionary<T>>(static_cast<Dictionary<T>*>(cached.Get()));
    ferrox::Ref<Dictionary<T>> map = Dictionary<T>::New();
    for (EntityRef* entity : SortedEntities(cls)) {
        T* typed = static_cast<T*>(entity);
        map->Add(typed->id, ferrox::Ref<T>(typed));
    }
    StoreDictionary(cls, ferrox::Ref<System::Object>(map.Get()));
    return map;
}

} // namespace Vorn::ClientKit::Reference
