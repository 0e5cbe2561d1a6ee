// A virtual collection binding keeps row views only for the items a visibility provider reports
// as potentially visible: rows come from a pool, are attached to their item by the binder and
// placed at its index, and go back to the pool (detached by the unbinder) when their item leaves
// the range or the collection. After every change each index of the visible range has exactly
// one row, bound to the item at that index, and no row lies outside it.
#pragma once

#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ItemVisibility.h"
#include "UI/Framework/Views/Pool/Pool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings {

template <class TViewModel, class TView>
using ItemBinderDelegate = System::Action<TView, TViewModel>;
template <class TView> using ItemUnbinderDelegate = System::Action<TView>;
using LimitsSetterDelegate = System::Action<std::int32_t, std::int32_t>;

template <class TViewModel, class TView>
class VirtualCollectionBinding final : public System::Object, public System::IDisposable {
    FERROX_CLASS(VirtualCollectionBinding, System::Object)
public:
    using Collection = ViewModels::IObservableCollection<TViewModel>;
    using Placer = ItemPlacementDelegate<TView>;
    using Binder = ItemBinderDelegate<TViewModel, TView>;
    using Unbinder = ItemUnbinderDelegate<TView>;
    // A row in use and the index of the item it shows.
    struct ViewDesc {
        std::int32_t index;
        TView view;
    };

    ferrox::Ref<System::Object> _viewModels;
    ferrox::Ref<System::Object> _viewsPool;
    ferrox::Ref<Placer> _itemPlacer;
    ferrox::Ref<Binder> _itemBinder;
    ferrox::Ref<Unbinder> _itemUnbinder;
    ferrox::Ref<System::Action<>> _afterChangedAction;
    ferrox::Ref<System::Object> _visibilityProvider;
    ferrox::Ref<LimitsSetterDelegate> _limitsSetter;
    // The rows in use, traced through this list (their order is that of m_Visible).
    ferrox::Ref<System::Collections::Generic::List<TView>> _visibleViews;

    VirtualCollectionBinding() = default;

    // Subscribes, makes the rows of the visible range, sets the limits and runs the after-change
    // callback once. Missing collection, provider or pool raise the null-reference error.
    template <class C, class P, class Q>
    requires std::is_convertible_v<C*, Collection*> &&
        std::is_convertible_v<P*, IItemVisibilityProvider*> && std::is_convertible_v < Q*,
        Pool::IPool<TView>
    * > static ferrox::Ref<VirtualCollectionBinding>
        New(const ferrox::Ref<C>& collection, const ferrox::Ref<P>& visibilityProvider,
            ferrox::Ref<LimitsSetterDelegate> limitsSetter, const ferrox::Ref<Q>& itemPool,
            ferrox::Ref<Placer> itemPlacer, ferrox::Ref<Binder> itemBinder,
            ferrox::Ref<Unbinder> itemUnbinder, ferrox::Ref<System::Action<>> afterChanged) {
        if (!collection || !visibilityProvider || !itemPool)
            ferrox::RaiseNullReference();
        ferrox::Ref<VirtualCollectionBinding> b = ferrox::New<VirtualCollectionBinding>();
        b->_visibleViews = System::Collections::Generic::List<TView>::New();
        b->_viewModels = collection;
        b->m_Collection = collection.Get();
        b->_visibilityProvider = visibilityProvider;
        b->m_Provider = visibilityProvider.Get();
        b->_limitsSetter = std::move(limitsSetter);
        b->_viewsPool = itemPool;
        b->m_Pool = itemPool.Get();
        b->_itemPlacer = std::move(itemPlacer);
        b->_itemBinder = std::move(itemBinder);
        b->_itemUnbinder = std::move(itemUnbinder);
        b->_afterChangedAction = std::move(afterChanged);
        b->Subscribe();
        b->Reset();
        b->UpdateScrollView();
        b->_afterChangedAction->Invoke();
        return b;
    }

    // Stops listening, then detaches every row and gives it back to the pool; the pool itself
    // is the caller's.
    void Dispose() override {
        ferrox::Ref<VirtualCollectionBinding> keep(this);
        if (m_Collection) {
            Unsubscribe();
            m_Collection = nullptr;
        }
        ClearVisibleViews();
    }

    // The rows in use, in the order they were added.
    const std::vector<ViewDesc>& VisibleViews() const { return m_Visible; }

    void HandleItemAdded(TViewModel item, std::int32_t index) { InsertSingleItem(index, item); }
    void HandleItemRemoved(TViewModel, std::int32_t index) { RemoveSingleItem(index); }
    void HandleItemReplaced(TViewModel, TViewModel item, std::int32_t index) {
        ferrox::Ref<VirtualCollectionBinding> keep(this);
        if (const ViewDesc* desc = Find(index)) {
            TView view = desc->view;
            _itemUnbinder->Invoke(view);
            _itemBinder->Invoke(view, item);
        }
    }
    void HandleContentsReset() { Reset(); }
    void HandleChanged() {
        ferrox::Ref<VirtualCollectionBinding> keep(this);
        UpdateScrollView();
        _afterChangedAction->Invoke();
    }
    void HandleVisibleItemsChanged() {
        ferrox::Ref<VirtualCollectionBinding> keep(this);
        HideInvisibleViews();
        CreateLackingViews();
        CorrectVisibleViewsPosition();
        _afterChangedAction->Invoke();
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<VirtualCollectionBinding, TViewModel, TView>(
            kBindingsNamespace, "VirtualCollectionBinding`2");
    }

private:
    using Self = VirtualCollectionBinding;
    ferrox::Ref<Self> This() { return ferrox::Ref<Self>(this); }
    std::int32_t First() { return std::max(0, m_Provider->get_FirstPotentiallyVisibleItem()); }
    std::int32_t Last() {
        return std::min(m_Collection->get_Count() - 1,
                        m_Provider->get_LastPotentiallyVisibleItem());
    }
    const ViewDesc* Find(std::int32_t index) const {
        for (const ViewDesc& desc : m_Visible)
            if (desc.index == index)
                return &desc;
        return nullptr;
    }
    // Calls `f` on a copy of the rows in use, for loops whose calls change them. The copy lives
    // in a buffer kept between calls, so a steady scroll or toggle takes no memory; a call made
    // from within such a loop finds the buffer taken and uses one of its own.
    template <class F> void ForEachVisibleCopy(F&& f) {
        std::vector<ViewDesc> copy;
        copy.swap(m_SpareCopy);
        copy.assign(m_Visible.begin(), m_Visible.end());
        for (const ViewDesc& desc : copy)
            f(desc);
        copy.clear();
        if (copy.capacity() > m_SpareCopy.capacity())
            m_SpareCopy.swap(copy);
    }
    // Keeps the traced list of rows in step with m_Visible.
    void SyncTraced() {
        _visibleViews->Clear();
        for (const ViewDesc& desc : m_Visible)
            _visibleViews->Add(desc.view);
    }
    void Subscribe() {
        m_Collection->add_ItemAdded(
            ViewModels::ItemAddedDelegate<TViewModel>::template Create<&Self::HandleItemAdded>(
                This()));
        m_Collection->add_ItemRemoved(
            ViewModels::ItemRemovedDelegate<TViewModel>::template Create<&Self::HandleItemRemoved>(
                This()));
        m_Collection->add_ItemReplaced(
            ViewModels::ItemReplacedDelegate<TViewModel>::template Create<
                &Self::HandleItemReplaced>(This()));
        m_Collection->add_ContentsReset(
            ViewModels::ContentsResetDelegate::template Create<&Self::HandleContentsReset>(This()));
        m_Collection->add_Changed(
            ViewModels::ChangedDelegate::template Create<&Self::HandleChanged>(This()));
        m_Provider->add_onVisibleItemsChanged(
            System::Action<>::template Create<&Self::HandleVisibleItemsChanged>(This()));
    }
    void Unsubscribe() {
        m_Collection->remove_ItemAdded(
            ViewModels::ItemAddedDelegate<TViewModel>::template Create<&Self::HandleItemAdded>(
                This()));
        m_Collection->remove_ItemRemoved(
            ViewModels::ItemRemovedDelegate<TViewModel>::template Create<&Self::HandleItemRemoved>(
                This()));
        m_Collection->remove_ItemReplaced(
            ViewModels::ItemReplacedDelegate<TViewModel>::template Create<
                &Self::HandleItemReplaced>(This()));
        m_Collection->remove_ContentsReset(
            ViewModels::ContentsResetDelegate::template Create<&Self::HandleContentsReset>(This()));
        m_Collection->remove_Changed(
            ViewModels::ChangedDelegate::template Create<&Self::HandleChanged>(This()));
        m_Provider->remove_onVisibleItemsChanged(
            System::Action<>::template Create<&Self::HandleVisibleItemsChanged>(This()));
    }
    void Reset() {
        ferrox::Ref<VirtualCollectionBinding> keep(this);
        MoveVisibleViewsToPool();
        CreateLackingViews();
    }
    void MoveVisibleViewsToPool() {
        ForEachVisibleCopy([this](const ViewDesc& desc) { MoveToPool(desc.view); });
    }
    void CorrectVisibleViewsPosition() {
        ForEachVisibleCopy(
            [this](const ViewDesc& desc) { _itemPlacer->Invoke(desc.view, desc.index); });
    }
    // Every row unbound and released in list order, then the list emptied.
    void ClearVisibleViews() {
        std::vector<ViewDesc> rows;
        rows.swap(m_Visible);
        SyncTraced();
        for (const ViewDesc& desc : rows) {
            _itemUnbinder->Invoke(desc.view);
            m_Pool->Release(desc.view);
        }
    }
    TView AcquireViewFromPool() { return m_Pool->Acquire(); }
    void UpdateScrollView() { _limitsSetter->Invoke(0, m_Collection->get_Count() - 1); }
    void AddVisibleView(std::int32_t index, TViewModel viewModel) {
        TView row = AcquireViewFromPool();
        _itemBinder->Invoke(row, viewModel);
        _itemPlacer->Invoke(row, index);
        m_Visible.push_back(ViewDesc{index, row});
        SyncTraced();
    }
    void MoveToPool(TView view) {
        _itemUnbinder->Invoke(view);
        for (auto it = m_Visible.begin(); it != m_Visible.end(); ++it)
            if (it->view == view) {
                m_Visible.erase(it);
                break;
            }
        SyncTraced();
        m_Pool->Release(view);
    }
    void HideInvisibleViews() {
        ForEachVisibleCopy([this](const ViewDesc& desc) {
            if (desc.index < First() || desc.index > Last())
                MoveToPool(desc.view);
        });
    }
    void CreateLackingViews() {
        for (std::int32_t i = First(); i <= Last(); ++i)
            if (!Find(i))
                AddVisibleView(i, m_Collection->get_Item(i));
    }
    void ShiftItems(std::int32_t startingFrom, std::int32_t shiftAmount) {
        for (std::size_t k = 0; k < m_Visible.size(); ++k) {
            if (m_Visible[k].index < startingFrom)
                continue;
            m_Visible[k].index += shiftAmount;
            TView view = m_Visible[k].view;
            _itemPlacer->Invoke(view, m_Visible[k].index);
        }
    }
    void InsertSingleItem(std::int32_t index, TViewModel viewModel) {
        ferrox::Ref<VirtualCollectionBinding> keep(this);
        ShiftItems(index, 1);
        if (First() <= index && index <= Last())
            AddVisibleView(index, viewModel);
        CreateLackingViews();
        HideInvisibleViews();
    }
    void RemoveSingleItem(std::int32_t index) {
        ferrox::Ref<VirtualCollectionBinding> keep(this);
        if (const ViewDesc* desc = Find(index))
            MoveToPool(desc->view);
        ShiftItems(index + 1, -1);
        CreateLackingViews();
        HideInvisibleViews();
    }

    Collection* m_Collection = nullptr;
    IItemVisibilityProvider* m_Provider = nullptr;
    Pool::IPool<TView>* m_Pool = nullptr;
    std::vector<ViewDesc> m_Visible;
    std::vector<ViewDesc> m_SpareCopy;
};

template <class TViewModel, class TView>
void VirtualCollectionBinding<TViewModel, TView>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    using Self = VirtualCollectionBinding;
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
#define VORN_VCB_FIELD(name_)                                                                      \
    builder.AddField(#name_, static_cast<std::uint32_t>(offsetof(Self, name_)),                    \
                     ferrox::TypeOf<decltype(Self::name_)>(), ferrox::kFieldPrivate);
    VORN_VCB_FIELD(_viewModels)
    VORN_VCB_FIELD(_viewsPool)
    VORN_VCB_FIELD(_itemPlacer)
    VORN_VCB_FIELD(_itemBinder)
    VORN_VCB_FIELD(_itemUnbinder)
    VORN_VCB_FIELD(_afterChangedAction)
    VORN_VCB_FIELD(_visibilityProvider)
    VORN_VCB_FIELD(_limitsSetter)
    VORN_VCB_FIELD(_visibleViews)
#undef VORN_VCB_FIELD
    _Pragma("GCC diagnostic pop");
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings

FERROX_GENERIC_SLOT2(Vorn::Tarnwick::UIIoC::Common::Views::Bindings::VirtualCollectionBinding)
