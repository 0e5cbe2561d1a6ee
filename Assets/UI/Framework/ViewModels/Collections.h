// Observable collections of the view-model layer. Every collection announces its edits through
// INotifyCollectionChanged: one item event per edit, in the order of the edits, with an index
// valid at that moment (the list already holds the change), ContentsReset when the whole
// content was replaced, and Changed after the events that describe a change.
//
// DelegateCollection is computed: it re-runs a query when signalled and turns the difference
// between the old and the new model lists into the fewest insert, remove and replace events
// (the edit-sequence diff); when the lists differ by more than ten edits, or either holds more
// items than the diff takes, it rebuilds every item view model and raises one reset (a query
// result found equal is compared in place, not copied). It owns its item view models: each that
// leaves it is passed to the remover once. ObservableCollection is the plain list edited
// directly; it owns nothing.
#pragma once

#include "UI/Framework/ViewModels/EditPrescriptionFinding/WagnerFischer.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels {

// The index is where the item now stands, and `ExecutePrescription` raises it after the insert, so
// `get_Item(index)` already returns the item unless an earlier listener has edited the list.
template <class T> using ItemAddedDelegate = System::Action<T, std::int32_t>;
// Here the index is where the item stood before it left; by the time a listener runs, that slot
// holds the next item or lies past the end.
template <class T> using ItemRemovedDelegate = System::Action<T, std::int32_t>;
// Arguments come as old item, new item, index. Both have the same type, so a listener that swaps
// the first two still compiles.
template <class T> using ItemReplacedDelegate = System::Action<T, T, std::int32_t>;
using ContentsResetDelegate = System::Action<>;
using ChangedDelegate = System::Action<>;

// What a listener may rely on: the item events carry enough to patch a mirrored list in step,
// while ContentsReset carries nothing, so a mirror has to read the whole collection again.
template <class T> class INotifyCollectionChanged {
public:
    virtual ~INotifyCollectionChanged() = default;
    // Listeners are handed over as delegate objects, and each add operation has a matching remove
    // that takes the same delegate type.
    virtual void add_ItemAdded(ferrox::Ref<ItemAddedDelegate<T>> listener) = 0;
    virtual void remove_ItemAdded(ferrox::Ref<ItemAddedDelegate<T>> listener) = 0;
    virtual void add_ItemRemoved(ferrox::Ref<ItemRemovedDelegate<T>> listener) = 0;
    virtual void remove_ItemRemoved(ferrox::Ref<ItemRemovedDelegate<T>> listener) = 0;
    virtual void add_ItemReplaced(ferrox::Ref<ItemReplacedDelegate<T>> listener) = 0;
    virtual void remove_ItemReplaced(ferrox::Ref<ItemReplacedDelegate<T>> listener) = 0;
    virtual void add_ContentsReset(ferrox::Ref<ContentsResetDelegate> listener) = 0;
    virtual void remove_ContentsReset(ferrox::Ref<ContentsResetDelegate> listener) = 0;
    virtual void add_Changed(ferrox::Ref<ChangedDelegate> listener) = 0;
    virtual void remove_Changed(ferrox::Ref<ChangedDelegate> listener) = 0;
};

// A list of T that announces its changes. Index errors raise ArgumentOutOfRangeException.
template <class T> class IObservableCollection : public INotifyCollectionChanged<T> {
public:
    virtual std::int32_t get_Count() = 0;
    virtual T get_Item(std::int32_t index) = 0;
    virtual void set_Item(std::int32_t index, T value) = 0;
    virtual std::int32_t IndexOf(const T& item) = 0;
    virtual bool Contains(const T& item) = 0;
    virtual void CopyTo(ferrox::ArrayRef<T> array, std::int32_t arrayIndex) = 0;
    // True means that every editing operation below raises NotSupportedException, as in
    // `DelegateCollection`; code that holds only this interface can ask here before it edits.
    virtual bool get_IsReadOnly() = 0;
    virtual void Add(T item) = 0;
    virtual void Insert(std::int32_t index, T item) = 0;
    virtual bool Remove(const T& item) = 0;
    virtual void RemoveAt(std::int32_t index) = 0;
    // Unlike a run of `RemoveAt` calls, clearing an `ObservableCollection` is announced as a
    // single ContentsReset with no event per item.
    virtual void Clear() = 0;
};

namespace detail {
// Shared by `CopyTo` of both collections. Both checks come before the first write, so a refused
// call leaves the array untouched.
template <class T>
void CopyListTo(System::Collections::Generic::List<T>& list, ferrox::ArrayRef<T>& array,
                std::int32_t arrayIndex) {
    if (!array)
        ferrox::corlib::ThrowArgumentNull("array");
    // The free room is worked out by subtraction, so a large `arrayIndex` cannot overflow a sum.
    // With an array of 5 and a list of 3, indices 0 to 2 pass and 3 raises. When the list is
    // longer than the array the limit is negative, so even 0 raises. An empty list may be copied
    // at an index equal to the array's length.
    if (arrayIndex < 0 || arrayIndex > array.Length() - list.Count())
        ferrox::corlib::ThrowArgumentOutOfRange("arrayIndex");
    for (std::int32_t i = 0; i < list.Count(); ++i)
        array[arrayIndex + i] = list[i];
}

// The five event fields and their add/remove operations, shared by both collections.
#define VORN_COLLECTION_EVENTS(T)                                                                  \
public:                                                                                            \
    ferrox::Ref<ItemAddedDelegate<T>> ItemAdded;                                                   \
    ferrox::Ref<ItemRemovedDelegate<T>> ItemRemoved;                                               \
    ferrox::Ref<ItemReplacedDelegate<T>> ItemReplaced;                                             \
    ferrox::Ref<ContentsResetDelegate> ContentsReset;                                              \
    ferrox::Ref<ChangedDelegate> Changed;                                                          \
    void add_ItemAdded(ferrox::Ref<ItemAddedDelegate<T>> l) override {                             \
        Listeners::Add(ItemAdded, l);                                                              \
    }                                                                                              \
    void remove_ItemAdded(ferrox::Ref<ItemAddedDelegate<T>> l) override {                          \
        Listeners::Remove(ItemAdded, l);                                                           \
    }                                                                                              \
    void add_ItemRemoved(ferrox::Ref<ItemRemovedDelegate<T>> l) override {                         \
        Listeners::Add(ItemRemoved, l);                                                            \
    }                                                                                              \
    void remove_ItemRemoved(ferrox::Ref<ItemRemovedDelegate<T>> l) override {                      \
        Listeners::Remove(ItemRemoved, l);                                                         \
    }                                                                                              \
    void add_ItemReplaced(ferrox::Ref<ItemReplacedDelegate<T>> l) override {                       \
        Listeners::Add(ItemReplaced, l);                                                           \
    }                                                                                              \
    void remove_ItemReplaced(ferrox::Ref<ItemReplacedDelegate<T>> l) override {                    \
        Listeners::Remove(ItemReplaced, l);                                                        \
    }                                                                                              \
    void add_ContentsReset(ferrox::Ref<ContentsResetDelegate> l) override {                        \
        Listeners::Add(ContentsReset, l);                                                          \
    }                                                                                              \
    void remove_ContentsReset(ferrox::Ref<ContentsResetDelegate> l) override {                     \
        Listeners::Remove(ContentsReset, l);                                                       \
    }                                                                                              \
    void add_Changed(ferrox::Ref<ChangedDelegate> l) override {                                    \
        Listeners::Add(Changed, l);                                                                \
    }                                                                                              \
    void remove_Changed(ferrox::Ref<ChangedDelegate> l) override {                                 \
        Listeners::Remove(Changed, l);                                                             \
    }

// Expects a `builder` in scope and the events declared by the macro above, so it belongs in the
// `FerroxDescribe` of a class that uses both. An event field added to one macro needs its entry in
// the other.
#define VORN_RECORD_COLLECTION_EVENTS(Self)                                                        \
    builder.AddField("ItemAdded", static_cast<std::uint32_t>(offsetof(Self, ItemAdded)),           \
                     ferrox::TypeOf<decltype(Self::ItemAdded)>(), ferrox::kFieldPrivate);          \
    builder.AddField("ItemRemoved", static_cast<std::uint32_t>(offsetof(Self, ItemRemoved)),       \
                     ferrox::TypeOf<decltype(Self::ItemRemoved)>(), ferrox::kFieldPrivate);        \
    builder.AddField("ItemReplaced", static_cast<std::uint32_t>(offsetof(Self, ItemReplaced)),     \
                     ferrox::TypeOf<decltype(Self::ItemReplaced)>(), ferrox::kFieldPrivate);       \
    builder.AddField("ContentsReset", static_cast<std::uint32_t>(offsetof(Self, ContentsReset)),   \
                     ferrox::TypeOf<decltype(Self::ContentsReset)>(), ferrox::kFieldPrivate);      \
    builder.AddField("Changed", static_cast<std::uint32_t>(offsetof(Self, Changed)),               \
                     ferrox::TypeOf<decltype(Self::Changed)>(), ferrox::kFieldPrivate);
} // namespace detail

// Two lists are kept in step: item view model i was made by the factory from model i.
// `SignalIfChanged` edits both at the same index, so any new way of changing one has to change the
// other before listeners are told.
template <class TModel, class TViewModel>
class DelegateCollection final : public System::Object,
                                 public System::IDisposable,
                                 public ISignallable,
                                 public System::Collections::IEnumerable,
                                 public IObservableCollection<TViewModel> {
    // Besides the class boilerplate this declares `FerroxDescribe`, which is defined below the
    // class.
    FERROX_CLASS(DelegateCollection, System::Object)
    using ModelList = System::Collections::Generic::List<TModel>;
    using ViewModelList = System::Collections::Generic::List<TViewModel>;

public:
    using Query = System::Func<ferrox::Ref<ModelList>>;
    using Comparer = System::Func<bool, TModel, TModel>;
    using Factory = System::Func<TViewModel, TModel>;
    using Remover = System::Action<TViewModel>;

    // The collection's own copy of the last query result, and the old side of the next comparison.
    // It is null before `New` has queried and again after `Dispose`.
    ferrox::Ref<ModelList> _models;
    // One list object serves for the collection's whole life: a rebuild and `Dispose` empty it but
    // do not replace it, so the reading operations still work on a disposed collection and find it
    // empty.
    ferrox::Ref<ViewModelList> _viewModels;
    // Handed to the edit-sequence search to decide whether an old and a new model are the same
    // item. Models it finds the same keep their item view model, even if the query returned a
    // different object.
    ferrox::Ref<Comparer> _comparer;
    // Invoked once by `New` and once by each `SignalIfChanged`; a null list from it raises
    // ArgumentNullException.
    ferrox::Ref<Query> _query;
    // Called for each model on building or rebuilding, and for each inserted or replacing model
    // during item edits.
    ferrox::Ref<Factory> _viewModelFactory;
    ferrox::Ref<Remover> _viewModelRemover;
    // Passed to the edit-sequence search as the most edits worth listing. Ten changed rows are
    // announced one by one; with eleven the search gives no sequence and the collection is
    // rebuilt.
    std::int32_t _editsLimit = 10;
    VORN_COLLECTION_EVENTS(TViewModel)

private:
    // Off by default, since a comparer may look at a model's current content and report a change
    // in the very same object. `TreatSameObjectsAsSameItems` turns it on, and nothing turns it off
    // again.
    bool m_SameObjectsAreSameItems = false;

public:
    // Leaves every reference null, and the reading operations would then dereference a null list;
    // `New` is the way to get a usable collection.
    DelegateCollection() = default;
    // Queries once and makes an item view model per model item; raises nothing.
    static ferrox::Ref<DelegateCollection> New(ferrox::Ref<Query> query,
                                               ferrox::Ref<Comparer> comparer,
                                               ferrox::Ref<Factory> viewModelFactory,
                                               ferrox::Ref<Remover> viewModelRemover) {
        // All four arguments are checked before the object is made and before the query runs, so a
        // refused call has no side effects.
        if (!query)
            ferrox::corlib::ThrowArgumentNull("query");
        if (!comparer)
            ferrox::corlib::ThrowArgumentNull("comparer");
        if (!viewModelFactory)
            ferrox::corlib::ThrowArgumentNull("viewModelFactory");
        if (!viewModelRemover)
            ferrox::corlib::ThrowArgumentNull("viewModelRemover");
        ferrox::Ref<DelegateCollection> c = ferrox::New<DelegateCollection>();
        c->_viewModels = ViewModelList::New();
        c->_query = std::move(query);
        c->_comparer = std::move(comparer);
        c->_viewModelFactory = std::move(viewModelFactory);
        c->_viewModelRemover = std::move(viewModelRemover);
        // The order matters: `RunQuery` needs `_query`, and `BuildViewModels` reads `_models`,
        // calls the factory and appends to `_viewModels`, so these all have to be set first.
        c->_models = c->RunQuery();
        c->BuildViewModels();
        return c;
    }

    // Re-queries and applies the difference (the fewest item events, or a reset).
    void SignalIfChanged() override {
        // Listeners and the remover run arbitrary code that may release the last outside
        // reference; this one keeps the object alive until the method returns.
        ferrox::Ref<DelegateCollection> keep(this);
        ferrox::Ref<ModelList> result = _query->Invoke();
        // Checked before anything is touched, so a query that returns null raises and leaves the
        // present content as it was.
        if (!result)
            ferrox::corlib::ThrowArgumentNull("collection");
        // The test is made at compile time because `SameObjects` calls `Get()` on the models,
        // which would not compile for a collection of plain values.
        if constexpr (ferrox::detail::IsRef<TModel>::value)
            if (m_SameObjectsAreSameItems && _models && SameObjects(*_models, *result))
                return;
        // Lists the diff cannot take are rebuilt rather than left stale.
        const bool tooLarge =
            _models && (_models->Count() > EditPrescriptionFinding::kMaxDiffItems ||
                        result->Count() > EditPrescriptionFinding::kMaxDiffItems);
        // Starts out without a value, which means "rebuild". Three outcomes follow: no value
        // rebuilds everything, an empty sequence means nothing changed, and a filled one is
        // applied edit by edit.
        EditPrescriptionFinding::EditSequence operations;
        if (!tooLarge) {
            EditPrescriptionFinding::WagnerFischer<TModel> finder(_comparer);
            operations = finder.FindEditSequence(_models.Get(), result.Get(), _editsLimit);
        }
        // Nothing to apply: the query's list is compared in place and not copied.
        if (operations && operations->empty())
            return;
        // The edits and a rebuild work on a copy: the query may hand back a list it changes later.
        ferrox::Ref<ModelList> queryResult = CopyOf(*result);
        // Reached when the lists were too large to compare or the search went over the edit limit.
        if (!operations) {
            // The new models go in first because `RebuildViewModels` makes the item view models
            // from `_models`. Both events wait until it is done, so listeners read the finished
            // content. On this path the old view models have already been through the remover when
            // ContentsReset is raised, whereas an item edit raises its event first.
            _models = queryResult;
            RebuildViewModels();
            Listeners::Raise(ContentsReset);
            Listeners::Raise(Changed);
            return;
        }
        ExecutePrescription(*operations, *queryResult);
    }

    // From now on a query result holding the very model objects the collection keeps, in the same
    // order, is taken as unchanged without asking the comparer (for comparers that find every
    // model the same item as itself, as key comparers do). Models must be references.
    void TreatSameObjectsAsSameItems() {
        // A member of a class template is compiled only where it is used, so collections of plain
        // values still build as long as they do not call this.
        static_assert(ferrox::detail::IsRef<TModel>::value, "models compared by identity");
        m_SameObjectsAreSameItems = true;
    }

    // Drops the models and removes every item view model; raises nothing.
    void Dispose() override {
        // A second call finds no models and an empty view-model list, so the remover is not called
        // again for the same items.
        if (_models)
            _models->Clear();
        _models = nullptr;
        ClearViewModels();
    }

    // Counts the item view models rather than the models, so it gives 0 after `Dispose`, when
    // `_models` is null.
    std::int32_t get_Count() override { return _viewModels->Count(); }
    // The inner list's enumerator: a re-query while enumerating makes it raise.
    ferrox::ObjectRef GetEnumerator() override { return _viewModels->GetEnumerator(); }
    TViewModel get_Item(std::int32_t index) override { return (*_viewModels)[index]; }
    // Searches by the list's own equality on view models; the model comparer plays no part.
    std::int32_t IndexOf(const TViewModel& item) override { return _viewModels->IndexOf(item); }
    bool Contains(const TViewModel& item) override { return _viewModels->IndexOf(item) >= 0; }
    void CopyTo(ferrox::ArrayRef<TViewModel> array, std::int32_t arrayIndex) override {
        detail::CopyListTo(*_viewModels, array, arrayIndex);
    }
    bool get_IsReadOnly() override { return true; }

    // The content changes only through SignalIfChanged.
    void set_Item(std::int32_t, TViewModel) override { ferrox::corlib::ThrowNotSupported(); }
    void Add(TViewModel) override { ferrox::corlib::ThrowNotSupported(); }
    void Insert(std::int32_t, TViewModel) override { ferrox::corlib::ThrowNotSupported(); }
    bool Remove(const TViewModel&) override { ferrox::corlib::ThrowNotSupported(); }
    void RemoveAt(std::int32_t) override { ferrox::corlib::ThrowNotSupported(); }
    void Clear() override { ferrox::corlib::ThrowNotSupported(); }

    // Each pair of model and view-model types gets its own runtime class; the suffix after the
    // backquote is the number of type parameters, as in .NET names.
    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<DelegateCollection, TModel, TViewModel>(
            kViewModelsNamespace, "DelegateCollection`2");
    }

private:
    // Serves `New` alone. `SignalIfChanged` invokes the query itself so that it can compare the
    // result before paying for a copy.
    ferrox::Ref<ModelList> RunQuery() {
        ferrox::Ref<ModelList> result = _query->Invoke();
        if (!result)
            ferrox::corlib::ThrowArgumentNull("collection");
        return CopyOf(*result);
    }
    // Only the list is copied: reference models are shared with the query's result, so a change
    // inside a model shows through both lists.
    static ferrox::Ref<ModelList> CopyOf(ModelList& list) {
        ferrox::Ref<ModelList> copy = ModelList::New(list.Count());
        for (std::int32_t i = 0; i < list.Count(); ++i)
            copy->Add(list[i]);
        return copy;
    }
    // Compares addresses position by position, so the same objects in another order count as
    // different. Two empty lists match. A null model makes the answer false even when both sides
    // hold null, which leaves that case to the comparer.
    static bool SameObjects(ModelList& kept, ModelList& result) {
        if (kept.Count() != result.Count())
            return false;
        for (std::int32_t i = 0; i < kept.Count(); ++i)
            if (kept[i].Get() != result[i].Get() || !kept[i])
                return false;
        return true;
    }
    // Appends without clearing, so `_viewModels` has to be empty on entry: `New` has just made it,
    // and `RebuildViewModels` has just cleared it.
    void BuildViewModels() {
        for (std::int32_t i = 0; i < _models->Count(); ++i)
            _viewModels->Add(_viewModelFactory->Invoke((*_models)[i]));
    }
    // Each view model is still in the list while the remover handles it; the list is emptied only
    // after the last one. No collection event is raised here, so callers announce the change
    // themselves where needed.
    void ClearViewModels() {
        ferrox::Ref<ViewModelList> leaving = _viewModels;
        for (std::int32_t i = 0; i < leaving->Count(); ++i)
            _viewModelRemover->Invoke((*leaving)[i]);
        leaving->Clear();
    }
    // Clearing comes first because building appends; the other way round, the new view models
    // would be handed to the remover along with the old.
    void RebuildViewModels() {
        ClearViewModels();
        BuildViewModels();
    }
    // `SourceIndex` is a position in the lists as edited so far, `DestIndex` a position in the new
    // query result. Going from [A, B, C] to [A, C, D], a Remove at source 1 leaves [A, C]; an
    // Insert with source 2 and destination 2 then adds D at the end. The operations therefore have
    // to run in the given order.
    void ExecutePrescription(const std::vector<EditPrescriptionFinding::EditOperation>& operations,
                             ModelList& queryResult) {
        using EditPrescriptionFinding::OperationType;
        for (const auto& op : operations) {
            switch (op.Type) {
            case OperationType::Insert: {
                TModel model = queryResult[op.DestIndex];
                // The factory runs before either list is touched, so if it raises, this insert has
                // changed nothing and the lists still match.
                TViewModel created = _viewModelFactory->Invoke(model);
                _models->Insert(op.SourceIndex, model);
                _viewModels->Insert(op.SourceIndex, created);
                Listeners::Raise(ItemAdded, created, op.SourceIndex);
                break;
            }
            case OperationType::Remove: {
                _models->RemoveAt(op.SourceIndex);
                // Taken out before the removal, since both the event and the remover need the view
                // model after it has left the list.
                TViewModel removed = (*_viewModels)[op.SourceIndex];
                _viewModels->RemoveAt(op.SourceIndex);
                Listeners::Raise(ItemRemoved, removed, op.SourceIndex);
                // The remover comes after the event, so listeners can still let go of a view model
                // that has not yet been torn down.
                _viewModelRemover->Invoke(removed);
                break;
            }
            case OperationType::Replace: {
                // Held in a local because `set_Item` overwrites the slot, while the event and then
                // the remover still need the old view model.
                TViewModel old = (*_viewModels)[op.SourceIndex];
                _models->set_Item(op.SourceIndex, queryResult[op.DestIndex]);
                TViewModel created = _viewModelFactory->Invoke((*_models)[op.SourceIndex]);
                // Stored through set_Item, so an enumeration under way notices the edit.
                _viewModels->set_Item(op.SourceIndex, created);
                Listeners::Raise(ItemReplaced, old, created, op.SourceIndex);
                _viewModelRemover->Invoke(old);
                break;
            }
            default:
                ferrox::corlib::ThrowNotSupported("The operation is not implemented.");
            }
        }
        // One Changed closes the whole batch: three edits give three item events and a single
        // Changed, so costly refreshes belong on Changed.
        if (!operations.empty())
            Listeners::Raise(Changed);
    }
};

// Tells the runtime class about the interfaces and fields by name, offset and type. A new
// reference field in the class needs an entry here as well to be part of that description.
template <class TModel, class TViewModel>
void DelegateCollection<TModel, TViewModel>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    // Only these three interfaces are recorded; `IObservableCollection` is implemented in C++ but
    // not added to the runtime class.
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    builder.AddInterface(ferrox::ClassOf<ISignallable>());
    builder.AddInterface(ferrox::ClassOf<System::Collections::IEnumerable>());
    using Self = DelegateCollection;
    // The class has virtual functions and several bases, so it is not standard-layout and GCC
    // warns about `offsetof` on it; the warning is silenced just for this block.
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_models", static_cast<std::uint32_t>(offsetof(Self, _models)),
                     ferrox::TypeOf<decltype(Self::_models)>(), ferrox::kFieldPrivate);
    builder.AddField("_viewModels", static_cast<std::uint32_t>(offsetof(Self, _viewModels)),
                     ferrox::TypeOf<decltype(Self::_viewModels)>(), ferrox::kFieldPrivate);
    builder.AddField("_comparer", static_cast<std::uint32_t>(offsetof(Self, _comparer)),
                     ferrox::TypeOf<decltype(Self::_comparer)>(), ferrox::kFieldPrivate);
    builder.AddField("_query", static_cast<std::uint32_t>(offsetof(Self, _query)),
                     ferrox::TypeOf<decltype(Self::_query)>(), ferrox::kFieldPrivate);
    builder.AddField("_viewModelFactory",
                     static_cast<std::uint32_t>(offsetof(Self, _viewModelFactory)),
                     ferrox::TypeOf<decltype(Self::_viewModelFactory)>(), ferrox::kFieldPrivate);
    builder.AddField("_viewModelRemover",
                     static_cast<std::uint32_t>(offsetof(Self, _viewModelRemover)),
                     ferrox::TypeOf<decltype(Self::_viewModelRemover)>(), ferrox::kFieldPrivate);
    builder.AddField("_editsLimit", static_cast<std::uint32_t>(offsetof(Self, _editsLimit)),
                     ferrox::TypeOf<std::int32_t>(), ferrox::kFieldPrivate);
    VORN_RECORD_COLLECTION_EVENTS(Self)
    _Pragma("GCC diagnostic pop");
}

// Edits go through `Insert`, `RemoveAt`, `set_Item` and `Clear`, which each change the list first
// and then raise one specific event followed by Changed. `Add` and `Remove` are built on these, so
// they must not raise events of their own.
template <class T>
class ObservableCollection final : public System::Object,
                                   public System::Collections::IEnumerable,
                                   public IObservableCollection<T> {
    FERROX_CLASS(ObservableCollection, System::Object)
    using ItemList = System::Collections::Generic::List<T>;

public:
    // Null until `New` sets it, and the operations use it unchecked, so instances have to come
    // from `New`.
    ferrox::Ref<ItemList> _list;
    VORN_COLLECTION_EVENTS(T)

    ObservableCollection() = default;
    static ferrox::Ref<ObservableCollection> New() {
        ferrox::Ref<ObservableCollection> c = ferrox::New<ObservableCollection>();
        c->_list = ItemList::New();
        return c;
    }
    // A copy of `collection` in order; raises nothing.
    static ferrox::Ref<ObservableCollection> New(const ferrox::Ref<ItemList>& collection) {
        // A null source raises; an empty one gives an empty collection. The items are appended
        // straight to the inner list, and later edits to the source list do not reach this
        // collection.
        if (!collection)
            ferrox::corlib::ThrowArgumentNull("collection");
        ferrox::Ref<ObservableCollection> c = New();
        for (std::int32_t i = 0; i < collection->Count(); ++i)
            c->_list->Add((*collection)[i]);
        return c;
    }

    std::int32_t get_Count() override { return _list->Count(); }
    // The inner list's enumerator: an edit while enumerating makes it raise.
    ferrox::ObjectRef GetEnumerator() override { return _list->GetEnumerator(); }
    T get_Item(std::int32_t index) override { return (*_list)[index]; }
    std::int32_t IndexOf(const T& item) override { return _list->IndexOf(item); }
    bool Contains(const T& item) override { return _list->IndexOf(item) >= 0; }
    void CopyTo(ferrox::ArrayRef<T> array, std::int32_t arrayIndex) override {
        detail::CopyListTo(*_list, array, arrayIndex);
    }
    bool get_IsReadOnly() override { return false; }

    // Adding is an insert at the end: with three items present, listeners receive ItemAdded with
    // index 3.
    void Add(T item) override { Insert(_list->Count(), std::move(item)); }
    void Insert(std::int32_t index, T item) override {
        // A listener of the first event may drop the last outside reference, and the second raise
        // still reads a field of this object; the other edits hold themselves for the same reason.
        ferrox::Ref<ObservableCollection> keep(this);
        // An index out of range raises here, before any event, so listeners hear only of edits
        // that took place.
        _list->Insert(index, item);
        Listeners::Raise(ItemAdded, item, index);
        Listeners::Raise(Changed);
    }
    void RemoveAt(std::int32_t index) override {
        ferrox::Ref<ObservableCollection> keep(this);
        // Read before the removal so that the event can carry the item; a bad index already raises
        // at this read.
        T item = (*_list)[index];
        _list->RemoveAt(index);
        Listeners::Raise(ItemRemoved, item, index);
        Listeners::Raise(Changed);
    }
    // No comparison is made with the old value: storing an equal one still raises ItemReplaced and
    // Changed.
    void set_Item(std::int32_t index, T value) override {
        ferrox::Ref<ObservableCollection> keep(this);
        T old = (*_list)[index];
        _list->set_Item(index, value);
        Listeners::Raise(ItemReplaced, old, value, index);
        Listeners::Raise(Changed);
    }
    // Both events are raised even when the collection was already empty. Listeners are not given
    // the items that left, so one that must release them has to keep its own record.
    void Clear() override {
        ferrox::Ref<ObservableCollection> keep(this);
        _list->Clear();
        Listeners::Raise(ContentsReset);
        Listeners::Raise(Changed);
    }
    // Removes the first match only: from [A, B, A], removing A leaves [B, A]. A missing item gives
    // false and raises nothing.
    bool Remove(const T& item) override {
        const std::int32_t index = _list->IndexOf(item);
        if (index < 0)
            return false;
        // `RemoveAt` raises ItemRemoved and Changed, so nothing is announced here.
        RemoveAt(index);
        return true;
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<ObservableCollection, T>(kViewModelsNamespace,
                                                                          "ObservableCollection`1");
    }
};

// Only the enumerable interface is recorded: this collection is neither signallable nor
// disposable, having no query to run again and no items of its own to tear down.
template <class T> void ObservableCollection<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::Collections::IEnumerable>());
    using Self = ObservableCollection;
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_list", static_cast<std::uint32_t>(offsetof(Self, _list)),
                     ferrox::TypeOf<decltype(Self::_list)>(), ferrox::kFieldPrivate);
    VORN_RECORD_COLLECTION_EVENTS(Self)
    _Pragma("GCC diagnostic pop");
}

#undef VORN_COLLECTION_EVENTS
#undef VORN_RECORD_COLLECTION_EVENTS

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels

// These stand outside the namespace and so use full names; the digit in the macro's name matches
// the template's number of type parameters.
FERROX_GENERIC_SLOT2(Vorn::Tarnwick::UIIoC::Common::ViewModels::DelegateCollection)
FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Common::ViewModels::ObservableCollection)
