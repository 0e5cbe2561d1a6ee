// A collection binding keeps one view per item of an observable collection: the factory makes a
// view when an item comes, the placer is told where each view stands whenever positions shift,
// the remover gets a view when its item goes, and the after-change callback runs whenever the
// collection announced a change. It knows nothing of widgets: the three callbacks create, place
// and destroy the view objects. It holds the views; the remover disposes of them.
#pragma once

#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/Views/Bindings/DisposablesContainer.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings {

// The result type comes first in Func, so the factory takes a TViewModel and returns a TView.
template <class TViewModel, class TView>
using ItemFactoryDelegate = System::Func<TView, TViewModel>;
template <class TView> using ItemPlacementDelegate = System::Action<TView, std::int32_t>;
// The same type as the placement delegate, so the compiler accepts a placer and a remover passed
// in the wrong order.
template <class TView> using ItemRemovalDelegate = System::Action<TView, std::int32_t>;

// The live, read-only face of a binding's views.
template <class TView> class ReadOnlyViews {
public:
    // Borrows the list without a Ref: the face is usable only while something else, normally the
    // binding, keeps that list alive.
    explicit ReadOnlyViews(System::Collections::Generic::List<TView>* views) : m_Views(views) {}
    std::int32_t Count() const { return m_Views ? m_Views->Count() : 0; }
    // Out of range raises the list's argument-out-of-range error.
    TView operator[](std::int32_t index) const {
        // With no list, Count is 0 and every index is therefore out of range.
        if (!m_Views)
            ferrox::corlib::ThrowArgumentOutOfRange("index");
        return (*m_Views)[index];
    }

private:
    System::Collections::Generic::List<TView>* m_Views;
};

// Turns collection events into edits of a parallel list: the view at index i belongs to item i.
// Every handler finds views by the index the event carries, never by searching for the item, so
// one missed or repeated event would shift the pairing for all later ones.
template <class TViewModel, class TView>
class ObservableCollectionBinding final : public System::Object, public System::IDisposable {
    FERROX_CLASS(ObservableCollectionBinding, System::Object)
public:
    using Collection = ViewModels::IObservableCollection<TViewModel>;
    using ViewList = System::Collections::Generic::List<TView>;
    using Factory = ItemFactoryDelegate<TViewModel, TView>;
    using Placer = ItemPlacementDelegate<TView>;
    using Remover = ItemRemovalDelegate<TView>;

    // The source collection (traced; its list face is m_Collection).
    ferrox::Ref<System::Object> _viewModels;
    ferrox::Ref<ViewList> _views;
    // The callbacks are invoked without a null check, so a caller with nothing to do passes an
    // empty one, as ImaginaryItemList does for its placer.
    ferrox::Ref<Factory> _itemFactory;
    ferrox::Ref<Placer> _itemPlacer;
    ferrox::Ref<Remover> _itemRemover;
    ferrox::Ref<System::Action<>> _afterChangedAction;

    ObservableCollectionBinding() = default;

    // Subscribes to the collection, then makes and places a view per item and runs the
    // after-change callback once. A missing collection raises the null-reference error.
    template <class C>
    requires std::is_convertible_v<C*, Collection*>
    static ferrox::Ref<ObservableCollectionBinding>
    Create(const ferrox::Ref<C>& collection, ferrox::Ref<Factory> itemFactory,
           ferrox::Ref<Placer> itemPlacer, ferrox::Ref<Remover> itemRemover,
           ferrox::Ref<System::Action<>> afterChanged) {
        if (!collection)
            ferrox::RaiseNullReference();
        ferrox::Ref<ObservableCollectionBinding> b = ferrox::New<ObservableCollectionBinding>();
        b->_views = ViewList::New();
        b->_viewModels = collection;
        // A plain interface pointer to the object that _viewModels holds; the two are set together
        // so that the pointer has an owner behind it.
        b->m_Collection = collection.Get();
        b->_itemFactory = std::move(itemFactory);
        b->_itemPlacer = std::move(itemPlacer);
        b->_itemRemover = std::move(itemRemover);
        b->_afterChangedAction = std::move(afterChanged);
        // The view list and all callbacks must be in place by now, since events may arrive from
        // here on and ResetViews calls the factory, placer and after-change callback straight
        // away.
        b->Subscribe();
        b->ResetViews();
        return b;
    }

    ReadOnlyViews<TView> get_Views() { return ReadOnlyViews<TView>(_views.Get()); }

    // Stops listening, then hands every view to the remover in order.
    void Dispose() override {
        // Callbacks may drop the last outside reference to the binding; this one keeps it alive
        // until the method returns. The other methods that run callbacks do the same.
        ferrox::Ref<ObservableCollectionBinding> keep(this);
        // A second Dispose finds no collection to leave and an empty view list, so the remover is
        // not run again.
        if (m_Collection) {
            Unsubscribe();
            // Cleared only after Unsubscribe, which still needs it. The null also ends the loop in
            // CreateViews if a callback disposes the binding midway.
            m_Collection = nullptr;
        }
        ClearViews();
    }

    void HandleItemAdded(TViewModel item, std::int32_t index) { InsertItem(index, item); }
    void HandleItemRemoved(TViewModel, std::int32_t index) { RemoveItem(index); }
    // The old item comes first and is ignored; the old view is found by index.
    void HandleItemReplaced(TViewModel, TViewModel item, std::int32_t index) {
        ferrox::Ref<ObservableCollectionBinding> keep(this);
        // The old view is given up before the factory makes its successor, so the two are never in
        // use side by side. Only this slot is placed again, because a replacement shifts no
        // neighbour.
        _itemRemover->Invoke((*_views)[index], index);
        TView view = _itemFactory->Invoke(item);
        (*_views)[index] = view;
        _itemPlacer->Invoke(view, index);
    }
    void HandleContentsReset() { ResetViews(); }
    void HandleChanged() {
        ferrox::Ref<ObservableCollectionBinding> keep(this);
        _afterChangedAction->Invoke();
    }

    // The suffix `2 counts the type parameters, as in .NET metadata names. The namespace constant
    // comes from DisposablesContainer.h.
    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<ObservableCollectionBinding, TViewModel, TView>(
            kBindingsNamespace, "ObservableCollectionBinding`2");
    }

private:
    using Self = ObservableCollectionBinding;
    ferrox::Ref<Self> This() { return ferrox::Ref<Self>(this); }
    // Makes a new delegate at each call, as its four siblings do. Unsubscribe thus passes a
    // different object from the one Subscribe added, alike in target and method.
    auto AddedHandler() {
        return ViewModels::ItemAddedDelegate<TViewModel>::template Create<&Self::HandleItemAdded>(
            This());
    }
    auto RemovedHandler() {
        return ViewModels::ItemRemovedDelegate<TViewModel>::template Create<
            &Self::HandleItemRemoved>(This());
    }
    auto ReplacedHandler() {
        return ViewModels::ItemReplacedDelegate<TViewModel>::template Create<
            &Self::HandleItemReplaced>(This());
    }
    auto ResetHandler() {
        return ViewModels::ContentsResetDelegate::template Create<&Self::HandleContentsReset>(
            This());
    }
    auto ChangedHandler() {
        return ViewModels::ChangedDelegate::template Create<&Self::HandleChanged>(This());
    }
    void Subscribe() {
        m_Collection->add_ItemAdded(AddedHandler());
        m_Collection->add_ItemRemoved(RemovedHandler());
        m_Collection->add_ItemReplaced(ReplacedHandler());
        m_Collection->add_ContentsReset(ResetHandler());
        m_Collection->add_Changed(ChangedHandler());
    }
    // Must mirror Subscribe pair for pair; a handler left behind would go on editing the views
    // after Dispose.
    void Unsubscribe() {
        m_Collection->remove_ItemAdded(AddedHandler());
        m_Collection->remove_ItemRemoved(RemovedHandler());
        m_Collection->remove_ItemReplaced(ReplacedHandler());
        m_Collection->remove_ContentsReset(ResetHandler());
        m_Collection->remove_Changed(ChangedHandler());
    }
    // Rebuilds from nothing: no view is reused, even for an item that is still in the collection.
    void ResetViews() {
        ferrox::Ref<ObservableCollectionBinding> keep(this);
        ClearViews();
        CreateViews();
        _afterChangedAction->Invoke();
    }
    // The list is emptied only after the loop, so each view is handed over with its true position:
    // three views give indices 0, 1 and 2, where removing them one by one from the front would
    // give 0 each time.
    void ClearViews() {
        ferrox::Ref<ViewList> views = _views;
        for (std::int32_t i = 0; i < views->Count(); ++i)
            _itemRemover->Invoke((*views)[i], i);
        views->Clear();
    }
    void CreateViews() {
        // The count is re-read on every pass: a factory may edit the collection.
        for (std::int32_t i = 0; m_Collection && i < m_Collection->get_Count(); ++i)
            InsertItem(i, m_Collection->get_Item(i));
    }
    // The factory runs before the list is touched, so its error leaves the views as they were.
    // Inserting at 1 among three views then calls the placer for 1, 2 and 3: the new view and the
    // two that moved up.
    void InsertItem(std::int32_t index, TViewModel viewModel) {
        ferrox::Ref<ObservableCollectionBinding> keep(this);
        TView view = _itemFactory->Invoke(viewModel);
        _views->Insert(index, view);
        PlaceItems(index);
    }
    // Views before startingFrom have not moved and are not reported.
    void PlaceItems(std::int32_t startingFrom) {
        for (std::int32_t i = startingFrom; i < _views->Count(); ++i)
            _itemPlacer->Invoke((*_views)[i], i);
    }
    // The remover sees the view while it still stands at index; only then does the list close up.
    // Removing index 1 of four views places the former 2 and 3 at 1 and 2; removing the last one
    // places nothing.
    void RemoveItem(std::int32_t index) {
        ferrox::Ref<ObservableCollectionBinding> keep(this);
        TView view = (*_views)[index];
        _itemRemover->Invoke(view, index);
        _views->RemoveAt(index);
        PlaceItems(index);
    }

    // Null before Create sets it and again after Dispose.
    Collection* m_Collection = nullptr;
};

// Registers each Ref field by its byte offset. m_Collection is left out because _viewModels
// already refers to the same object; a new Ref field needs an entry here.
template <class TViewModel, class TView>
void ObservableCollectionBinding<TViewModel, TView>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    using Self = ObservableCollectionBinding;
    // The class has virtual functions and several bases, so it is not standard layout and GCC
    // warns about offsetof; the pop below limits the silence to these entries.
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_viewModels", static_cast<std::uint32_t>(offsetof(Self, _viewModels)),
                     ferrox::TypeOf<decltype(Self::_viewModels)>(), ferrox::kFieldPrivate);
    builder.AddField("_views", static_cast<std::uint32_t>(offsetof(Self, _views)),
                     ferrox::TypeOf<decltype(Self::_views)>(), ferrox::kFieldPrivate);
    builder.AddField("_itemFactory", static_cast<std::uint32_t>(offsetof(Self, _itemFactory)),
                     ferrox::TypeOf<decltype(Self::_itemFactory)>(), ferrox::kFieldPrivate);
    builder.AddField("_itemPlacer", static_cast<std::uint32_t>(offsetof(Self, _itemPlacer)),
                     ferrox::TypeOf<decltype(Self::_itemPlacer)>(), ferrox::kFieldPrivate);
    builder.AddField("_itemRemover", static_cast<std::uint32_t>(offsetof(Self, _itemRemover)),
                     ferrox::TypeOf<decltype(Self::_itemRemover)>(), ferrox::kFieldPrivate);
    builder.AddField("_afterChangedAction",
                     static_cast<std::uint32_t>(offsetof(Self, _afterChangedAction)),
                     ferrox::TypeOf<decltype(Self::_afterChangedAction)>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

// ObservableCollectionBinding.Create with the type arguments taken from the callbacks.
template <class C, class TViewModel, class TView>
ferrox::Ref<ObservableCollectionBinding<TViewModel, TView>>
CreateCollectionBinding(const ferrox::Ref<C>& collection,
                        ferrox::Ref<ItemFactoryDelegate<TViewModel, TView>> itemFactory,
                        ferrox::Ref<ItemPlacementDelegate<TView>> itemPlacer,
                        ferrox::Ref<ItemRemovalDelegate<TView>> itemRemover,
                        ferrox::Ref<System::Action<>> afterChanged) {
    // The view model and view types are deduced from the Ref arguments, so bare lambdas do not fit
    // here. A collection of another item type fails the constraint on Create.
    return ObservableCollectionBinding<TViewModel, TView>::Create(
        collection, std::move(itemFactory), std::move(itemPlacer), std::move(itemRemover),
        std::move(afterChanged));
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings

FERROX_GENERIC_SLOT2(Vorn::Tarnwick::UIIoC::Common::Views::Bindings::ObservableCollectionBinding)
