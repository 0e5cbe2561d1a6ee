/*
 * Draws the gear shop on three levels, screen, category and item, where each view's Wire binds its
 * widgets to the readables of its view model. The screen's Setup builds one pool of item views and
 * every category view is created with it, so Setup has to run before the first row is made. For
 * rows without a real view, an imaginary view reports the height, using the same calculation as
 * the real one. Scrolling is asked for by row index and carried out by Update a few frames later,
 * when ScrollListToY turns the row's position into a panel position.
 */
#include "UI/Screens/Gear/GearShopViews.h"

#include "Localization/Strings.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/VirtualCollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Gear/Details/GearDetailsView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Gear {

namespace Bindings = UIIoC::Common::Views::Bindings;
using Localization::Strings;
using Mappers = UIIoC::Game::Common::Mappers::RarityToColor;
using TextureFactory = UIIoC::Game::Common::Asset::TextureBindingFactory;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

// The widget fields are treated as optional throughout: a label that is not set is skipped. The
// text goes in as it is, since callers pass translated strings or numbers and not keys.
void SetText(const ferrox::Ref<VORN_GS_LABEL>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text);
}

void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

// Uses the invariant rules so that the result does not depend on the device language; under
// Turkish rules an i would become a dotted capital. A null text gives an empty string, which
// clears the label.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

ferrox::StringRef Decimal(std::int64_t value) {
    return ferrox::NewString(std::to_string(value).c_str());
}

// "[00f990]{key's text}[-] {value}".
ferrox::StringRef Stat(const char* key, std::int32_t value) {
    // A null text for the key leaves the coloured part empty, and the number is still shown.
    const ferrox::StringRef name = Strings::GetString(key);
    return ferrox::NewString(
        ("[00f990]" + (name ? name->ToUtf8() : std::string()) + "[-] " + std::to_string(value))
            .c_str());
}

// Turns channels from 0 to 255 into the engine's 0 to 1, so an alpha of 51 becomes 0.2. Values
// outside that range are not clamped.
OndraEngine::Color Bytes(int r, int g, int b, int a) {
    return OndraEngine::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                              static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f);
}

// Joins a static-style handler to a view: the view becomes the first argument and the value the
// second. Callers name both template arguments, which lets a ValueHolder such as currentClass
// convert to Readable; with deduction that call would not compile. The binding is handed to the
// view through AddBinding.
template <class V, class T> void Bind(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// The widget kit's put-under: parented in place, in the parent's layer.
void PutUnder(OndraEngine::GameObject* child, OndraEngine::GameObject* parent) {
    // The false keeps the child's local position, rotation and scale, so it lands where its own
    // layout says relative to the new parent. Both objects must be non-null.
    child->get_transform()->SetParent(parent->get_transform().Get(), false);
    NGUITools::SetLayer(child, parent->get_layer());
}

// Springs the list's panel so that list y lies at the window's top, kept within the content
// (the framework's scroll-to-y, over the custom scroll view's content box).
void ScrollListToY(UICustomScrollView& scrollView, float y, float strength) {
    ferrox::Ref<UIPanel> panel = scrollView.get_panel();
    // Tests for a live engine object and not just a non-null reference, as a destroyed one can
    // still be referenced.
    if (!OndraEngine::IsAlive(panel))
        return;
    // The w of the clip region is the height of the visible window.
    const float h = panel->get_finalClipRegion().w;
    // Moving the panel up brings lower content into view, hence the minus. With a window 400 high
    // and y at -300 the panel goes to 200 + 300 = 500.
    OndraEngine::Vector3 target{0.0f, h / 2.0f - y, 0.0f};
    scrollView.UpdateScrollbars();
    const OndraEngine::Bounds bounds = scrollView.get_bounds();
    const float by = bounds.min().y, bw = bounds.max().y;
    const float sizeY = bw - by;
    const float c = panel->get_baseClipRegion().y;
    // The soft edge takes up room only with soft clipping; with other modes it must not widen the
    // limits.
    const float s =
        panel->get_clipping() == UIDrawCallClipping::SoftClip ? panel->get_clipSoftness().y : 0.0f;
    // The limits at which the content's bottom or top edge meets the window's edge. With content
    // from -1000 to 0, a window 400 high, and centre and softness 0, highest is 1000 - 200 - 0 =
    // 800 and lowest is 1000 + 200 - 1000 - 0 = 200.
    const float highest = sizeY - h / 2.0f - bw + c + s;
    const float lowest = sizeY + h / 2.0f + by - 2.0f * bw + c - s;
    if (target.y > highest)
        target.y = highest;
    // Applied second on purpose, because content shorter than the window makes lowest exceed
    // highest. Content from -100 to 0 in a window of 400 gives -100 and 200, and the last test
    // picks 200, which keeps the content at the top.
    if (target.y < lowest)
        target.y = lowest;
    // Starts a spring towards the target; the panel is not there yet when this returns.
    SpringPanel::Begin(panel->get_gameObject().Get(), target, strength);
}

// The badge: the count as plain text, shown while above 0.
void ShowBadge(const ferrox::Ref<VORN_GS_LABEL>& label, std::int32_t count) {
    if (!label)
        return;
    // The text is set even for 0, so a hidden badge holds no old number when it is shown again.
    label->set_nonLocalizedText(Decimal(count));
    label->get_gameObject()->SetActive(count > 0);
}

} // namespace

// ---- item

FERROX_DESCRIBE(GearShopItemView) {
    VORN_GEARSHOPITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Has to run before Wire: without the texture factory no icon binding is made, and without the
// mapper the rarity frame keeps its colour.
void GearShopItemView::Setup(ObjectRef textureBindingFactory, ObjectRef rarityToColor) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

void GearShopItemView::ShowRarity(Rarity rarity) {
    if (auto* mapper = dynamic_cast<Mappers*>(_rarityToColor.Get()); mapper && rarityFrame)
        rarityFrame->set_color(mapper->Invoke(rarity));
}

// Takes the three values together because the text mixes them. Owning 2 with 5 after delivery
// gives 2[fcc800]>[-]5 while delivering and plain 2 otherwise.
void GearShopItemView::ShowOwned(std::int32_t owned, std::int32_t afterDelivery, bool delivering) {
    if (ownedValueLabel) {
        // A delivery shows the number even with nothing owned, as in 0>3; without one, 0 is
        // hidden.
        ownedValueLabel->get_gameObject()->SetActive(delivering || owned > 0);
        ownedValueLabel->set_nonLocalizedText(
            delivering ? ferrox::NewString((std::to_string(owned) + "[fcc800]>[-]" +
                                            std::to_string(afterDelivery))
                                               .c_str())
                       : Decimal(owned));
    }
    // The caption and the background follow what is owned now, not the delivery, so a first
    // delivery still reads as not owned until it arrives.
    SetText(ownedLabel, Strings::GetString(owned != 0 ? "IDS_OWNED" : "IDS_NOT_OWNED"));
    if (ownedValueLabelBG)
        ownedValueLabelBG->set_color(owned != 0 ? Bytes(0, 178, 110, 255)
                                                : Bytes(255, 66, 60, 255));
}

// Chooses the group of widgets from both flags. With neither set, the normal and unlocked groups
// show; with only delivering set, the timer and unlocked groups; with only locked set, the lock
// group alone.
void GearShopItemView::ShowLook(bool locked, bool delivering) {
    SetActive(normalGroup, !locked && !delivering);
    SetActive(timerGroup, delivering && !locked);
    SetActive(lockGroup, locked && !delivering);
    SetActive(unlockedGroup, !locked);
    // Both colours are partly transparent: black at 82/255, about 0.32, for locked gear and white
    // at 0.2 for the rest.
    const OndraEngine::Color stats = locked ? Bytes(0, 0, 0, 82) : Bytes(255, 255, 255, 51);
    if (attackBG)
        attackBG->set_color(stats);
    if (defenceBG)
        defenceBG->set_color(stats);
    if (gearName)
        if (ferrox::Ref<UIWidget> widget = gearName->get_gameObject()->GetComponent<UILabel>())
            widget->set_color(locked ? LockedNameColor : NormalNameColor);
}

// Needs a view model, as its readables are used without a null test. The bindings and the button
// keep to the view model read here, so another one needs a new Wire.
void GearShopItemView::Wire() {
    const ferrox::Ref<GearShopItemView> self(this);
    const ferrox::Ref<IGearShopItemViewModel> vm = get_viewModel();
    if (openButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            openButton, System::Action<>::Create<&IGearShopItemViewModel::Click>(vm)));
    Bind<GearShopItemView, Rarity>(
        *this, vm->rarity(), +[](GearShopItemView* v, Rarity r) { v->ShowRarity(r); });
    Bind<GearShopItemView, ferrox::StringRef>(
        *this, vm->name(),
        +[](GearShopItemView* v, ferrox::StringRef s) { SetText(v->gearName, Upper(s)); });
    // The picture is loaded through the factory with the Gear/ prefix instead of a plain handler.
    // The factory may return null, and then there is no binding to add.
    if (auto* textures = dynamic_cast<TextureFactory*>(_textureBindingFactory.Get()))
        if (ObjectRef picture =
                textures->Invoke(vm->icon().Object(), icon, ferrox::NewString("Gear/")))
            AddBinding(std::move(picture));
    Bind<GearShopItemView, std::int32_t>(
        *this, vm->attackStat(),
        +[](GearShopItemView* v, std::int32_t n) { SetText(v->attack, Stat("IDS_SPEED", n)); });
    Bind<GearShopItemView, std::int32_t>(
        *this, vm->defenceStat(),
        +[](GearShopItemView* v, std::int32_t n) { SetText(v->defence, Stat("IDS_STEALTH", n)); });
    Bind<GearShopItemView, std::int32_t>(
        *this, vm->price(),
        +[](GearShopItemView* v, std::int32_t n) { SetText(v->price, Details::Grouped(n)); });
    // One binding over three readables, so ShowOwned gets the current trio whichever of them
    // changes. Three separate bindings would each know only their own value.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t, bool>::New(
        System::Action<std::int32_t, std::int32_t, bool>::Create<&GearShopItemView::ShowOwned>(
            self),
        vm->ownedCount(), vm->afterDeliveryAmount(), vm->isDelivering()));
    Bind<GearShopItemView, ferrox::StringRef>(
        *this, vm->lockReasonString(),
        +[](GearShopItemView* v, ferrox::StringRef s) { SetText(v->mainLockReason, s); });
    Bind<GearShopItemView, bool>(
        *this, vm->isPriceVisible(), +[](GearShopItemView* v, bool on) {
            if (v->priceGroup)
                for (std::int32_t i = 0; i < v->priceGroup.Length(); ++i)
                    SetActive(v->priceGroup[i], on);
        });
    // Paired for the same reason: no group's visibility can be decided from one flag alone.
    AddBinding(Bindings::ReadableBinding<bool, bool>::New(
        System::Action<bool, bool>::Create<&GearShopItemView::ShowLook>(self), vm->isLocked(),
        vm->isDelivering()));
    // Depends on the lock only, so the details can still be opened during a delivery.
    Bind<GearShopItemView, bool>(
        *this, vm->isLocked(), +[](GearShopItemView* v, bool locked) {
            if (v->openButton)
                v->openButton->set_isEnabled(!locked);
        });
    Bind<GearShopItemView, System::TimeSpan>(
        *this, vm->remainingTime(), +[](GearShopItemView* v, System::TimeSpan left) {
            // Integer division cuts off the fraction: 2.9 seconds are 29,000,000 ticks and give 2.
            const std::int64_t s = left.Ticks() / System::TimeSpan::TicksPerSecond;
            SetText(v->remainingTime, Strings::GetStringFormat(
                                          "IDS_BUILDING", {Details::DeliveryClock(s)->ToUtf8()}));
        });
    Bind<GearShopItemView, float>(
        *this, vm->deliveryProgress(), +[](GearShopItemView* v, float p) {
            if (v->timerSlider)
                v->timerSlider->set_value(p);
        });
}

// ---- category

FERROX_DESCRIBE(GearShopCategoryView){VORN_GEARSHOPCATEGORYVIEW_FIELDS(FERROX_RECORD_FIELD)}

// Height of a category from its view model alone, without any view, so the imaginary and the real
// view agree. With a header of 60, a footer of 20 and items of 100, three items give 80 + 300 =
// 380 and a collapsed category gives 80. A null view model counts as collapsed.
std::int32_t GearShopCategoryView::CalculateBounds(IGearShopCategoryViewModel* vm) {
    const std::int32_t frame = HeaderHeight + FooterHeight;
    if (!vm || vm->isCollapsed()->get_value())
        return frame;
    return frame + ItemHeight * vm->items()->get_Count();
}

void GearShopCategoryView::UpdateBounds() {
    if (boundWidget)
        boundWidget->set_height(CalculateBounds(get_viewModel().Get()));
}

void GearShopCategoryView::Reposition() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

// Puts height, arrow and item root into the state of the flag. The items are laid out last, after
// their root has been switched on or off.
void GearShopCategoryView::ShowCollapsed(bool collapsed) {
    UpdateBounds();
    if (arrowSprite)
        arrowSprite->get_transform()->set_localEulerAngles(
            OndraEngine::Vector3{0.0f, 0.0f, collapsed ? 180.0f : 0.0f});
    if (itemsRoot)
        itemsRoot->get_gameObject()->SetActive(!collapsed);
    Reposition();
}

// Puts a view in its place in the item root, keeping its local transform.
void GearShopCategoryView::PlaceItem(ferrox::Ref<GearShopItemView> view, std::int32_t index) {
    if (!view || !itemsRoot)
        return;
    view->get_transform()->SetParent(itemsRoot->get_transform().Get(), false);
    char name[16];
    // Zero padding makes the names sort as text in index order: 002 comes before 010, which would
    // not hold for 2 and 10. This works up to 999. The buffer of 16 is enough for any 32-bit
    // number with its sign and terminator.
    std::snprintf(name, sizeof name, "%03d", index);
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

// Pooled views wait under another parent, so the view is moved under this category and given its
// layer before its new view model arrives.
void GearShopCategoryView::BindItem(ferrox::Ref<GearShopItemView> view,
                                    ferrox::Ref<IGearShopItemViewModel> vm) {
    if (itemsRoot)
        PutUnder(view->get_gameObject().Get(), itemsRoot->get_gameObject().Get());
    view->set_viewModel(std::move(vm));
}

void GearShopCategoryView::Wire() {
    const ferrox::Ref<GearShopCategoryView> self(this);
    const ferrox::Ref<IGearShopCategoryViewModel> vm = get_viewModel();
    Bind<GearShopCategoryView, ferrox::StringRef>(
        *this, vm->name(),
        +[](GearShopCategoryView* v, ferrox::StringRef s) { SetText(v->label, Upper(s)); });
    // Without both a visibility provider and a pool the category shows its header but binds no
    // items.
    if (visibilityProvider && _itemsPool)
        AddBinding(
            Bindings::VirtualCollectionBinding<ferrox::Ref<IGearShopItemViewModel>,
                                               ferrox::Ref<GearShopItemView>>::
                New(vm->items(), visibilityProvider,
                    Bindings::LimitsSetterDelegate::Create<&GearShopCategoryView::SetItemsLimits>(
                        self),
                    _itemsPool,
                    Bindings::ItemPlacementDelegate<ferrox::Ref<GearShopItemView>>::Create<
                        &GearShopCategoryView::PlaceItem>(self),
                    Bindings::ItemBinderDelegate<ferrox::Ref<IGearShopItemViewModel>,
                                                 ferrox::Ref<GearShopItemView>>::
                        Create<&GearShopCategoryView::BindItem>(self),
                    Bindings::ItemUnbinderDelegate<ferrox::Ref<GearShopItemView>>::Static(
                        [](ferrox::Ref<GearShopItemView> view) { view->set_viewModel(nullptr); }),
                    System::Action<>::Create<&GearShopCategoryView::Reposition>(self)));
    // Comes after the list binding; ShowCollapsed sets the height from the item count and lays the
    // items out.
    Bind<GearShopCategoryView, bool>(
        *this, vm->isCollapsed(), +[](GearShopCategoryView* v, bool c) { v->ShowCollapsed(c); });
    if (button)
        AddBinding(Bindings::UIButtonBinding::Create(
            button, System::Action<>::Create<&IGearShopCategoryViewModel::ToggleCollapse>(vm)));
}

// ---- imaginary category

FERROX_DESCRIBE(GearShopCategoryImaginaryView) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::Bindings::ISized>());
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    VORN_GEARSHOPCATEGORYIMAGINARYVIEW_FIELDS(FERROX_RECORD_FIELD)
}

using ImaginaryRef = ferrox::Ref<GearShopCategoryImaginaryView>;

// Makes an object that knows a category's height before any real view exists for it. It listens to
// the collapsed flag and to the items, the two inputs of CalculateBounds, and must be released
// with Dispose to stop listening. A null view model throws.
ImaginaryRef GearShopCategoryImaginaryView::New(ferrox::Ref<IGearShopCategoryViewModel> vm) {
    if (!vm)
        ferrox::corlib::ThrowArgumentNull("viewModel");
    ImaginaryRef view = ferrox::New<GearShopCategoryImaginaryView>();
    view->_viewModel = vm;
    // One handler serves both events, since either one means the same: the size may be different
    // now.
    auto changed = System::Action<>::Create<&GearShopCategoryImaginaryView::HandleChanged>(view);
    vm->isCollapsed()->add_onValueChanged(changed);
    vm->items()->add_Changed(changed);
    return view;
}

void GearShopCategoryImaginaryView::add_SizeChanged(
    ferrox::Ref<UIIoC::Common::Views::Bindings::SizeChangedHandler> l) {
    SizeChanged = ferrox::corlib::Combine(SizeChanged, l);
}
void GearShopCategoryImaginaryView::remove_SizeChanged(
    ferrox::Ref<UIIoC::Common::Views::Bindings::SizeChangedHandler> l) {
    SizeChanged = ferrox::corlib::Remove(SizeChanged, l);
}
// Computed on each call and never stored, so it cannot fall behind the view model. After Dispose
// the view model is null and this gives only the header and footer.
std::int32_t GearShopCategoryImaginaryView::get_Size() {
    return GearShopCategoryView::CalculateBounds(_viewModel.Get());
}
// Passes itself as the sender, and no size; a listener asks get_Size for the new value.
void GearShopCategoryImaginaryView::HandleChanged() {
    if (SizeChanged)
        SizeChanged->Invoke(ObjectRef(this));
}
// Takes back both subscriptions made in New. A second call finds no view model and does nothing.
void GearShopCategoryImaginaryView::Dispose() {
    if (!_viewModel)
        return;
    const ImaginaryRef self(this);
    // A new delegate object, not the one made in New. Removal relies on delegates being equal when
    // target and method are the same, so both must match New exactly.
    auto changed = System::Action<>::Create<&GearShopCategoryImaginaryView::HandleChanged>(self);
    _viewModel->isCollapsed()->remove_onValueChanged(changed);
    _viewModel->items()->remove_Changed(changed);
    // Cleared last, as the two removals above still need it.
    _viewModel = nullptr;
}

// ---- screen

VORN_DESCRIBE_SHELL_DELEGATE(CategoryFactory)

FERROX_DESCRIBE(GearShopScreenView) {
    VORN_GEARSHOPSCREENVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&GearShopScreenView::Update>("Update");
}

using ScreenViewRef = ferrox::Ref<GearShopScreenView>;
using CategoryListBinding =
    Bindings::NonUniformVirtualCollectionBinding<ferrox::Ref<IGearShopCategoryViewModel>,
                                                 ferrox::Ref<GearShopCategoryView>>;

// Prepares the view for a new screen and has to come before its first category view, which is
// created with the pool built here. The scroll state is reset because it would otherwise carry
// over from an earlier use.
void GearShopScreenView::Setup(ferrox::Ref<CategoryFactory> categoryFactory,
                               ferrox::Ref<ItemViewFunc> newItemView) {
    _categoryFactory = std::move(categoryFactory);
    // A new screen: the first tab read only resets the scroll, and no scroll is pending.
    _firstTime = true;
    _categoryIndexDelay = 0;
    _categoryIndex = -1;
    // The pool gets three delegates: one makes an item view, one destroys its whole game object,
    // and one parks a view that is not in use.
    _pool = ItemPool::New(
        std::move(newItemView), ItemPool::Destroy::Static([](ferrox::Ref<GearShopItemView> view) {
            if (view)
                UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(
                    view->get_gameObject().Get());
        }),
        ItemPool::Destroy::Create<&GearShopScreenView::ReleaseItemView>(ScreenViewRef(this)));
}

// Parks an item view under the pool's root, or under no parent if there is none, and moves it to
// the origin so that it carries no position from its last category.
void GearShopScreenView::ReleaseItemView(ferrox::Ref<GearShopItemView> view) {
    if (!view)
        return;
    view->get_transform()->SetParent(ItemPoolRoot ? ItemPoolRoot.Get() : nullptr, false);
    view->get_transform()->set_localPosition(OndraEngine::Vector3{0.0f, 0.0f, 0.0f});
}

// Makes one category view and puts it under the list's root. A factory that is not set, or one
// that returns null, raises a null reference here, so the list never receives an empty view.
ferrox::Ref<GearShopCategoryView> GearShopScreenView::CreateCategoryView() {
    if (!_categoryFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<GearShopCategoryView> view = _categoryFactory->Invoke(_pool);
    if (!view)
        ferrox::RaiseNullReference();
    if (itemsRoot)
        PutUnder(view->get_gameObject().Get(), itemsRoot->get_gameObject().Get());
    return view;
}

// Hidden and detached before it is destroyed, so it no longer counts among the children of the
// list's root, whenever the destruction takes effect.
void GearShopScreenView::RemoveCategoryView(ferrox::Ref<GearShopCategoryView> view) {
    if (!view)
        return;
    view->get_gameObject()->SetActive(false);
    view->get_transform()->set_parent(nullptr);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(view->get_gameObject().Get());
}

// Row views are reused: unbinding switches them off, so the object is switched on again before its
// new view model is set.
void GearShopScreenView::BindCategoryView(ferrox::Ref<GearShopCategoryView> view,
                                          ferrox::Ref<IGearShopCategoryViewModel> vm) {
    view->get_gameObject()->SetActive(true);
    view->set_viewModel(std::move(vm));
}

// Hidden first, so the row is not seen while its view model is taken away. The view itself stays
// usable for the next bind.
void GearShopScreenView::UnbindCategoryView(ferrox::Ref<GearShopCategoryView> view) {
    view->get_gameObject()->SetActive(false);
    view->set_viewModel(nullptr);
}

void GearShopScreenView::ShowHeader(UIGearClass tab) {
    ferrox::Ref<OndraEngine::Texture> picture;
    switch (tab) {
    case UIGearClass::Gadgets:
        picture = GadgetsTexture;
        break;
    case UIGearClass::Clothes:
        picture = ClothesTexture;
        break;
    case UIGearClass::Vehicles:
        picture = VehiclesTexture;
        break;
    case UIGearClass::Weapons:
        picture = WeaponsTexture;
        break;
    default:
        // Any value outside the four tabs throws before the header is touched, so a new tab needs
        // its own case here as well as a toggle in Wire.
        ferrox::Throw<System::NotImplementedException>("Unknonw gear class.");
    }
    if (HeaderTexture)
        HeaderTexture->set_mainTexture(picture);
}

// Records a scroll for Update to carry out. A later call replaces the index and starts the wait
// again, so only the last request is carried out. An index of -1 stands for the top of the list.
void GearShopScreenView::ScheduleScroll(std::int32_t index) {
    _categoryIndexDelay = 3;
    _categoryIndex = index;
}

void GearShopScreenView::HandleTabChanged(UIGearClass) {
    // A row to scroll to has priority, even on the first call. With none, the first call puts the
    // list back at once and later calls spring to the top; with 2 pending, the third row is
    // scheduled.
    const std::int32_t pending = get_viewModel()->categoryToScrollTo()->get_value();
    if (pending != -1)
        ScheduleScroll(pending);
    else if (_firstTime)
        ResetScroll();
    else
        ScheduleScroll(-1);
    // Cleared in all three cases, so a first call with a row to scroll to also uses up the
    // immediate reset.
    _firstTime = false;
}

void GearShopScreenView::ResetScroll() {
    if (scrollView)
        scrollView->ResetPosition();
}

// Needs a view model, like the other two. The list binding is made first, and ScrollTarget later
// asks it where a row lies.
void GearShopScreenView::Wire() {
    const ScreenViewRef self(this);
    const ferrox::Ref<IGearShopScreenViewModel> vm = get_viewModel();
    if (scrollView) {
        ferrox::Ref<CategoryListBinding> list = CategoryListBinding::Create(
            vm->categories(), itemsPanel, scrollView, itemsRoot,
            CategoryListBinding::Imaginary::SizedFactory::Static(
                [](ferrox::Ref<IGearShopCategoryViewModel> category) {
                    // Each category is measured by an imaginary view, which lets rows have
                    // different heights without a real view for every one.
                    return ObjectRef(GearShopCategoryImaginaryView::New(category));
                }),
            Bindings::RowFactoryDelegate<ferrox::Ref<GearShopCategoryView>>::Create<
                &GearShopScreenView::CreateCategoryView>(self),
            Bindings::RowRemoverDelegate<ferrox::Ref<GearShopCategoryView>>::Create<
                &GearShopScreenView::RemoveCategoryView>(self),
            Bindings::ItemBinderDelegate<ferrox::Ref<IGearShopCategoryViewModel>,
                                         ferrox::Ref<GearShopCategoryView>>::
                Create<&GearShopScreenView::BindCategoryView>(self),
            Bindings::ItemUnbinderDelegate<ferrox::Ref<GearShopCategoryView>>::Create<
                &GearShopScreenView::UnbindCategoryView>(self),
            System::Action<>::Static([] {}));
        // Kept in addition to AddBinding because ScrollTarget needs the list itself for row
        // positions.
        _listBinding = list;
        AddBinding(list);
    }
    {
        using Map = Bindings::UIToggleBinding<UIGearClass>::Map;
        ferrox::Ref<Map> toggles = Map::New();
        if (gadgetsButtonView)
            toggles->set_Item(UIGearClass::Gadgets, gadgetsButtonView);
        if (clothesButtonView)
            toggles->set_Item(UIGearClass::Clothes, clothesButtonView);
        if (vehiclesButtonView)
            toggles->set_Item(UIGearClass::Vehicles, vehiclesButtonView);
        if (weaponsButtonView)
            toggles->set_Item(UIGearClass::Weapons, weaponsButtonView);
        // All four toggles or none: if one button is missing, the tabs get no toggle binding at
        // all. The count is reliable because each button has a key of its own.
        if (toggles->get_Count() == 4)
            AddBinding(Bindings::UIToggleBinding<UIGearClass>::Create(vm->currentClass(), toggles));
    }
    // The same readable is bound twice, once for the header picture and once for the scroll
    // position, so each handler keeps to one task.
    Bind<GearShopScreenView, UIGearClass>(
        *this, vm->currentClass(), +[](GearShopScreenView* v, UIGearClass t) { v->ShowHeader(t); });
    Bind<GearShopScreenView, UIGearClass>(
        *this, vm->currentClass(),
        +[](GearShopScreenView* v, UIGearClass t) { v->HandleTabChanged(t); });
    // Catches a change of the target row while the tab stays the same; HandleTabChanged covers the
    // change of tab.
    Bind<GearShopScreenView, std::int32_t>(
        *this, vm->categoryToScrollTo(),
        +[](GearShopScreenView* v, std::int32_t i) { v->ScheduleScroll(i); });
    Bind<GearShopScreenView, std::int32_t>(
        *this, vm->gadgetsBadgeCount(),
        +[](GearShopScreenView* v, std::int32_t n) { ShowBadge(v->GadgetsBadgeCountLabel, n); });
    Bind<GearShopScreenView, std::int32_t>(
        *this, vm->vehiclesBadgeCountLabel(),
        +[](GearShopScreenView* v, std::int32_t n) { ShowBadge(v->VehiclesBadgeCountLabel, n); });
    Bind<GearShopScreenView, std::int32_t>(
        *this, vm->weaponsBadgeCountLabel(),
        +[](GearShopScreenView* v, std::int32_t n) { ShowBadge(v->WeaponsBadgeCountLabel, n); });
    Bind<GearShopScreenView, std::int32_t>(
        *this, vm->clothesBadgeCountLabel(),
        +[](GearShopScreenView* v, std::int32_t n) { ShowBadge(v->ClothesBadgeCountLabel, n); });
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IGearShopScreenViewModel::ShowHelp>(vm)));
    if (delayDelegateCall) {
        // Queues one more reset through the delay helper, next to the one that HandleTabChanged
        // may do. The call is added before the helper is restarted.
        delayDelegateCall->Add(2, System::Action<>::Create<&GearShopScreenView::ResetScroll>(self));
        delayDelegateCall->Restart();
    }
}

// Drops the extra reference to the list before the base class undoes the rest. A scroll that is
// still waiting then finds no list and uses position 0.
void GearShopScreenView::Unwire() {
    _listBinding = nullptr;
    FerroxBehaviourView::Unwire();
}

// Gives the list y that ScrollListToY brings to the window's top. Positions count downwards while
// y counts upwards, hence the subtraction: an offset of 20 and a row at 300 give -280.
float GearShopScreenView::ScrollTarget() {
    if (_categoryIndex == -1)
        return 1000.0f;
    auto* list = dynamic_cast<CategoryListBinding*>(_listBinding.Get());
    const std::int32_t position =
        list ? list->get_ImaginaryList()->GetItemPosition(_categoryIndex) : 0;
    return static_cast<float>(autoScrollOffsetFromTop - position);
}

// Counts down a scheduled scroll and performs it once. From 3 the calls leave 2, then 1, then 0,
// and the third one scrolls. The delay then stays at 0, so later calls return at once until
// ScheduleScroll sets it again.
void GearShopScreenView::Update() {
    if (_categoryIndexDelay <= 0)
        return;
    if (--_categoryIndexDelay > 0)
        return;
    if (scrollView)
        ScrollListToY(*scrollView, ScrollTarget(), 5.0f);
}

// The delegate type CategoryFactory is registered along with the views. A class added to this
// source needs its own line here.
void RegisterGearShopViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<GearShopItemView>(image, kGearNamespace);
    ferrox::RegisterClass<GearShopCategoryView>(image, kGearNamespace);
    ferrox::RegisterClass<GearShopCategoryImaginaryView>(image, kGearNamespace);
    ferrox::RegisterClass<CategoryFactory>(image, kGearNamespace);
    ferrox::RegisterClass<GearShopScreenView>(image, kGearNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear
