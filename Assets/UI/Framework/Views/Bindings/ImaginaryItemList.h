// The rows of a list whose rows differ in height, known without creating them: a collection
// binding keeps an invisible sized item per item, and the list tells which of them fall under
// the clip window of a panel. Rows follow one another downwards from coordinate 0; list
// coordinate c lies at panel height -c. The visible range is announced when it changes, and
// always after a row changed its size.
#pragma once

#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ItemVisibility.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings {

namespace detail {
inline void DoNothing() {}
} // namespace detail

template <class TViewModel>
class ImaginaryItemList final : public System::Object,
                                public System::IDisposable,
                                public IItemVisibilityProvider {
    FERROX_CLASS(ImaginaryItemList, System::Object)
public:
    // Told the total size of all rows.
    using SizeChangedDelegate = System::Action<std::int32_t>;
    // Makes the sized item of an item; it must also be disposable.
    using SizedFactory = System::Func<ferrox::Ref<System::Object>, TViewModel>;
    using Binding = ObservableCollectionBinding<TViewModel, ferrox::Ref<System::Object>>;

    ferrox::Ref<UIPanel> _panel;
    ferrox::Ref<Binding> _binding;
    ferrox::Ref<SizeChangedDelegate> _onSizeChanged;
    std::int32_t _firstVisibleItem = 0;
    std::int32_t _lastVisibleItem = 0;
    bool _isInitializing = false;
    ferrox::Ref<System::Action<>> onVisibleItemsChanged;
    ferrox::Ref<SizedFactory> m_ItemFactory;

    ImaginaryItemList() = default;

    // Builds a sized item per item, watches the panel's clip window, reports the total size and
    // announces the visible range. A missing panel raises the null-reference error.
    template <class C>
    static ferrox::Ref<ImaginaryItemList>
    New(ferrox::Ref<UIPanel> panel, const ferrox::Ref<C>& collection,
        ferrox::Ref<SizedFactory> itemFactory, ferrox::Ref<SizeChangedDelegate> onSizeChanged) {
        ferrox::Ref<ImaginaryItemList> list = ferrox::New<ImaginaryItemList>();
        list->onVisibleItemsChanged = System::Action<>::Static(&detail::DoNothing);
        list->_panel = std::move(panel);
        list->_isInitializing = true;
        list->_onSizeChanged = std::move(onSizeChanged);
        list->m_ItemFactory = std::move(itemFactory);
        using Obj = ferrox::Ref<System::Object>;
        list->_binding = Binding::Create(
            collection, Binding::Factory::template Create<&ImaginaryItemList::MakeSized>(list),
            Binding::Placer::Static([](Obj, std::int32_t) {}),
            Binding::Remover::template Create<&ImaginaryItemList::DropSized>(list),
            System::Action<>::Create<&ImaginaryItemList::HandleCollectionChanged>(list));
        list->_isInitializing = false;
        ViewModels::Listeners::Add(list->_panel->onClipMove, list->ClipHandler());
        list->_onSizeChanged->Invoke(list->GetTotalSize());
        list->ForceUpdate();
        return list;
    }

    // The sum of the sizes of the rows before `index` (all rows at most).
    std::int32_t GetItemPosition(std::int32_t index) {
        std::int32_t position = 0;
        const std::int32_t count = RowCount();
        for (std::int32_t i = 0; i < index && i < count; ++i)
            position += SizeOf(i);
        return position;
    }
    std::int32_t GetTotalSize() { return GetItemPosition(RowCount()); }

    void add_onVisibleItemsChanged(ferrox::Ref<System::Action<>> listener) override {
        ViewModels::Listeners::Add(onVisibleItemsChanged, listener);
    }
    void remove_onVisibleItemsChanged(ferrox::Ref<System::Action<>> listener) override {
        ViewModels::Listeners::Remove(onVisibleItemsChanged, listener);
    }
    std::int32_t get_FirstPotentiallyVisibleItem() override { return _firstVisibleItem; }
    std::int32_t get_LastPotentiallyVisibleItem() override { return _lastVisibleItem; }

    // Every sized item is unhooked and disposed in order; the panel is no longer watched.
    void Dispose() override {
        ferrox::Ref<ImaginaryItemList> keep(this);
        if (_binding)
            _binding->Dispose();
        if (_panel)
            ViewModels::Listeners::Remove(_panel->onClipMove, ClipHandler());
    }

    void HandleClipMoved(ferrox::Ref<UIPanel>) { Update(); }
    void HandleItemSizeChanged(ferrox::Ref<System::Object>) {
        ferrox::Ref<ImaginaryItemList> keep(this);
        ForceUpdate();
        _onSizeChanged->Invoke(GetTotalSize());
    }
    void HandleCollectionChanged() {
        if (_isInitializing)
            return;
        ferrox::Ref<ImaginaryItemList> keep(this);
        _onSizeChanged->Invoke(GetTotalSize());
        Update();
    }
    ferrox::Ref<System::Object> MakeSized(TViewModel item) {
        ferrox::Ref<System::Object> sized = m_ItemFactory->Invoke(item);
        if (!sized)
            ferrox::RaiseNullReference();
        if (!dynamic_cast<System::IDisposable*>(sized.Get()))
            ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
        Sized(sized.Get()).add_SizeChanged(SizeHandler());
        return sized;
    }
    void DropSized(ferrox::Ref<System::Object> sized, std::int32_t) {
        Sized(sized.Get()).remove_SizeChanged(SizeHandler());
        dynamic_cast<System::IDisposable&>(*sized).Dispose();
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<ImaginaryItemList, TViewModel>(
            kBindingsNamespace, "ImaginaryItemList`1");
    }

private:
    static ISized& Sized(System::Object* object) {
        auto* sized = dynamic_cast<ISized*>(object);
        if (!sized)
            ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
        return *sized;
    }
    ferrox::Ref<UIPanelOnClippingMoved> ClipHandler() {
        return UIPanelOnClippingMoved::Create<&ImaginaryItemList::HandleClipMoved>(
            ferrox::Ref<ImaginaryItemList>(this));
    }
    ferrox::Ref<SizeChangedHandler> SizeHandler() {
        return SizeChangedHandler::Create<&ImaginaryItemList::HandleItemSizeChanged>(
            ferrox::Ref<ImaginaryItemList>(this));
    }
    std::int32_t RowCount() { return _binding ? _binding->get_Views().Count() : 0; }
    std::int32_t SizeOf(std::int32_t row) {
        return Sized(_binding->get_Views()[row].Get()).get_Size();
    }
    // The window's top and bottom as list coordinates.
    void Window(float& start, float& end) {
        const OndraEngine::Vector4 clip = _panel->get_finalClipRegion();
        start = -(clip.y + clip.w / 2.0f);
        end = -(clip.y - clip.w / 2.0f);
    }
    // The first row ending at or below the window's top; -1 when none does.
    std::int32_t GetFirstPotentiallyVisibleItem(float start) {
        std::int32_t position = 0;
        const std::int32_t count = RowCount();
        for (std::int32_t i = 0; i < count; ++i) {
            position += SizeOf(i);
            if (static_cast<float>(position) >= start)
                return i;
        }
        return -1;
    }
    // The row before the first one starting below the window's bottom; the last row when none
    // does.
    std::int32_t GetLastPotentiallyVisibleItem(float end) {
        std::int32_t position = 0;
        const std::int32_t count = RowCount();
        for (std::int32_t i = 0; i < count; ++i) {
            if (static_cast<float>(position) > end)
                return i - 1;
            position += SizeOf(i);
        }
        return count - 1;
    }
    void Update() { Announce(false); }
    void ForceUpdate() { Announce(true); }
    void Announce(bool always) {
        ferrox::Ref<ImaginaryItemList> keep(this);
        float start = 0.0f, end = 0.0f;
        Window(start, end);
        const std::int32_t first = GetFirstPotentiallyVisibleItem(start);
        const std::int32_t last = GetLastPotentiallyVisibleItem(end);
        if (!always && first == _firstVisibleItem && last == _lastVisibleItem)
            return;
        _firstVisibleItem = first;
        _lastVisibleItem = last;
        ViewModels::Listeners::Raise(onVisibleItemsChanged);
    }
};

template <class TViewModel>
void ImaginaryItemList<TViewModel>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    builder.AddInterface(ferrox::ClassOf<IItemVisibilityProvider>());
    using Self = ImaginaryItemList;
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_panel", static_cast<std::uint32_t>(offsetof(Self, _panel)),
                     ferrox::TypeOf<decltype(Self::_panel)>(), ferrox::kFieldPrivate);
    builder.AddField("_binding", static_cast<std::uint32_t>(offsetof(Self, _binding)),
                     ferrox::TypeOf<decltype(Self::_binding)>(), ferrox::kFieldPrivate);
    builder.AddField("_onSizeChanged", static_cast<std::uint32_t>(offsetof(Self, _onSizeChanged)),
                     ferrox::TypeOf<decltype(Self::_onSizeChanged)>(), ferrox::kFieldPrivate);
    builder.AddField("_firstVisibleItem",
                     static_cast<std::uint32_t>(offsetof(Self, _firstVisibleItem)),
                     ferrox::TypeOf<std::int32_t>(), ferrox::kFieldPrivate);
    builder.AddField("_lastVisibleItem",
                     static_cast<std::uint32_t>(offsetof(Self, _lastVisibleItem)),
                     ferrox::TypeOf<std::int32_t>(), ferrox::kFieldPrivate);
    builder.AddField("_isInitializing", static_cast<std::uint32_t>(offsetof(Self, _isInitializing)),
                     ferrox::TypeOf<bool>(), ferrox::kFieldPrivate);
    builder.AddField("onVisibleItemsChanged",
                     static_cast<std::uint32_t>(offsetof(Self, onVisibleItemsChanged)),
                     ferrox::TypeOf<decltype(Self::onVisibleItemsChanged)>(), ferrox::kFieldPublic);
    // The caller's factory, traced but not one of the list's script fields.
    builder.AddField("m_ItemFactory", static_cast<std::uint32_t>(offsetof(Self, m_ItemFactory)),
                     ferrox::TypeOf<decltype(Self::m_ItemFactory)>(),
                     ferrox::kFieldPrivate | ferrox::kFieldNotSerialized);
    _Pragma("GCC diagnostic pop");
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings

FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Common::Views::Bindings::ImaginaryItemList)
