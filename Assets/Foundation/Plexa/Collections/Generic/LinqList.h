// Vorn.Plexa.Collections.Generic.LinqList`1: the list type of the model. It owns one inner
// List`1 (`_list`) and adds query operations. Lazy queries (Where, OfType, Cast, Except, Select)
// read the list only when walked; a change of content or order (not an item replacement)
// makes walks in progress fail at their next step.
#pragma once

#include "Foundation/Plexa/Collections/Generic/LinqSequence.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Vorn::Plexa::Collections::Generic {

namespace detail {
[[noreturn]] void ThrowComparisonFailed(ferrox::ExceptionRef inner);
[[noreturn]] void ThrowNoMatch();
[[noreturn]] void ThrowWrongItemType();

// The namespace of the library's generic collections. Its definition sits beside the static
// registration of their open definitions ("LinqList`1", "LinqDictionary`2") in the core-library
// image, where a closed class looks its definition up; naming it here links that registration
// into every program that makes one of these classes.
extern const char kCollectionsNamespace[];

template <class T> struct IsRef : std::false_type {};
template <class X> struct IsRef<ferrox::Ref<X>> : std::true_type {};

// Whether an object can be stored as a T (null only for references).
template <class T> bool IsValueOf(System::Object* obj) {
    if constexpr (IsRef<T>::value) {
        using X = typename T::Element;
        return !obj || std::is_same_v<X, System::Object> ||
               ferrox::IsInstanceOf(obj, ferrox::ClassOf<X>());
    } else {
        return obj && obj->GetClass() == ferrox::corlib::TypeArgClassOf<T>();
    }
}

template <class T> struct ItemHash {
    std::size_t operator()(const T& v) const { return ferrox::corlib::DefaultEquality<T>::Hash(v); }
};
template <class T> struct ItemEqual {
    bool operator()(const T& a, const T& b) const {
        return ferrox::corlib::DefaultEquality<T>::Equal(a, b);
    }
};
} // namespace detail

template <class T> class LinqList final : public System::Object, public System::Collections::IList {
    FERROX_CLASS(LinqList, System::Object)
public:
    using Inner = System::Collections::Generic::List<T>;
#define VORN_LINQLIST_FIELDS(F) F(ferrox::Ref<Inner>, _list, ::ferrox::kFieldPrivate)
    VORN_LINQLIST_FIELDS(FERROX_DECLARE_FIELD)

    LinqList() = default;
    // The script constructor: objects made by reflection (serializers) get an empty list.
    void Ctor() {
        _list = Inner::New(0);
    }
    static ferrox::Ref<LinqList> New(std::int32_t capacity = 0) {
        ferrox::Ref<LinqList> list = ferrox::New<LinqList>();
        list->_list = Inner::New(capacity);
        return list;
    }
    // Copies of the source's items in order; a null source raises ArgumentNullException.
    static ferrox::Ref<LinqList> From(const ferrox::Ref<Inner>& source) {
        if (!source)
            ferrox::corlib::ThrowArgumentNull("source");
        ferrox::Ref<LinqList> list = New(source->Count());
        for (std::int32_t i = 0; i < source->Count(); ++i)
            list->_list->Add((*source)[i]);
        return list;
    }
    static ferrox::Ref<LinqList> From(const ferrox::Ref<LinqList>& source) {
        if (!source)
            ferrox::corlib::ThrowArgumentNull("source");
        return From(source->_list);
    }
    // Any C++ range or lazy sequence, enumerated once.
    template <class Range> static ferrox::Ref<LinqList> FromRange(const Range& source) {
        ferrox::Ref<LinqList> list = New();
        for (const auto& item : source)
            list->_list->Add(item);
        return list;
    }
    static ferrox::Ref<LinqList> Of(std::initializer_list<T> items) {
        return FromRange(items);
    }

    // Typed list and collection operations.
    std::int32_t IndexOf(const T& item) {
        return _list->IndexOf(item);
    }
    void Insert(std::int32_t index, T item) {
        _list->Insert(index, std::move(item));
    }
    void RemoveAt(std::int32_t index) override {
        _list->RemoveAt(index);
    }
    T get_Item(std::int32_t index) {
        return (*_list)[index];
    }
    // Replacing an item leaves enumerations in progress valid.
    void set_Item(std::int32_t index, T value) {
        (*_list)[index] = std::move(value);
    }
    T& operator[](std::int32_t index) {
        return (*_list)[index];
    }
    std::int32_t get_Count() override {
        return _list->Count();
    }
    std::int32_t Count() const {
        return _list->Count();
    }
    bool get_IsReadOnly() const noexcept {
        return false;
    }
    void Add(T item) {
        _list->Add(std::move(item));
    }
    void Clear() override {
        _list->Clear();
    }
    bool Contains(const T& item) {
        return _list->Contains(item);
    }
    bool Remove(const T& item) {
        return _list->Remove(item);
    }
    // A copy's destination: given, the index not negative, room for every item from it on.
    template <class Array> void CheckCopyRoom(const Array& array, std::int32_t arrayIndex) const {
        if (!array)
            ferrox::corlib::ThrowArgumentNull("array");
        if (arrayIndex < 0)
            ferrox::corlib::ThrowArgumentOutOfRange("arrayIndex");
        if (array.Length() - arrayIndex < Count())
            ferrox::RaiseArgument("Destination array was not long enough.");
    }
    void CopyTo(const ferrox::ArrayRef<T>& array, std::int32_t arrayIndex) {
        CheckCopyRoom(array, arrayIndex);
        for (std::int32_t i = 0; i < Count(); ++i)
            array[arrayIndex + i] = (*_list)[i];
    }

    // C++ iteration in index order; a change of content fails the next step.
    auto begin() {
        return _list->begin();
    }
    auto end() {
        return _list->end();
    }

    // Queries.
    template <class P> LinqSequence<T> Where(P predicate) {
        return Walk<T>([predicate](const T& item) -> std::optional<T> {
            if (predicate(item))
                return item;
            return std::nullopt;
        });
    }
    // The items of class S (null items are not) that satisfy the predicate.
    template <class S, class P> LinqSequence<ferrox::Ref<S>> Where(P predicate) {
        return Walk<ferrox::Ref<S>>([predicate](const T& item) -> std::optional<ferrox::Ref<S>> {
            ferrox::Ref<S> typed = AsType<S>(item);
            if (typed && predicate(typed))
                return typed;
            return std::nullopt;
        });
    }
    template <class S> LinqSequence<ferrox::Ref<S>> OfType() {
        return Where<S>([](const ferrox::Ref<S>&) { return true; });
    }
    template <class S, class P> LinqSequence<ferrox::Ref<S>> OfType(P predicate) {
        return Where<S>(std::move(predicate));
    }
    // Every item as S; null passes, an item of another class raises InvalidCastException.
    template <class S> LinqSequence<ferrox::Ref<S>> Cast() {
        return Walk<ferrox::Ref<S>>([](const T& item) -> std::optional<ferrox::Ref<S>> {
            System::Object* obj = item.GetObject();
            if (obj && !ferrox::IsInstanceOf(obj, ferrox::ClassOf<S>()))
                ferrox::RaiseInvalidCast(obj->GetClass(), ferrox::ClassOf<S>());
            return ferrox::Ref<S>(static_cast<S*>(obj));
        });
    }
    template <class F> auto Select(F selector) {
        using R = std::decay_t<decltype(selector(std::declval<const T&>()))>;
        return Walk<R>([selector](const T& item) -> std::optional<R> { return selector(item); });
    }
    // Distinct items, in order of first occurrence, equal to no item of the subset.
    // The subset is read into a set at the first step of each walk (a list or a lazy sequence
    // as it is then); a plain C++ container passed by reference is copied here, since the
    // sequence may outlive it.
    template <class Range> LinqSequence<T> Except(const Range& subset) {
        auto copy = std::make_shared<const std::vector<T>>(std::begin(subset), std::end(subset));
        return ExceptReading([copy](Seen& seen) { seen.insert(copy->begin(), copy->end()); });
    }
    LinqSequence<T> Except(const LinqSequence<T>& subset) {
        return ExceptReading([subset](Seen& seen) {
            for (const T& item : subset)
                seen.insert(item);
        });
    }
    LinqSequence<T> Except(const ferrox::Ref<LinqList>& subset) {
        if (!subset)
            ferrox::corlib::ThrowArgumentNull("subset");
        return ExceptReading([subset](Seen& seen) {
            for (std::int32_t i = 0; i < subset->Count(); ++i)
                seen.insert((*subset)[i]);
        });
    }

    T FirstOrDefault() {
        return Count() > 0 ? (*_list)[0] : T{};
    }
    template <class P> T FirstOrDefault(P predicate) {
        for (std::int32_t i = 0; i < Count(); ++i)
            if (predicate((*_list)[i]))
                return (*_list)[i];
        return T{};
    }
    // The first item of class S (satisfying the predicate), or null.
    template <class S> ferrox::Ref<S> FirstOrDefault() {
        return FirstOrDefault<S>([](const ferrox::Ref<S>&) { return true; });
    }
    template <class S, class P> ferrox::Ref<S> FirstOrDefault(P predicate) {
        for (std::int32_t i = 0; i < Count(); ++i) {
            ferrox::Ref<S> typed = AsType<S>((*_list)[i]);
            if (typed && predicate(typed))
                return typed;
        }
        return {};
    }
    // Raises InvalidOperationException when nothing matches.
    template <class P> T First(P predicate) {
        for (std::int32_t i = 0; i < Count(); ++i)
            if (predicate((*_list)[i]))
                return (*_list)[i];
        detail::ThrowNoMatch();
    }
    template <class P> bool All(P predicate) {
        for (std::int32_t i = 0; i < Count(); ++i)
            if (!predicate((*_list)[i]))
                return false;
        return true;
    }
    template <class P> bool Exists(P predicate) {
        return _list->Exists(predicate);
    }
    template <class P> void RemoveAll(P predicate) {
        _list->RemoveAll(predicate);
    }
    ferrox::Ref<LinqList> Clone() {
        return From(_list);
    }

    // Sorts in place with the library's quicksort (equal items end in its order, not stably).
    // A failure of the comparison becomes InvalidOperationException "Comparison threw an
    // exception." with the failure inside; the list is then left partly sorted.
    template <class C> void Sort(C comparison) {
        if constexpr (std::is_pointer_v<C> || IsStdFunction<C>::value)
            if (!comparison)
                ferrox::corlib::ThrowArgumentNull("comparison");
        if (Count() < 2)
            return;
        ++_list->_version;
        try {
            QuickSort(_list->_items.begin(), 0, Count() - 1, comparison);
        } catch (const ferrox::ScriptException& e) {
            detail::ThrowComparisonFailed(e.GetRef());
        }
    }

    // Type-erased operations (what reflection-driven code uses).
    System::Collections::ObjectRef GetEnumerator() override {
        return _list->GetEnumerator();
    }
    System::Collections::ObjectRef GetItemObject(std::int32_t index) override {
        return ferrox::corlib::ToObject((*_list)[index]);
    }
    void SetItemObject(std::int32_t index, System::Collections::ObjectRef value) override {
        set_Item(index, Unwrap(value.Get()));
    }
    std::int32_t AddObject(System::Collections::ObjectRef value) override {
        Add(Unwrap(value.Get()));
        return Count() - 1;
    }
    void InsertObject(std::int32_t index, System::Collections::ObjectRef value) {
        Insert(index, Unwrap(value.Get()));
    }
    bool ContainsObject(System::Object* value) {
        return detail::IsValueOf<T>(value) && Contains(ferrox::corlib::FromObject<T>(value));
    }
    std::int32_t IndexOfObject(System::Object* value) {
        return detail::IsValueOf<T>(value) ? IndexOf(ferrox::corlib::FromObject<T>(value)) : -1;
    }
    void RemoveObject(System::Object* value) {
        if (detail::IsValueOf<T>(value))
            Remove(ferrox::corlib::FromObject<T>(value));
    }
    // Every item, boxed where it is a value, into an untyped array from arrayIndex on; checked
    // as the typed CopyTo is, before anything is copied.
    void CopyToObjects(const ferrox::ArrayRef<System::Collections::ObjectRef>& array,
                       std::int32_t arrayIndex) {
        CheckCopyRoom(array, arrayIndex);
        for (std::int32_t i = 0; i < Count(); ++i)
            array[arrayIndex + i] = ferrox::corlib::ToObject((*_list)[i]);
    }
    bool get_IsFixedSize() const noexcept {
        return false;
    }
    bool get_IsSynchronized() const noexcept {
        return false;
    }
    System::Collections::ObjectRef get_SyncRoot() {
        return System::Collections::ObjectRef(_list.Get());
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<LinqList, T>(detail::kCollectionsNamespace,
                                                              "LinqList`1");
    }

private:
    template <class C> struct IsStdFunction : std::false_type {};
    template <class Sig> struct IsStdFunction<std::function<Sig>> : std::true_type {};
    using Seen = std::unordered_set<T, detail::ItemHash<T>, detail::ItemEqual<T>>;

    // The distinct items of the list that are not in the subset `read` puts into the set at
    // the walk's first step.
    template <class Read> LinqSequence<T> ExceptReading(Read read) {
        ferrox::Ref<Inner> list = _list;
        return LinqSequence<T>([list, read]() -> typename LinqSequence<T>::Step {
            auto seen = std::make_shared<Seen>();
            auto loaded = std::make_shared<bool>(false);
            auto index = std::make_shared<std::int32_t>(0);
            const std::int32_t version = list->_version;
            return [list, read, seen, loaded, index, version]() -> std::optional<T> {
                if (!*loaded) {
                    read(*seen);
                    *loaded = true;
                }
                for (;;) {
                    if (list->_version != version)
                        ferrox::corlib::ThrowCollectionModified();
                    if (*index >= list->Count())
                        return std::nullopt;
                    const T& item = (*list)[(*index)++];
                    if (seen->insert(item).second)
                        return item;
                }
            };
        });
    }

    template <class S> static ferrox::Ref<S> AsType(const T& item) {
        System::Object* obj = item.GetObject();
        if (obj && ferrox::IsInstanceOf(obj, ferrox::ClassOf<S>()))
            return ferrox::Ref<S>(static_cast<S*>(obj));
        return {};
    }
    static T Unwrap(System::Object* value) {
        if (!detail::IsValueOf<T>(value))
            detail::ThrowWrongItemType();
        return ferrox::corlib::FromObject<T>(value);
    }
    // A lazy walk of the list in its state when walked, mapping each item through `pick`.
    template <class R, class Pick> LinqSequence<R> Walk(Pick pick) {
        ferrox::Ref<Inner> list = _list;
        return LinqSequence<R>([list, pick]() -> typename LinqSequence<R>::Step {
            auto index = std::make_shared<std::int32_t>(0);
            const std::int32_t version = list->_version;
            return [list, pick, index, version]() -> std::optional<R> {
                for (;;) {
                    if (list->_version != version)
                        ferrox::corlib::ThrowCollectionModified();
                    if (*index >= list->Count())
                        return std::nullopt;
                    if (std::optional<R> out = pick((*list)[(*index)++]))
                        return out;
                }
            };
        });
    }
    template <class C>
    static void QuickSort(T* items, std::int32_t lo, std::int32_t hi, C& compare) {
        while (lo < hi) {
            const T pivot = items[lo + (hi - lo) / 2];
            std::int32_t l = lo, h = hi;
            for (;;) {
                while (l < hi && compare(items[l], pivot) < 0)
                    ++l;
                while (h > lo && compare(pivot, items[h]) < 0)
                    --h;
                if (l > h)
                    break;
                std::swap(items[l], items[h]);
                ++l;
                --h;
            }
            if (lo < h)
                QuickSort(items, lo, h, compare);
            lo = l; // the tail call: sort [l, hi]
        }
    }
};

template <class T> void LinqList<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::Collections::IList>());
    VORN_LINQLIST_FIELDS(FERROX_RECORD_FIELD)
    builder.template Constructor<&LinqList::Ctor>();
    FERROX_METHOD(builder, get_Count);
    FERROX_METHOD(builder, get_Item);
    FERROX_METHOD(builder, set_Item);
    FERROX_METHOD(builder, Add);
    FERROX_METHOD(builder, Clear);
    FERROX_METHOD(builder, RemoveAt);
    FERROX_METHOD(builder, GetEnumerator);
}
#undef VORN_LINQLIST_FIELDS

} // namespace Vorn::Plexa::Collections::Generic

FERROX_GENERIC_SLOT1(Vorn::Plexa::Collections::Generic::LinqList)
