// The UI's shared collections: OndraEngine.UI.Collections.IndexedSet (a list with constant-time
// membership and removal that does not keep order), OndraEngine.UI.ObjectPool (reused objects
// with get and release actions), the shared component-list pool and SetPropertyUtility (stores
// a property only when it really changed).
#pragma once

#include "engine-api/Application/Debug.h"
#include "engine-api/Events/InvokableCalls.h"
#include "engine-api/Objects/Component.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/Values/Color.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <utility>

namespace OndraEngine::UI::Collections {

template <class T> class IndexedSet : public System::Object {
    FERROX_CLASS(IndexedSet, System::Object)
public:
    using ItemList = System::Collections::Generic::List<T>;
    using IndexMap = System::Collections::Generic::Dictionary<T, std::int32_t>;

#define ONDRA_INDEXED_SET_FIELDS(F)                                                                \
    F(ferrox::Ref<ItemList>, m_List, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)           \
    F(ferrox::Ref<IndexMap>, m_Dictionary, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)
    ONDRA_INDEXED_SET_FIELDS(FERROX_DECLARE_FIELD)

    IndexedSet() = default;
    void Ctor() {
        m_List = ItemList::New();
        m_Dictionary = IndexMap::New();
    }
    static ferrox::Ref<IndexedSet> New() {
        ferrox::Ref<IndexedSet> set = ferrox::New<IndexedSet>();
        set->Ctor();
        return set;
    }

    // Nothing when the item is already held.
    void Add(T item) {
        if (m_Dictionary->ContainsKey(item))
            return;
        m_List->Add(item);
        m_Dictionary->set_Item(item, m_List->Count() - 1);
    }
    bool Remove(T item) {
        const std::int32_t* index = m_Dictionary->Lookup(item);
        if (index == nullptr)
            return false;
        RemoveAt(*index);
        return true;
    }
    // Constant time: the last item moves into the freed position.
    void RemoveAt(std::int32_t index) {
        T item = m_List->get_Item(index);
        m_Dictionary->Remove(item);
        const std::int32_t last = m_List->Count() - 1;
        if (index != last) {
            T moved = m_List->get_Item(last);
            m_List->set_Item(index, moved);
            m_Dictionary->set_Item(moved, index);
        }
        m_List->RemoveAt(last);
    }
    void Clear() {
        m_List->Clear();
        m_Dictionary->Clear();
    }
    bool Contains(T item) {
        return m_Dictionary->ContainsKey(item);
    }
    std::int32_t get_Count() {
        return m_List->Count();
    }
    bool get_IsReadOnly() {
        return false;
    }
    std::int32_t IndexOf(T item) {
        const std::int32_t* index = m_Dictionary->Lookup(item);
        return index != nullptr ? *index : -1;
    }
    [[noreturn]] void Insert(std::int32_t, T) {
        ferrox::corlib::ThrowNotSupported("Random Insertion is semantically invalid, since this "
                                          "structure does not guarantee ordering.");
    }
    [[noreturn]] ferrox::ObjectRef GetEnumerator() {
        ferrox::Throw<System::NotImplementedException>("The method or operation is not "
                                                       "implemented.");
    }
    void CopyTo(ferrox::ArrayRef<T> array, std::int32_t arrayIndex) {
        if (array == nullptr)
            ferrox::corlib::ThrowArgumentNull("array");
        const std::int32_t count = m_List->Count();
        if (arrayIndex < 0 || arrayIndex > array.Length() - count)
            ferrox::corlib::ThrowArgumentOutOfRange("arrayIndex");
        for (std::int32_t i = 0; i < count; ++i)
            array[arrayIndex + i] = m_List->get_Item(i);
    }
    T get_Item(std::int32_t index) {
        return m_List->get_Item(index);
    }
    // The new item takes the old one's position. An item held elsewhere in the set is refused:
    // its index would be mapped twice.
    void set_Item(std::int32_t index, T item) {
        T old = m_List->get_Item(index);
        if (const std::int32_t* at = m_Dictionary->Lookup(item); at != nullptr && *at != index)
            ferrox::RaiseArgument("The item is already in the set at another index.");
        m_Dictionary->Remove(old);
        m_List->set_Item(index, item);
        m_Dictionary->set_Item(item, index);
    }
    // The former last item lands on a removed position and is tested next.
    template <class Predicate> void RemoveAll(Predicate&& match) {
        std::int32_t i = 0;
        while (i < m_List->Count()) {
            if (match(m_List->get_Item(i)))
                RemoveAt(i);
            else
                ++i;
        }
    }
    // Sorts the items, then maps every item to its new position.
    template <class Comparison> void Sort(Comparison&& comparison) {
        m_List->Sort(std::forward<Comparison>(comparison));
        for (std::int32_t i = 0; i < m_List->Count(); ++i)
            m_Dictionary->set_Item(m_List->get_Item(i), i);
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<IndexedSet, T>("OndraEngine.UI.Collections",
                                                                "IndexedSet`1");
    }
};

template <class T> void IndexedSet<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    ONDRA_INDEXED_SET_FIELDS(FERROX_RECORD_FIELD)
    builder.template Constructor<&IndexedSet::Ctor>();
    FERROX_METHOD(builder, Add);
    FERROX_METHOD(builder, Remove);
    FERROX_METHOD(builder, RemoveAt);
    FERROX_METHOD(builder, Clear);
    FERROX_METHOD(builder, Contains);
    FERROX_METHOD(builder, get_Count);
    FERROX_METHOD(builder, get_IsReadOnly);
    FERROX_METHOD(builder, IndexOf);
    FERROX_METHOD(builder, Insert);
    FERROX_METHOD(builder, GetEnumerator);
    FERROX_METHOD(builder, CopyTo);
    FERROX_METHOD(builder, get_Item);
    FERROX_METHOD(builder, set_Item);
}

} // namespace OndraEngine::UI::Collections

FERROX_GENERIC_SLOT1(OndraEngine::UI::Collections::IndexedSet)

namespace OndraEngine::UI {

// Hands out objects of the script class E (made with its parameterless constructor when none
// is free) and takes them back. An object released while it is already free is refused with a
// logged error, so it can never be handed out twice.
template <class E> class ObjectPool : public System::Object {
    FERROX_CLASS(ObjectPool, System::Object)
public:
    using Action = Events::OndraActionOf<E*>;
    using Stack = System::Collections::Generic::List<ferrox::Ref<E>>;

#define ONDRA_OBJECT_POOL_FIELDS(F)                                                                \
    F(ferrox::Ref<Stack>, m_Stack, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)             \
    F(ferrox::Ref<Action>, m_ActionOnGet, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)      \
    F(ferrox::Ref<Action>, m_ActionOnRelease, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)  \
    F(std::int32_t, countAll, ::ferrox::kFieldPrivate)
    ONDRA_OBJECT_POOL_FIELDS(FERROX_DECLARE_FIELD)

    ObjectPool() = default;
    void Ctor(Action* actionOnGet, Action* actionOnRelease) {
        m_Stack = Stack::New();
        m_ActionOnGet = actionOnGet;
        m_ActionOnRelease = actionOnRelease;
    }
    static ferrox::Ref<ObjectPool> New(Action* actionOnGet, Action* actionOnRelease) {
        ferrox::Ref<ObjectPool> pool = ferrox::New<ObjectPool>();
        pool->Ctor(actionOnGet, actionOnRelease);
        return pool;
    }

    std::int32_t get_countAll() {
        return countAll;
    }
    std::int32_t get_countInactive() {
        return m_Stack->Count();
    }
    std::int32_t get_countActive() {
        return countAll - get_countInactive();
    }

    ferrox::Ref<E> Get() {
        ferrox::Ref<E> element;
        const std::int32_t free = m_Stack->Count();
        if (free == 0) {
            element = MakeElement();
            ++countAll;
        } else {
            element = std::move((*m_Stack)[free - 1]);
            m_Stack->RemoveAt(free - 1);
        }
        if (ferrox::Ref<Action> action = m_ActionOnGet)
            action->Invoke(element.Get());
        return element;
    }
    void Release(E* element) {
        // A null would reach the release action and later be handed out as a free object.
        if (element == nullptr)
            ferrox::corlib::ThrowArgumentNull("element");
        for (std::int32_t i = 0; i < m_Stack->Count(); ++i) {
            if ((*m_Stack)[i].Get() == element) {
                Debug::LogError(ferrox::NewString("Internal error. Trying to destroy object that "
                                                  "is already released to pool.")
                                    .Get());
                return;
            }
        }
        if (ferrox::Ref<Action> action = m_ActionOnRelease)
            action->Invoke(element);
        m_Stack->Add(ferrox::Ref<E>(element));
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<ObjectPool, ferrox::Ref<E>>("OndraEngine.UI",
                                                                             "ObjectPool`1");
    }

private:
    // The element's parameterless construction: its own New, else the object and its Ctor.
    static ferrox::Ref<E> MakeElement() {
        if constexpr (requires { E::New(); }) {
            return E::New();
        } else {
            ferrox::Ref<E> element = ferrox::New<E>();
            if constexpr (requires { element->Ctor(); })
                element->Ctor();
            return element;
        }
    }
};

template <class E> void ObjectPool<E>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    ONDRA_OBJECT_POOL_FIELDS(FERROX_RECORD_FIELD)
    builder.template Constructor<&ObjectPool::Ctor>();
    FERROX_METHOD(builder, get_countAll);
    FERROX_METHOD(builder, get_countInactive);
    FERROX_METHOD(builder, get_countActive);
    FERROX_METHOD(builder, Get);
    FERROX_METHOD(builder, Release);
}

} // namespace OndraEngine::UI

FERROX_GENERIC_SLOT1(OndraEngine::UI::ObjectPool)

namespace OndraEngine::UI {

using ComponentList = System::Collections::Generic::List<ferrox::Ref<Component>>;

// The shared pool of component lists: every Get pairs with one Release of the same list, which
// empties it.
class ComponentListPool : public System::Object {
    FERROX_CLASS(ComponentListPool, System::Object)
public:
    ComponentListPool() = default;
    static ferrox::Ref<ComponentList> Get();
    static void Release(ComponentList* list);
    static ferrox::Ref<ObjectPool<ComponentList>> s_ComponentListPool;
};

using CanvasList = System::Collections::Generic::List<ferrox::Ref<OndraEngine::Canvas>>;

// The shared pool of canvas lists (a graphic's canvas lookup), paired the same way.
class CanvasListPool : public System::Object {
    FERROX_CLASS(CanvasListPool, System::Object)
public:
    CanvasListPool() = default;
    static ferrox::Ref<CanvasList> Get();
    static void Release(CanvasList* list);
    static ferrox::Ref<ObjectPool<CanvasList>> s_CanvasListPool;
};

// Stores a property only when it really changed; callers mark themselves dirty on true.
class SetPropertyUtility : public System::Object {
    FERROX_CLASS(SetPropertyUtility, System::Object)
public:
    SetPropertyUtility() = default;
    // Any of the four channels differs.
    static bool SetColor(Color& currentValue, Color newValue);
    // Value types: not equal under the type's own equality.
    template <class V> static bool SetStruct(V& currentValue, V newValue) {
        if (currentValue == newValue)
            return false;
        currentValue = newValue;
        return true;
    }
    // References: not (both null, or the current one equal to the new one).
    template <class R> static bool SetClass(ferrox::Ref<R>& currentValue, R* newValue) {
        if (currentValue == nullptr && newValue == nullptr)
            return false;
        if (currentValue != nullptr && ferrox::corlib::ObjectEquals(currentValue.Get(), newValue))
            return false;
        currentValue = newValue;
        return true;
    }
};

// Destroying UI objects the same way in play mode and outside it.
class Misc : public System::Object {
    FERROX_CLASS(Misc, System::Object)
public:
    Misc() = default;
    // Nothing for null. Playing: a game object is detached first, then the object goes at the
    // end of the frame; otherwise it goes at once.
    static void Destroy(OndraEngine::Object* obj);
    // Nothing for null; at once in the editor, else at the end of the frame.
    static void DestroyImmediate(OndraEngine::Object* obj);
};

} // namespace OndraEngine::UI
