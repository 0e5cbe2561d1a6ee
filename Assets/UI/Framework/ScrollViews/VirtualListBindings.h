// The virtual collection bindings as screens make them over the framework's scroll views: a row
// pool of their own over the virtual scroll view, or rows of differing heights measured by an
// imaginary list over a custom scroll view. Disposing the result disposes the binding first (its
// rows go back to the pool), then what it owns.
#pragma once

#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Framework/Views/Bindings/DisposablesContainer.h"
#include "UI/Framework/Views/Bindings/ImaginaryItemList.h"
#include "UI/Framework/Views/Bindings/VirtualCollectionBinding.h"
#include "engine-api/Objects/Component.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings {

template <class TView> using RowFactoryDelegate = System::Func<TView>;
template <class TView> using RowRemoverDelegate = System::Action<TView>;
// The same type under a second name, so a delegate made as one can be passed as the other.
template <class TView> using ItemRemoverDelegate = RowRemoverDelegate<TView>;
// Measures a row of a non-uniform list.
template <class TViewModel>
using VirtualItemFactory = typename ImaginaryItemList<TViewModel>::SizedFactory;

// A new container holding the items, added in their order (a repeated one raises the error of
// Add). A function of the namespace: the binding class is a template over its item types.
template <class... D>
ferrox::Ref<DisposablesContainer> CreateDisposableContainer(const ferrox::Ref<D>&... items) {
    // The fold over the comma operator runs strictly from left to right, so the argument order is
    // the order of the Add calls. Without arguments the container comes back empty.
    ferrox::Ref<DisposablesContainer> owned = DisposablesContainer::New();
    (owned->Add(items), ...);
    return owned;
}

// Over a visibility provider, with a pool of the binding's own.
template <class TViewModel, class TView, class C, class P>
ferrox::Ref<DisposablesContainer>
CreateVirtualCollectionBinding(const ferrox::Ref<C>& collection,
                               const ferrox::Ref<P>& visibilityProvider,
                               ferrox::Ref<LimitsSetterDelegate> limitsSetter,
                               ferrox::Ref<RowFactoryDelegate<TView>> itemFactory,
                               ferrox::Ref<ItemPlacementDelegate<TView>> itemPlacer,
                               ferrox::Ref<RowRemoverDelegate<TView>> itemRemover,
                               ferrox::Ref<ItemBinderDelegate<TViewModel, TView>> itemBinder,
                               ferrox::Ref<ItemUnbinderDelegate<TView>> itemUnbinder,
                               ferrox::Ref<System::Action<>> afterChanged) {
    // The factory and the remover go to the pool alone; the binding gets its rows through the pool
    // and is handed only the delegates that place, bind and unbind them.
    auto pool = Pool::Pool<TView>::New(std::move(itemFactory), std::move(itemRemover));
    auto binding = VirtualCollectionBinding<TViewModel, TView>::New(
        collection, visibilityProvider, std::move(limitsSetter), pool, std::move(itemPlacer),
        std::move(itemBinder), std::move(itemUnbinder), std::move(afterChanged));
    // The binding goes in ahead of the pool because it returns its rows when disposed, and the
    // pool must still be usable then. The caller gets only the container, so disposing that is how
    // both are ended.
    return CreateDisposableContainer(binding, pool);
}

namespace detail {
// A free function with the view as its first parameter, the form Bind is given below together with
// its target. The start is set before the end, so between the two calls the view holds the new
// start with the old end.
inline void SetVirtualLimits(UIVirtualScrollView* view, std::int32_t startIndex,
                             std::int32_t endIndex) {
    view->set_StartIndex(startIndex);
    view->set_EndIndex(endIndex);
}
// The counterpart for the grid, a separate function because the delegate is bound to the concrete
// type of its target.
inline void SetGridLimits(UIVirtualGridScroll* grid, std::int32_t startIndex,
                          std::int32_t endIndex) {
    grid->set_StartIndex(startIndex);
    grid->set_EndIndex(endIndex);
}
} // namespace detail

// Over a virtual scroll view: the collection's extent becomes its index range.
template <class TViewModel, class TView, class C>
ferrox::Ref<DisposablesContainer>
CreateVirtualCollectionBinding(const ferrox::Ref<C>& collection,
                               const ferrox::Ref<UIVirtualScrollView>& scrollView,
                               ferrox::Ref<RowFactoryDelegate<TView>> itemFactory,
                               ferrox::Ref<ItemPlacementDelegate<TView>> itemPlacer,
                               ferrox::Ref<RowRemoverDelegate<TView>> itemRemover,
                               ferrox::Ref<ItemBinderDelegate<TViewModel, TView>> itemBinder,
                               ferrox::Ref<ItemUnbinderDelegate<TView>> itemUnbinder,
                               ferrox::Ref<System::Action<>> afterChanged) {
    // Checked before the pool or any delegate is made, so a null view leaves nothing behind to
    // dispose.
    if (!scrollView)
        ferrox::RaiseNullReference();
    auto limits = LimitsSetterDelegate::Bind(scrollView, &detail::SetVirtualLimits);
    // Not a recursion: the additional limits argument selects the overload over a visibility
    // provider. The scroll view thus has two roles, telling which items are visible and receiving
    // the index range.
    return CreateVirtualCollectionBinding<TViewModel, TView>(
        collection, scrollView, std::move(limits), std::move(itemFactory), std::move(itemPlacer),
        std::move(itemRemover), std::move(itemBinder), std::move(itemUnbinder),
        std::move(afterChanged));
}

// Over a virtual grid scroll: the collection's extent becomes its index range.
template <class TViewModel, class TView, class C>
ferrox::Ref<DisposablesContainer>
CreateVirtualCollectionBinding(const ferrox::Ref<C>& collection,
                               const ferrox::Ref<UIVirtualGridScroll>& gridScroll,
                               ferrox::Ref<RowFactoryDelegate<TView>> itemFactory,
                               ferrox::Ref<ItemPlacementDelegate<TView>> itemPlacer,
                               ferrox::Ref<RowRemoverDelegate<TView>> itemRemover,
                               ferrox::Ref<ItemBinderDelegate<TViewModel, TView>> itemBinder,
                               ferrox::Ref<ItemUnbinderDelegate<TView>> itemUnbinder,
                               ferrox::Ref<System::Action<>> afterChanged) {
    // As above, a null grid is refused before anything is created.
    if (!gridScroll)
        ferrox::RaiseNullReference();
    auto limits = LimitsSetterDelegate::Bind(gridScroll, &detail::SetGridLimits);
    // The grid is passed as the visibility provider as well as being the target of the limits
    // delegate.
    return CreateVirtualCollectionBinding<TViewModel, TView>(
        collection, gridScroll, std::move(limits), std::move(itemFactory), std::move(itemPlacer),
        std::move(itemRemover), std::move(itemBinder), std::move(itemUnbinder),
        std::move(afterChanged));
}

// Rows of differing heights: an imaginary list measures every item and is the visibility
// provider; the scroll view spans the total height downwards from 0, and row i sits at
// (0, -position(i)) named with its index in at least four digits ("0007").
template <class TViewModel, class TView>
class NonUniformVirtualCollectionBinding final : public System::Object, public System::IDisposable {
    // Create wires the parts together, and two of the object's own methods serve as their
    // callbacks: the imaginary list reports the total height to HandleSize, and the binding has
    // each row positioned by Place. Place in turn asks the imaginary list for the position, so the
    // list has to exist before rows are placed.
    FERROX_CLASS(NonUniformVirtualCollectionBinding, System::Object)
public:
    using Imaginary = ImaginaryItemList<TViewModel>;
    using Binding = VirtualCollectionBinding<TViewModel, TView>;
    ferrox::Ref<Binding> _binding;
    // Both the binding's visibility provider and the source of the row positions used by Place.
    ferrox::Ref<Imaginary> _imaginaryList;
    // Holds the pool, which has to outlast the binding on disposal.
    ferrox::Ref<DisposablesContainer> _otherStuff;
    ferrox::Ref<UICustomScrollView> m_ScrollView;
    // Each index's row name, made once: the rows are placed again on every change of the window.
    std::vector<ferrox::StringRef> m_IndexNames;

    // Leaves all references null; an object is usable only after Create has filled it, though
    // Dispose copes with the empty state.
    NonUniformVirtualCollectionBinding() = default;

    // Returns the cached name for an index, making it on first use. Names longer than four digits
    // are not cut: 7 gives "0007" and 12345 gives "12345".
    ferrox::StringRef IndexName(std::int32_t index) {
        const auto make = [index] {
            char name[16];
            // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16
            // bytes suffice.
            std::snprintf(name, sizeof name, "%04d", index);
            return ferrox::NewString(name);
        };
        // A negative index has no slot in the vector, so its name is made anew on each call.
        if (index < 0)
            return make();
        // Grows just far enough: asking for 7 with 3 slots present gives 8, and slots 3 to 6 stay
        // null until their own index is asked for.
        if (static_cast<std::size_t>(index) >= m_IndexNames.size())
            m_IndexNames.resize(static_cast<std::size_t>(index) + 1);
        // The reference is taken after the resize, which may move the elements and would leave an
        // earlier one dangling.
        ferrox::StringRef& name = m_IndexNames[static_cast<std::size_t>(index)];
        if (!name)
            name = make();
        return name;
    }

    // `itemsRoot` is accepted and not used: the row factory parents the rows.
    template <class C>
    static ferrox::Ref<NonUniformVirtualCollectionBinding>
    Create(const ferrox::Ref<C>& collection, ferrox::Ref<UIPanel> panel,
           ferrox::Ref<UICustomScrollView> scrollView,
           ferrox::Ref<OndraEngine::Transform> itemsRoot,
           ferrox::Ref<VirtualItemFactory<TViewModel>> virtualItemFactory,
           ferrox::Ref<RowFactoryDelegate<TView>> itemFactory,
           ferrox::Ref<RowRemoverDelegate<TView>> itemRemover,
           ferrox::Ref<ItemBinderDelegate<TViewModel, TView>> itemBinder,
           ferrox::Ref<ItemUnbinderDelegate<TView>> itemUnbinder,
           ferrox::Ref<System::Action<>> afterChanged) {
        (void)itemsRoot;
        if (!scrollView)
            ferrox::RaiseNullReference();
        // Made ahead of its parts because the size and placement delegates below need it as their
        // target.
        ferrox::Ref<NonUniformVirtualCollectionBinding> b =
            ferrox::New<NonUniformVirtualCollectionBinding>();
        // HandleSize works on this view, so it is set before the imaginary list that is given
        // HandleSize exists.
        b->m_ScrollView = scrollView;
        auto pool = Pool::Pool<TView>::New(std::move(itemFactory), std::move(itemRemover));
        b->_imaginaryList =
            Imaginary::New(std::move(panel), collection, std::move(virtualItemFactory),
                           Imaginary::SizeChangedDelegate::template Create<
                               &NonUniformVirtualCollectionBinding::HandleSize>(b));
        // The imaginary list is passed as the provider and must already be assigned. The limits
        // setter does nothing on purpose: this scroll view spans a height rather than an index
        // range, and HandleSize sets that.
        b->_binding =
            Binding::New(collection, b->_imaginaryList,
                         LimitsSetterDelegate::Static([](std::int32_t, std::int32_t) {}), pool,
                         ItemPlacementDelegate<TView>::template Create<
                             &NonUniformVirtualCollectionBinding::Place>(b),
                         std::move(itemBinder), std::move(itemUnbinder), std::move(afterChanged));
        b->_otherStuff = DisposablesContainer::New();
        // Only the pool goes in here; the binding and the imaginary list are disposed through
        // their own fields.
        b->_otherStuff->Add(pool);
        return b;
    }

    ferrox::Ref<Binding> get_Binding() { return _binding; }
    ferrox::Ref<Imaginary> get_ImaginaryList() { return _imaginaryList; }
    void Dispose() override {
        // Keeps the object alive to the end of the method, should disposing a part release the
        // last other reference to it.
        ferrox::Ref<NonUniformVirtualCollectionBinding> keep(this);
        // The order matters: the binding goes first while the imaginary list it reads and the pool
        // that takes back its rows still work, then the list, and the pool last. The null checks
        // allow for an object that Create has not filled.
        if (_binding)
            _binding->Dispose();
        if (_imaginaryList)
            _imaginaryList->Dispose();
        if (_otherStuff)
            _otherStuff->Dispose();
    }

    // A total of 1000 makes the content run from -1000 to 0, matching the negative y that Place
    // gives the rows.
    void HandleSize(std::int32_t total) {
        m_ScrollView->set_EndCoord(0);
        m_ScrollView->set_StartCoord(-total);
        // Comes after both coordinates so that the view is checked against the new extent; when
        // the total falls from 1000 to 600, the old position may lie beyond the end.
        m_ScrollView->RestrictWithinBounds(false);
    }
    // Called with a pooled row, which may have served another index before, so position and name
    // are both written every time.
    void Place(TView row, std::int32_t index) {
        // The view type has to refer to an engine component; a null row raises the null reference
        // error instead of being skipped.
        ferrox::Ref<OndraEngine::Component> component(row.Get());
        if (!component)
            ferrox::RaiseNullReference();
        // Positions count downwards from the top while y points up, hence the sign: a position of
        // 130 becomes y = -130. Any x and z the row had are replaced by 0.
        component->get_transform()->set_localPosition(OndraEngine::Vector3{
            0.0f, -static_cast<float>(_imaginaryList->GetItemPosition(index)), 0.0f});
        component->get_gameObject()->set_name(IndexName(index).Get());
    }

    static ferrox::Class* FerroxMakeClass() {
        // The suffix `2 is the runtime's usual mark for a generic type with two parameters; the
        // type arguments are given in the template's order.
        return ferrox::corlib::MakeClosedClassOf<NonUniformVirtualCollectionBinding, TViewModel,
                                                 TView>(kBindingsNamespace,
                                                        "NonUniformVirtualCollectionBinding`2");
    }
};

// The fields are recorded by hand here, so a new one that the runtime must know needs its own
// AddField. The name cache is a plain C++ vector and is not recorded.
template <class TViewModel, class TView>
void NonUniformVirtualCollectionBinding<TViewModel, TView>::FerroxDescribe(
    ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    using Self = NonUniformVirtualCollectionBinding;
    // The class has virtual functions and is not of standard layout, so GCC warns about offsetof
    // on it. The push and pop confine the silence to these field entries.
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_binding", static_cast<std::uint32_t>(offsetof(Self, _binding)),
                     ferrox::TypeOf<decltype(Self::_binding)>(), ferrox::kFieldPrivate);
    builder.AddField("_imaginaryList", static_cast<std::uint32_t>(offsetof(Self, _imaginaryList)),
                     ferrox::TypeOf<decltype(Self::_imaginaryList)>(), ferrox::kFieldPrivate);
    builder.AddField("_otherStuff", static_cast<std::uint32_t>(offsetof(Self, _otherStuff)),
                     ferrox::TypeOf<decltype(Self::_otherStuff)>(), ferrox::kFieldPrivate);
    builder.AddField("m_ScrollView", static_cast<std::uint32_t>(offsetof(Self, m_ScrollView)),
                     ferrox::TypeOf<decltype(Self::m_ScrollView)>(),
                     ferrox::kFieldPrivate | ferrox::kFieldNotSerialized);
    _Pragma("GCC diagnostic pop");
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings

// Stands outside the namespace, so the template is named in full.
FERROX_GENERIC_SLOT2(
    Vorn::Tarnwick::UIIoC::Common::Views::Bindings::NonUniformVirtualCollectionBinding)
