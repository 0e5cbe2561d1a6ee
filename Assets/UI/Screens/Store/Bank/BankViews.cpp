/*
 * Turns the bank's view models into widgets and keeps the two in step through bindings. BankView
 * makes one row per item, from its pool when that has one and from the prefab otherwise, and gives
 * the row its factories before its view model, because wiring the row reads them. A pack with a
 * bundle gets a nested list, an expand button and a changing height; a plain row has a fixed one.
 * Expanding raises onExpanded, which the list answers by scrolling. Layout is repeated after the
 * wiring through DelayCall, and the scroll to a focused row waits for the countdown in Update.
 */
#include "UI/Screens/Store/Bank/BankViews.h"

#include "UI/Framework/ScrollViews/NGUIExtensions.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Store/StoreListRows.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Resources/Resources.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Bank {

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
namespace Bindings = UIIoC::Common::Views::Bindings;
using TextureFactory = Common::Asset::TextureBindingFactory;

void SetText(const ferrox::Ref<VORN_BANK_LABEL>& label, const std::string& text) {
    if (label)
        label->set_nonLocalizedText(ferrox::NewString(text.c_str()));
}

// A null string clears the label, so a reused row does not keep the text of its former pack.
void SetText(const ferrox::Ref<VORN_BANK_LABEL>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text ? text : ferrox::NewString(""));
}

void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

// Culture-free upper case, so an item name reads the same whatever the device's language; null
// gives an empty string.
std::string Upper(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(System::Strings::ToUpperInvariant(text.Get()).Get())
                : std::string();
}

// The number with group separators ("N0"): "1,234,567".
std::string Grouped(std::int32_t value) {
    // Widened to 64 bits before the sign is turned, since the negative of -2147483648 does not fit
    // in 32 bits.
    std::string digits = std::to_string(value < 0 ? -static_cast<std::int64_t>(value)
                                                  : static_cast<std::int64_t>(value));
    // Walks left from the end in steps of three, so commas already put in do not shift the places
    // still to come: 1234567 has 7 digits, gets a comma at 4, then at 1, and stops at -2. With 3
    // digits the start is 0 and nothing is inserted. The index is signed because it runs below
    // zero.
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    // The sign goes on last; counted as a digit it would turn -123 into "-,123".
    return value < 0 ? "-" + digits : digits;
}

template <class V, class T> void Bind(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

template <class V>
void Click(V& view, const ferrox::Ref<::UIButton>& button, ferrox::Ref<System::Action<>> action) {
    if (button)
        view.AddBinding(Bindings::UIButtonBinding::Create(button, std::move(action)));
}

template <class V>
void BindTexture(V& view, const ObjectRef& factory, const ObjectRef& value,
                 const ferrox::Ref<::UITexture>& texture, const char* prefix) {
    if (auto* textures = dynamic_cast<TextureFactory*>(factory.Get()); textures && texture)
        if (ObjectRef binding = textures->Invoke(value, texture, ferrox::NewString(prefix)))
            view.AddBinding(std::move(binding));
}

// Pads to two digits, "02" before "10", so sorting by name gives the index order up to 99. A view
// that is not a component keeps its name.
void NameByIndex(const ObjectRef& view, const char* prefix, std::int32_t index) {
    auto* component = dynamic_cast<OndraEngine::Component*>(view.Get());
    if (!component)
        return;
    char name[24];
    std::snprintf(name, sizeof name, "%s%02d", prefix, static_cast<int>(index));
    component->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

void DestroyView(const ObjectRef& view) {
    auto* component = dynamic_cast<OndraEngine::Component*>(view.Get());
    // The ref can outlive the engine object, for instance when the whole screen went first; then
    // there is nothing left to remove.
    if (!component || !OndraEngine::IsAlive(ferrox::Ref<OndraEngine::Component>(component)))
        return;
    ferrox::Ref<OndraEngine::GameObject> go = component->get_gameObject();
    // Hidden and unparented before it is destroyed, so a Reposition that follows at once does not
    // count it among the table's children.
    go->SetActive(false);
    component->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

} // namespace

// --- a bundle entry

FERROX_DESCRIBE(BankIAPBundleItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_BANKIAPBUNDLEITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

VORN_DESCRIBE_SHELL_DELEGATE(BankIAPBundleItemViewFactory)

void BankIAPBundleItemView::Wire() {
    using V = BankIAPBundleItemView;
    const ferrox::Ref<IBankIAPBundleItemViewModel> vm = get_viewModel();
    // One binding over two values: a change of either rewrites the whole label, so name and
    // quantity cannot get out of step.
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef, std::int32_t>::New(
        System::Action<ferrox::StringRef, std::int32_t>::Bind(
            ferrox::Ref<V>(this),
            +[](V* v, ferrox::StringRef name, std::int32_t quantity) {
                SetText(v->ItemLabel, Upper(name) + " x " + std::to_string(quantity));
            }),
        vm->name(), vm->quantity()));
    // No prefix, because the view model's texture name already carries its folder.
    BindTexture(*this, _textureBindingFactory, vm->iconTexture().Object(), Icon, "");
}

// --- a pack's row

FERROX_DESCRIBE(IBankItemView) {}

FERROX_DESCRIBE(BankIAPItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<IBankItemView>());
    VORN_BANKIAPITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleIsExpanded);
    FERROX_METHOD(builder, CreateBundleItem);
    FERROX_METHOD(builder, PlaceBundleItem);
    FERROX_METHOD(builder, RemoveBundleItem);
    FERROX_METHOD(builder, BundleChanged);
    FERROX_METHOD(builder, RepositionBundle);
    FERROX_METHOD(builder, UpdateBundleItemsText);
}

BankIAPItemView::BankIAPItemView() {
    // Raising it never fails.
    onExpanded = RowExpanded::Static([](ObjectRef, std::int32_t) {});
}

// To be called before the view model is set: Wire hands the texture factory to its binding, and
// CreateBundleItem raises a null reference without the item factory.
void BankIAPItemView::Setup(ferrox::Ref<BankIAPBundleItemViewFactory> bundleItemFactory,
                            ObjectRef textureBindingFactory) {
    _bundleItemFactory = std::move(bundleItemFactory);
    _textureBindingFactory = std::move(textureBindingFactory);
}

void BankIAPItemView::add_onExpanded(ferrox::Ref<RowExpanded> handler) {
    onExpanded = ferrox::corlib::Combine(onExpanded, std::move(handler));
}

// The empty handler from the constructor is not handed out, so it stays in the list and onExpanded
// does not turn null.
void BankIAPItemView::remove_onExpanded(ferrox::Ref<RowExpanded> handler) {
    onExpanded = ferrox::corlib::Remove(onExpanded, handler);
}

std::int32_t BankIAPItemView::Height() {
    ferrox::Ref<::UIWidget> widget = get_gameObject()->GetComponent<::UIWidget>();
    return widget ? widget->get_height() : 0;
}

namespace {

void SetHeight(BankIAPItemView& row, std::int32_t height) {
    if (ferrox::Ref<::UIWidget> widget = row.get_gameObject()->GetComponent<::UIWidget>())
        widget->set_height(height);
}

} // namespace

void BankIAPItemView::Wire() {
    using V = BankIAPItemView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IBankIAPItemViewModel> vm = get_viewModel();
    Bind<V, std::int32_t>(
        *this, vm->goldAmount(), +[](V* v, std::int32_t n) {
            SetText(v->GoldAmount, Grouped(n));
            SetText(v->SaleGoldAmount, Grouped(n));
        });
    Bind<V, std::int32_t>(
        *this, vm->oldGoldAmount(),
        +[](V* v, std::int32_t n) { SetText(v->SaleOldGoldAmount, Grouped(n)); });
    Bind<V, std::int32_t>(
        *this, vm->percentFree(), +[](V* v, std::int32_t n) {
            SetText(v->PercentFree, "+" + std::to_string(n) + "%");
            SetActive(v->MoreFreeGroup, n > 0);
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->priceString(), +[](V* v, ferrox::StringRef s) { SetText(v->Price, s); });
    Bind<V, bool>(
        *this, vm->isOnSale(), +[](V* v, bool sale) {
            SetActive(v->NormalPriceGroup, !sale);
            SetActive(v->SalePriceGroup, sale);
        });
    Bind<V, bool>(
        *this, vm->hasUpperBadge(), +[](V* v, bool on) { SetActive(v->upperBadgeGroup, on); });
    Bind<V, bool>(
        *this, vm->hasLowerBadge(), +[](V* v, bool on) { SetActive(v->lowerBadgeGroup, on); });
    Bind<V, ferrox::StringRef>(
        *this, vm->upperBadgeText(),
        +[](V* v, ferrox::StringRef s) { SetText(v->upperBadgeLabel, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->lowerBadgeText(),
        +[](V* v, ferrox::StringRef s) { SetText(v->lowerBadgeLabel, s); });
    Bind<V, bool>(
        *this, vm->upperBadgeIsSale(), +[](V* v, bool sale) {
            SetActive(v->upperBadgeRed, sale);
            SetActive(v->upperBadgePurple, !sale);
        });
    Bind<V, bool>(
        *this, vm->lowerBadgeIsSale(), +[](V* v, bool sale) {
            SetActive(v->lowerBadgeRed, sale);
            SetActive(v->lowerBadgePurple, !sale);
        });
    Bind<V, bool>(
        *this, vm->isValidated(), +[](V* v, bool validated) {
            SetActive(v->LoadingGroup, !validated);
            SetActive(v->ContentGroup, validated);
            SetActive(v->ButtonGroup, validated);
        });
    Click(*this, BuyButton, System::Action<>::Create<&IBankIAPItemViewModel::ClickPurchase>(vm));
    // Read once, not bound: a row turns from plain to bundle, or back, just by being wired again.
    if (ferrox::Ref<IBankIAPBundleViewModel> bundle = vm->bundle()) {
        // Hides the label itself. The percentFree binding changes its text and the group around
        // it, not the label's own state, so a later value does not bring it back.
        if (PercentFree)
            PercentFree->get_gameObject()->SetActive(false);
        SetActive(BundlePart, true);
        Click(*this, ToggleExpandButton,
              System::Action<>::Create<&IBankIAPItemViewModel::ToggleExpand>(vm));
        // Also sets the height of a bundle row, which is why this branch has no SetHeight of its
        // own.
        Bind<V, bool>(
            *this, vm->isExpanded(), +[](V* v, bool expanded) { v->HandleIsExpanded(expanded); });
        using Binding = Bindings::ObservableCollectionBinding<BundleItemViewModelRef, ObjectRef>;
        AddBinding(Binding::Create(bundle->bundleItems(),
                                   Binding::Factory::Create<&V::CreateBundleItem>(self),
                                   Binding::Placer::Static(&V::PlaceBundleItem),
                                   Binding::Remover::Static(&V::RemoveBundleItem),
                                   System::Action<>::Create<&V::BundleChanged>(self)));
        // The entries are laid out again after a delay, and Restart comes after Add so that the
        // new call is part of the run. HandleIsExpanded restarts the same DelayCall, which repeats
        // the layout after a toggle.
        if (DelayCall) {
            DelayCall->Add(1, System::Action<>::Create<&V::RepositionBundle>(self));
            DelayCall->Restart();
        }
        if (PositionCurve)
            PositionCurve->CollectElements();
    } else {
        // Set outright and not left to the prefab, since a pooled row arrives in the state its
        // last use left.
        SetActive(BundlePart, false);
        SetHeight(*this, kPlainRowHeight);
    }
    if (PositionCurve)
        PositionCurve->CollectElements();
    BindTexture(*this, _textureBindingFactory, vm->barsTextureName().Object(), barsTexture,
                "Store/");
}

void BankIAPItemView::HandleIsExpanded(bool expanded) {
    if (CollapsedBundleTextLabel)
        CollapsedBundleTextLabel->get_gameObject()->SetActive(!expanded);
    SetActive(ExpandedPart, expanded);
    std::int32_t entries = 0;
    if (ferrox::Ref<IBankIAPItemViewModel> vm = get_viewModel())
        if (ferrox::Ref<IBankIAPBundleViewModel> bundle = vm->bundle())
            entries = bundle->bundleItems()->get_Count();
    // Grows by one kExpandedEntryHeight per entry: three entries give kExpandedRowHeight plus
    // three times that step. Collapsed, the count does not matter, as the summary is cut after
    // two.
    const std::int32_t height =
        expanded ? kExpandedRowHeight + kExpandedEntryHeight * entries : kCollapsedRowHeight;
    SetHeight(*this, height);
    SetText(ToggleExpandLabel, std::string(expanded ? "COLLAPSE" : "SEE ALL"));
    // Raised on collapse too, with the collapsed height, so the list scrolls in both cases. No
    // null check is needed thanks to the constructor's empty handler.
    onExpanded->Invoke(ObjectRef(this), height);
    if (DelayCall)
        DelayCall->Restart();
}

ObjectRef BankIAPItemView::CreateBundleItem(BundleItemViewModelRef item) {
    if (!_bundleItemFactory || !BundleItems)
        ferrox::RaiseNullReference();
    ferrox::Ref<BankIAPBundleItemView> view = _bundleItemFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    go->get_transform()->SetParent(BundleItems->get_transform().Get(), false);
    ::NGUITools::SetLayer(go.Get(), BundleItems->get_gameObject()->get_layer());
    view->set_viewModel(std::move(item));
    return view;
}

void BankIAPItemView::PlaceBundleItem(ObjectRef view, std::int32_t index) {
    NameByIndex(view, "i", index);
}

void BankIAPItemView::RemoveBundleItem(ObjectRef view, std::int32_t) {
    DestroyView(view);
}

void BankIAPItemView::RepositionBundle() {
    if (BundleItems)
        BundleItems->Reposition();
}

// The collapsed summary is built from the list, not bound to it, so it has to be rewritten here
// along with the layout.
void BankIAPItemView::BundleChanged() {
    RepositionBundle();
    UpdateBundleItemsText();
}

void BankIAPItemView::UpdateBundleItemsText() {
    ferrox::Ref<IBankIAPItemViewModel> vm = get_viewModel();
    ferrox::Ref<IBankIAPBundleViewModel> bundle = vm ? vm->bundle() : nullptr;
    std::string text;
    if (bundle) {
        ferrox::Ref<BundleItemCollection> entries = bundle->bundleItems();
        for (std::int32_t i = 0; i < entries->get_Count(); ++i) {
            // Reached just with a third entry: two entries give two lines, five give "SWORD x 1",
            // "POTION x 2" and "...".
            if (i == 2) {
                text += "\n...";
                break;
            }
            BundleItemViewModelRef entry = entries->get_Item(i);
            if (i > 0)
                text += "\n";
            text += Upper(entry->name()->get_value()) + " x " +
                    std::to_string(entry->quantity()->get_value());
        }
    }
    SetText(CollapsedBundleTextLabel, text);
}

// --- the list

FERROX_DESCRIBE(BankView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_BANKVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CreateItemView);
    FERROX_METHOD(builder, PlaceItemView);
    FERROX_METHOD(builder, RemoveItemView);
    FERROX_METHOD(builder, ListChanged);
    FERROX_METHOD(builder, ResetScroll);
    FERROX_METHOD(builder, HandleOnExpanded);
    FERROX_METHOD(builder, Update);
}

void BankView::Setup(ferrox::Ref<BankIAPBundleItemViewFactory> bundleItemFactory,
                     ObjectRef textureBindingFactory) {
    _bundleItemFactory = std::move(bundleItemFactory);
    _textureBindingFactory = std::move(textureBindingFactory);
}

namespace {

// A copy of the resource prefab named as the row class, under the list.
ferrox::Ref<BankIAPItemView> SpawnRow(::UIWidgetTable& items) {
    // The prefab is found by the class's own name, so renaming the class means renaming the prefab
    // too.
    const std::string name = ferrox::ClassOf<BankIAPItemView>()->name;
    ferrox::Ref<OndraEngine::GameObject> prefab =
        OndraEngine::Resources::Load<OndraEngine::GameObject>(
            ferrox::NewString(name.c_str()).Get());
    if (!prefab)
        ferrox::Throw<System::InvalidOperationException>(std::string("No resource prefab '") +
                                                         name + "'");
    ferrox::Ref<OndraEngine::GameObject> go =
        ::NGUITools::AddChild(items.get_gameObject().Get(), prefab.Get());
    ferrox::Ref<BankIAPItemView> view = go->GetComponent<BankIAPItemView>();
    if (!view)
        Common::RegistrationDetail::RaiseMissingComponent(ferrox::NewString(name.c_str()).Get(),
                                                          ferrox::ClassOf<BankIAPItemView>());
    return view;
}

} // namespace

ObjectRef BankView::CreateItemView(BankItemViewModelRef item) {
    auto* row = dynamic_cast<IBankIAPItemViewModel*>(item.Get());
    if (!row || !ItemsRoot)
        ferrox::RaiseNullReference();
    ferrox::Ref<BankIAPItemView> view =
        Store::ReuseStoreRowFor<BankIAPItemView>(_rowPool.Get(), ItemsRoot.Get(), row);
    if (!view)
        view = SpawnRow(*ItemsRoot);
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    // Both this and the handler come before set_viewModel: wiring needs the factories, and an
    // expansion raised while the row wires itself already reaches the list.
    view->Setup(_bundleItemFactory, _textureBindingFactory);
    view->add_onExpanded(
        RowExpanded::Create<&BankView::HandleOnExpanded>(ferrox::Ref<BankView>(this)));
    view->set_viewModel(ferrox::Ref<IBankIAPItemViewModel>(row));
    // Rows past the animated ones are not searched for a curve (the search walks the row).
    Store::SlideStoreRowIn(*view, ItemAnimationDelay, _index);
    // Just the transform is remembered, because the row has no final place yet; Update reads its
    // position later. With several focused items the last one made wins.
    if (item->isFocused()->get_value())
        _focusTransform = view->get_transform();
    return view;
}

void BankView::PlaceItemView(ObjectRef view, std::int32_t index) {
    NameByIndex(view, "", index);
}

// Either destroys the row or returns it to the pool. Without a pool, for another kind of view or
// for a row whose engine object is gone, it is left to DestroyView, which copes with a dead
// object.
void BankView::RemoveItemView(ObjectRef view, std::int32_t) {
    auto* row = dynamic_cast<BankIAPItemView*>(view.Get());
    if (!_rowPool || !row || !OndraEngine::IsAlive(ferrox::Ref<BankIAPItemView>(row))) {
        DestroyView(view);
        return;
    }
    // A bundle's row keeps its entries' table and expansion; only plain rows are kept.
    const ferrox::Ref<IBankIAPItemViewModel> vm = row->get_viewModel();
    if (vm && vm->bundle()) {
        DestroyView(view);
        return;
    }
    // CreateItemView adds this handler at each use, so a row kept with it would scroll the list
    // twice per expansion after its next use. The delegate is made anew here; the removal works
    // because delegates match by target and method.
    row->remove_onExpanded(
        RowExpanded::Create<&BankView::HandleOnExpanded>(ferrox::Ref<BankView>(this)));
    Store::ReleaseStoreRow<BankIAPItemView>(_rowPool.Get(), view);
}

void BankView::ListChanged() {
    if (ItemsRoot)
        ItemsRoot->Reposition();
}

void BankView::ResetScroll() {
    if (ItemsScroll)
        ItemsScroll->ResetPosition();
}

// The target is the row's y plus the clip height less the row's new height: y -600, clip 500 and
// height 300 give -400. A row taller than the clip gets a target below its own y.
void BankView::HandleOnExpanded(ObjectRef row, std::int32_t height) {
    auto* view = dynamic_cast<OndraEngine::Component*>(row.Get());
    if (!view || !ItemsScroll)
        return;
    ferrox::Ref<::UIPanel> panel = ItemsScroll->get_panel();
    if (!panel)
        return;
    const float y = view->get_transform()->get_localPosition().y + panel->get_baseClipRegion().w -
                    static_cast<float>(height);
    NGUIExtensions::ScrollToY(ItemsScroll, y, 10.0f);
}

// Counts down one step per call and acts a single time: from 2, the first call stops at 1, the
// second reaches 0 and scrolls, and later calls leave at the first test.
void BankView::Update() {
    if (_frameCount <= 0)
        return;
    if (--_frameCount > 0)
        return;
    // Aims 35 units above the row's y, so a row at -400 gives -365.
    if (_focusTransform && ItemsScroll)
        NGUIExtensions::ScrollToY(ItemsScroll, _focusTransform->get_localPosition().y + 35.0f,
                                  5.0f);
    // Dropped after use, so the view does not hold on to a row that may be removed.
    _focusTransform = nullptr;
}

void BankView::Wire() {
    using V = BankView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IBankViewModel> vm = get_viewModel();
    Bind<V, std::int32_t>(
        *this, vm->goldAmount(), +[](V* v, std::int32_t n) { SetText(v->GoldAmount, Grouped(n)); });
    using Binding = Bindings::ObservableCollectionBinding<BankItemViewModelRef, ObjectRef>;
    AddBinding(Binding::Create(vm->items(), Binding::Factory::Create<&V::CreateItemView>(self),
                               Binding::Placer::Static(&V::PlaceItemView),
                               Binding::Remover::Create<&V::RemoveItemView>(self),
                               System::Action<>::Create<&V::ListChanged>(self)));
    if (DelayCall) {
        // The table is laid out first and the scroll reset second, since the reset depends on
        // where the rows ended up.
        DelayCall->Add(1, System::Action<>::Create<&V::ListChanged>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        DelayCall->Restart();
    }
}

void RegisterBankViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BankIAPBundleItemView>(image, kBankNamespace);
    ferrox::RegisterClass<BankIAPBundleItemViewFactory>(image, kBankNamespace);
    // Registered ahead of BankIAPItemView, whose description names it as an interface.
    ferrox::RegisterInterface<IBankItemView>(image, kBankNamespace);
    ferrox::RegisterClass<BankIAPItemView>(image, kBankNamespace);
    ferrox::RegisterClass<BankView>(image, kBankNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Bank
