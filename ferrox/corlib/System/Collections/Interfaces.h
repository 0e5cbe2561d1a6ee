// The non-generic collection interfaces script code and the engine call through: IEnumerable,
// IEnumerator, ICollection, IList, IDictionary, IDictionaryEnumerator, IComparer,
// IEqualityComparer, and System.IDisposable. Values cross them as objects (boxed values).
// C++ names that would clash with a typed member of an implementing class carry an "Object"
// suffix; their script names are the framework's (get_Item, Add, ...).
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Object.h"

#include <cstdint>

namespace System {

class IDisposable {
    FERROX_INTERFACE(IDisposable)
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace System

namespace System::Collections {

using ObjectRef = ferrox::Ref<System::Object>;

class IEnumerator {
    FERROX_INTERFACE(IEnumerator)
public:
    virtual ~IEnumerator() = default;
    virtual bool MoveNext() = 0;
    virtual ObjectRef get_Current() = 0;
    virtual void Reset() = 0;
};

class IEnumerable {
    FERROX_INTERFACE(IEnumerable)
public:
    virtual ~IEnumerable() = default;
    // An object implementing IEnumerator.
    virtual ObjectRef GetEnumerator() = 0;
};

class ICollection : public IEnumerable {
    FERROX_INTERFACE(ICollection)
public:
    virtual std::int32_t get_Count() = 0;
};

class IList : public ICollection {
    FERROX_INTERFACE(IList)
public:
    virtual ObjectRef GetItemObject(std::int32_t index) = 0;             // get_Item
    virtual void SetItemObject(std::int32_t index, ObjectRef value) = 0; // set_Item
    virtual std::int32_t AddObject(ObjectRef value) = 0;                 // Add
    virtual void Clear() = 0;
    virtual void RemoveAt(std::int32_t index) = 0;
};

class IDictionaryEnumerator : public IEnumerator {
    FERROX_INTERFACE(IDictionaryEnumerator)
public:
    virtual ObjectRef get_Key() = 0;
    virtual ObjectRef get_Value() = 0;
};

class IDictionary : public ICollection {
    FERROX_INTERFACE(IDictionary)
public:
    virtual ObjectRef GetItemObject(ObjectRef key) = 0;             // get_Item
    virtual void SetItemObject(ObjectRef key, ObjectRef value) = 0; // set_Item
    virtual void AddObject(ObjectRef key, ObjectRef value) = 0;     // Add
    virtual bool ContainsObject(ObjectRef key) = 0;                 // Contains
    virtual void RemoveObject(ObjectRef key) = 0;                   // Remove
    virtual void Clear() = 0;
    // An object implementing IDictionaryEnumerator, in the dictionary's order.
    virtual ObjectRef GetDictionaryEnumerator() = 0;
};

class IComparer {
    FERROX_INTERFACE(IComparer)
public:
    virtual ~IComparer() = default;
    virtual std::int32_t Compare(ObjectRef x, ObjectRef y) = 0;
};

class IEqualityComparer {
    FERROX_INTERFACE(IEqualityComparer)
public:
    virtual ~IEqualityComparer() = default;
    virtual bool EqualsObjects(ObjectRef x, ObjectRef y) = 0; // Equals
    virtual std::int32_t GetHashCodeOf(ObjectRef obj) = 0;    // GetHashCode
};

// The object as an interface; null when it does not implement it.
template <class I> I* As(System::Object* obj) noexcept {
    return dynamic_cast<I*>(obj);
}

} // namespace System::Collections

namespace ferrox::corlib {
void RegisterCollectionInterfaces(Image& image);
}
