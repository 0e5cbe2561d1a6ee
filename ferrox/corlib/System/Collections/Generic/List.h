// System.Collections.Generic.List`1: a growable array. The fields `_items`, `_size` and
// `_version` are registered in that order; the engine reads and writes them by name. Every
// change increments `_version`; enumerating a list that changed raises InvalidOperationException.
#pragma once

#include "ferrox/corlib/System/Collections/CollectionEnumerator.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace System::Collections::Generic {

// Holds the elements in the first _size places of _items, whose length is the capacity; places
// beyond _size that held elements are reset to T{}. Adding goes through Grow when the array is
// full, and removals close the gap by moving later elements down. The typed methods do the work,
// while the object-based ones convert and call them. Iter and the script enumerator remember
// _version and stop with an exception once it differs.
template <class T> class List final : public Object, public IList {
    FERROX_CLASS(List, Object)
public:
#define FERROX_LIST_FIELDS(F)                                                                      \
    F(ferrox::ArrayRef<T>, _items, ::ferrox::kFieldPrivate)                                        \
    F(std::int32_t, _size, ::ferrox::kFieldPrivate)                                                \
    F(std::int32_t, _version, ::ferrox::kFieldPrivate)
    FERROX_LIST_FIELDS(FERROX_DECLARE_FIELD)

    List() = default;
    static ferrox::Ref<List> New(std::int32_t capacity = 0) {
        // Capacity 0 allocates nothing and leaves _items null until the first Grow, which is why
        // several methods test _items before taking its begin().
        if (capacity < 0)
            ferrox::corlib::ThrowArgumentOutOfRange("capacity");
        ferrox::Ref<List> list = ferrox::New<List>();
        if (capacity > 0)
            list->_items = ferrox::ArrayRef<T>::New(capacity);
        return list;
    }
    static ferrox::Ref<List> From(std::initializer_list<T> values) {
        // Reserving the full size first means that the Add calls never have to grow the array.
        ferrox::Ref<List> list = New(static_cast<std::int32_t>(values.size()));
        for (const T& value : values)
            list->Add(value);
        return list;
    }

    std::int32_t get_Count() override {
        return _size;
    }
    std::int32_t Count() const noexcept {
        return _size;
    }
    std::int32_t get_Capacity() const noexcept {
        return ferrox::ArrayLength(_items.Get());
    }

    // Writing through the reference does not touch _version, while set_Item does. The reference
    // points into the current array and must not be kept across a call that may grow the list.
    T& operator[](std::int32_t index) {
        CheckIndex(index, _size);
        return _items.begin()[index];
    }
    T get_Item(std::int32_t index) {
        return (*this)[index];
    }
    void set_Item(std::int32_t index, T value) {
        (*this)[index] = std::move(value);
        ++_version;
    }

    // The value is taken by copy or move, so adding one of the list's own elements still works
    // when Grow replaces the array.
    void Add(T value) {
        System::Array* items = _items.Get();
        // The fast path covers a present array with a free place, reading the bound straight from
        // the array object. A null or full array falls through to Grow.
        if (items && static_cast<std::uint32_t>(_size) < items->m_FerroxAux) [[likely]] {
            static_cast<T*>(items->GetData())[_size++] = std::move(value);
            ++_version;
            return;
        }
        Grow(_size + 1);
        _items.begin()[_size++] = std::move(value);
        ++_version;
    }
    template <class Range> void AddRange(const Range& values) {
        for (const auto& value : values)
            Add(value);
    }
    void Insert(std::int32_t index, T value) {
        // The limit is _size + 1 so that index == _size is allowed and appends.
        CheckIndex(index, _size + 1);
        if (_size == get_Capacity())
            Grow(_size + 1);
        T* items = _items.begin();
        // Moves from the back so that no element is overwritten before it has moved. Inserting at
        // 1 in a, b, c moves c to 3 and b to 2, then fills 1.
        std::move_backward(items + index, items + _size, items + _size + 1);
        items[index] = std::move(value);
        ++_size;
        ++_version;
    }
    void RemoveAt(std::int32_t index) override {
        CheckIndex(index, _size);
        RemoveRange(index, 1);
    }
    void RemoveRange(std::int32_t index, std::int32_t count) {
        // Written as a subtraction because index + count could overflow. With _size 5, index 3 and
        // count 2 pass since 3 > 3 is false; count 3 raises.
        if (index < 0 || count < 0 || index > _size - count)
            ferrox::corlib::ThrowArgumentOutOfRange(index < 0 ? "index" : "count");
        T* items = _items.begin();
        std::move(items + index + count, items + _size, items + index);
        // The vacated tail is reset so that it keeps no references alive. Removing 2 at index 1
        // from a, b, c, d, e moves d and e to 1 and 2 and resets 3 and 4.
        for (std::int32_t i = _size - count; i < _size; ++i)
            items[i] = T{};
        _size -= count;
        ++_version;
    }
    bool Remove(const T& value) {
        const std::int32_t index = IndexOf(value);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }
    // Compacts in one pass: kept elements move down to position kept, which never runs ahead of i.
    // Removing the even numbers from 1, 2, 3, 4 leaves 1, 3 and returns 2. The predicate must not
    // change the list, because items and the positions are held across its calls.
    template <class F> std::int32_t RemoveAll(F&& match) {
        T* items = _items ? _items.begin() : nullptr;
        std::int32_t kept = 0;
        for (std::int32_t i = 0; i < _size; ++i)
            if (!match(items[i]))
                items[kept++] = std::move(items[i]);
        const std::int32_t removed = _size - kept;
        for (std::int32_t i = kept; i < _size; ++i)
            items[i] = T{};
        _size = kept;
        ++_version;
        return removed;
    }
    // Elements are reset but the array is kept, so refilling up to the old size needs no
    // allocation.
    void Clear() override {
        T* items = _items ? _items.begin() : nullptr;
        for (std::int32_t i = 0; i < _size; ++i)
            items[i] = T{};
        _size = 0;
        ++_version;
    }
    std::int32_t IndexOf(const T& value) {
        for (std::int32_t i = 0; i < _size; ++i)
            if (ferrox::corlib::DefaultEquality<T>::Equal(_items.begin()[i], value))
                return i;
        return -1;
    }
    bool Contains(const T& value) {
        return IndexOf(value) >= 0;
    }
    template <class F> std::int32_t FindIndex(F&& match) {
        for (std::int32_t i = 0; i < _size; ++i)
            if (match(_items.begin()[i]))
                return i;
        return -1;
    }
    // A miss returns T{}, which looks the same as a found element with that value; FindIndex or
    // Exists tells them apart.
    template <class F> T Find(F&& match) {
        const std::int32_t index = FindIndex(match);
        return index < 0 ? T{} : _items.begin()[index];
    }
    template <class F> bool Exists(F&& match) {
        return FindIndex(match) >= 0;
    }
    void Reverse() {
        if (_size > 0)
            std::reverse(_items.begin(), _items.begin() + _size);
        ++_version;
    }
    // Stable, so that equal elements keep their order on every platform.
    template <class F> void Sort(F&& comparison) {
        // The comparison returns a negative, zero or positive number, and only a negative result
        // counts as less. It must be a consistent ordering, as std::stable_sort requires.
        if (_size > 1)
            std::stable_sort(_items.begin(), _items.begin() + _size,
                             [&](const T& a, const T& b) { return comparison(a, b) < 0; });
        ++_version;
    }
    void Sort() {
        Sort([](const T& a, const T& b) { return ferrox::corlib::DefaultCompare<T>(a, b); });
    }
    // The result has exactly _size elements, without the spare capacity.
    ferrox::ArrayRef<T> ToArray() {
        auto array = ferrox::ArrayRef<T>::New(_size);
        for (std::int32_t i = 0; i < _size; ++i)
            array.begin()[i] = _items.begin()[i];
        return array;
    }

    // C++ iteration; raises InvalidOperationException when the list changes meanwhile.
    class Iter {
    public:
        Iter(List* list, std::int32_t index) noexcept
            : m_List(list), m_Index(index), m_Version(list->_version) {}
        T& operator*() const { return m_List->_items.begin()[m_Index]; }
        Iter& operator++() {
            // The test runs on advancing, so a change in the loop body raises before the next
            // element is read. The end index was fixed when the loop began and is not compared
            // with the new size.
            if (m_List->_version != m_Version)
                ferrox::corlib::ThrowCollectionModified();
            ++m_Index;
            return *this;
        }
        bool operator!=(const Iter& other) const noexcept { return m_Index != other.m_Index; }

    private:
        List* m_List;
        std::int32_t m_Index;
        std::int32_t m_Version;
    };
    Iter begin() {
        return Iter(this, 0);
    }
    Iter end() {
        return Iter(this, _size);
    }

    // A script enumerator over the boxed elements.
    ObjectRef GetEnumerator() override {
        return CollectionEnumerator::Make(ObjectRef(this), _version, &Step);
    }

    ObjectRef GetItemObject(std::int32_t index) override {
        return ferrox::corlib::ToObject((*this)[index]);
    }
    void SetItemObject(std::int32_t index, ObjectRef value) override {
        set_Item(index, ferrox::corlib::FromObject<T>(std::move(value)));
    }
    std::int32_t AddObject(ObjectRef value) override {
        Add(ferrox::corlib::FromObject<T>(std::move(value)));
        // The new element is the last one, so this is its index.
        return _size - 1;
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<List, T>("System.Collections.Generic", "List`1");
    }

private:
    static void CheckIndex(std::int32_t index, std::int32_t limit) {
        // The unsigned comparison covers both bounds: -1 becomes 4294967295 and fails against any
        // valid limit.
        if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(limit))
            ferrox::corlib::ThrowArgumentOutOfRange(
                "index", "Index was out of range. Must be non-negative and less than the size of "
                         "the collection.");
    }
    // Doubles the capacity with a minimum of 4, giving 4, 8, 16 for repeated adds, or takes needed
    // if that is larger. Size and version are left to the caller.
    void Grow(std::int32_t needed) {
        std::int32_t capacity = std::max(get_Capacity() * 2, 4);
        capacity = std::max(capacity, needed);
        auto grown = ferrox::ArrayRef<T>::New(capacity);
        T* from = _items ? _items.begin() : nullptr;
        T* to = grown.begin();
        if constexpr (std::is_trivially_copyable_v<T>) {
            // The test is needed because from is null before the first allocation, and memcpy must
            // not be given a null pointer.
            if (_size > 0)
                std::memcpy(static_cast<void*>(to), from,
                            sizeof(T) * static_cast<std::size_t>(_size));
        } else {
            // Types that are not trivially copyable must be moved one by one, so that their own
            // assignment keeps ownership right.
            for (std::int32_t i = 0; i < _size; ++i)
                to[i] = std::move(from[i]);
        }
        _items = std::move(grown);
    }
    static bool Step(Object* collection, std::int32_t& cursor, std::int32_t version,
                     ObjectRef& current) {
        auto* self = static_cast<List*>(collection);
        if (self->_version != version)
            ferrox::corlib::ThrowCollectionModified();
        // The cursor is the index of the next element. It moves on only after a successful step,
        // so further calls at the end keep returning false.
        if (cursor >= self->_size)
            return false;
        current = ferrox::corlib::ToObject(self->_items.begin()[cursor++]);
        return true;
    }
};

template <class T> void List<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<IList>());
    // Reuses the list that declared the fields, so the recorded names and order cannot drift from
    // the members.
    FERROX_LIST_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Count);
    FERROX_METHOD(builder, get_Item);
    FERROX_METHOD(builder, set_Item);
    FERROX_METHOD(builder, Add);
    FERROX_METHOD(builder, Clear);
    FERROX_METHOD(builder, RemoveAt);
    FERROX_METHOD(builder, GetEnumerator);
}
#undef FERROX_LIST_FIELDS

} // namespace System::Collections::Generic

FERROX_GENERIC_SLOT1(System::Collections::Generic::List)
