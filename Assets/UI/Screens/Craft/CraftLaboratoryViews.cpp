/*
 * Fills the craft laboratory screen and its two kinds of cards from their view models. In each
 * view, Wire connects the model's readables to small functions that write to widgets and skip a
 * widget that is not assigned. The laboratory view follows the folder value: a new folder drops
 * the current grid binding and creates one for recipes or components, whose cards come from the
 * factories given to Setup. Setup therefore has to run before a view is wired. The text and colour
 * helpers near the top keep no state and serve more than one caller.
 */
#include "UI/Screens/Craft/CraftLaboratoryViews.h"

#include "UI/Screens/Craft/CraftViewHelpers.h"

#include "Localization/Strings.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Craft {

namespace Bindings = UIIoC::Common::Views::Bindings;
using Localization::Strings;
using Mappers = UIIoC::Game::Common::Mappers::RarityToColor;
using TextureFactory = UIIoC::Game::Common::Asset::TextureBindingFactory;
using ObjectRef = ferrox::Ref<System::Object>;
using namespace ViewHelpers;

namespace {

// The 64-bit parameter takes the 32-bit counts without loss. Digits come out ungrouped, so 12345
// gives "12345".
ferrox::StringRef Decimal(std::int64_t value) {
    return ferrox::NewString(std::to_string(value).c_str());
}

// The badge: the count as plain text, shown while it is not 0.
void ShowCount(const ferrox::Ref<OndraEngine::GameObject>& badge,
               const ferrox::Ref<VORN_CRAFT_LABEL>& label, std::int32_t count) {
    // The label is written at 0 as well, so a hidden badge holds "0" and not the last count it
    // showed.
    SetActive(badge, count != 0);
    SetText(label, Decimal(count));
}

} // namespace

// The widget kit's put-under: parented in place, in the parent's layer.
void PutUnder(OndraEngine::GameObject* child, OndraEngine::GameObject* parent) {
    // Passing false keeps the child's local position, rotation and scale, so a card takes its
    // place relative to the new parent instead of holding its old world position.
    child->get_transform()->SetParent(parent->get_transform().Get(), false);
    // Parenting does not change a layer, and cameras pick what they draw by layer, so the card has
    // to be given the parent's.
    NGUITools::SetLayer(child, parent->get_layer());
}

// Each channel moves a fifth of the way from white to the rarity's colour: a channel of 0 becomes
// 0.8, 0.5 becomes 0.9, and 1 stays 1. The notification's RarityBackgroundColor computes the same
// blend by hand, so a change to one leaves the two backgrounds different.
OndraEngine::Color RarityBackgroundOf(const OndraEngine::Color& rarity) {
    return OndraEngine::Color::Lerp(OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f), rarity, 0.2f);
}

// The bracketed parts are NGUI colour codes: the first tints the stat's name and [-] returns to
// the label's own colour, so the number stays untinted. A name "Speed" with 12 gives
// "[00f990]Speed[-] 12".
ferrox::StringRef StatText(const char* statKey, std::int32_t value) {
    // A null result is treated as an empty name, which leaves the codes and the number in place.
    const ferrox::StringRef name = Strings::GetString(statKey);
    return ferrox::NewString(
        ("[00f990]" + (name ? name->ToUtf8() : std::string()) + "[-] " + std::to_string(value))
            .c_str());
}

// Hours are not wrapped into days, while minutes and seconds are taken modulo 60. 3725 gives 3725
// / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5, so "01:02:05"; 360000 gives "100:00:00".
ferrox::StringRef CraftClock(std::int64_t seconds) {
    // A countdown that has run past its end reads "00:00:00"; without this the divisions would
    // yield negative parts with minus signs in the text.
    if (seconds < 0)
        seconds = 0;
    // The largest 64-bit value has 16 digits of hours, so the longest text needs 23 bytes with its
    // terminator and is not cut.
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return ferrox::NewString(text);
}

// The clock can be dereferenced without a check because CraftClock returns a new string on each
// path.
ferrox::StringRef CountdownText(std::int64_t seconds) {
    return Strings::GetStringFormat("IDS_CRAFTING", {CraftClock(seconds)->ToUtf8()});
}

// The second number is used only while crafting: 3 and 4 give "3[fcc800]>[-]4" with the flag set
// and plain "3" without it. The colour code tints just the arrow.
ferrox::StringRef OwnedText(std::int32_t owned, std::int32_t after, bool crafting) {
    if (!crafting)
        return Decimal(owned);
    return ferrox::NewString(
        (std::to_string(owned) + "[fcc800]>[-]" + std::to_string(after)).c_str());
}

namespace ViewHelpers {

// The setters in this namespace ignore an unassigned widget, so a prefab may leave out parts. The
// text argument is still built by the caller in that case.
void SetText(const ferrox::Ref<Label>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text);
}

void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

void SetColor(const ferrox::Ref<UISprite>& sprite, const OndraEngine::Color& color) {
    if (sprite)
        sprite->set_color(color);
}

// Null becomes an empty string, so a label that gets the result is emptied rather than handed
// null.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

// Turns 0 to 255 channels into the 0 to 1 range the engine's colour uses, so 85 becomes about
// 0.333. Values outside that range are not clamped here.
OndraEngine::Color Bytes(int r, int g, int b, int a) {
    return OndraEngine::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                              static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f);
}

// The mapper arrives as a plain object and is cast here. Null or an object of another type leaves
// both sprites with the colours they had.
void ShowRarityOn(const ObjectRef& mapper, const ferrox::Ref<UISprite>& frame,
                  const ferrox::Ref<UISprite>& background, Rarity rarity) {
    auto* colors = dynamic_cast<Mappers*>(mapper.Get());
    if (!colors)
        return;
    const OndraEngine::Color color = colors->Invoke(rarity);
    SetColor(frame, color);
    // The background is derived from the same mapped colour as the frame, so the two cannot show
    // different rarities.
    SetColor(background, RarityBackgroundOf(color));
}

} // namespace ViewHelpers

// ---- recipe card

FERROX_DESCRIBE(CraftAssemblyView){VORN_CRAFTASSEMBLYVIEW_FIELDS(FERROX_RECORD_FIELD)}

// These colours apply to a freshly constructed card; ShowLook and ShowBackground read the fields
// on each call, so a later change shows at the next update. The busy yellow is 235/255 green and
// 4/255 blue.
CraftAssemblyView::CraftAssemblyView()
    : NormalNameColor(1.0f, 1.0f, 1.0f, 1.0f), LockedNameColor(0.0f, 0.0f, 1.0f, 1.0f),
      NormalBackgroundColor(0.0f, 0.0f, 1.0f, 1.0f),
      ReadyForCraftingBackgroundColor(0.0f, 1.0f, 0.0f, 1.0f),
      BusyBackgroundColor(1.0f, 0.92156863f, 0.015686275f, 1.0f) {}

// Wire passes the texture factory on when it runs, so a factory set afterwards does not reach the
// icon binding already made. The rarity mapper is read again on each ShowRarity.
void CraftAssemblyView::Setup(ObjectRef textureBindingFactory, ObjectRef rarityToColor) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

void CraftAssemblyView::ShowRarity(Rarity rarity) {
    ShowRarityOn(_rarityToColor, RarityFrame, RarityBackground, rarity);
}

// The number and the caption follow different rules. With 0 owned, 1 after delivery and delivering
// set, the label is visible and shows 0 and 1 with the arrow, while the caption still uses
// "IDS_NOT_OWNED" on the red background.
void CraftAssemblyView::ShowOwned(std::int32_t owned, std::int32_t afterDelivery, bool delivering) {
    if (OwnedLabel) {
        // The count is hidden when there is nothing to count, but a running delivery brings it
        // back so that the coming amount can be seen.
        OwnedLabel->get_gameObject()->SetActive(delivering || owned > 0);
        OwnedLabel->set_nonLocalizedText(OwnedText(owned, afterDelivery, delivering));
    }
    SetText(OwnedCaption, Strings::GetString(owned != 0 ? "IDS_OWNED" : "IDS_NOT_OWNED"));
    SetColor(OwnedCaptionBG, owned != 0 ? Bytes(0, 178, 110, 255) : Bytes(255, 66, 60, 255));
}

// At most one of the normal, timer and lock groups is on: neither flag gives normal, delivering
// alone gives the timer, locked alone gives the lock, and both flags together turn off all three.
// UnlockedGroup depends on the lock alone, so it stays on beside the timer.
void CraftAssemblyView::ShowLook(bool locked, bool delivering) {
    SetActive(NormalGroup, !locked && !delivering);
    SetActive(TimerGroup, delivering && !locked);
    SetActive(LockGroup, locked && !delivering);
    SetActive(UnlockedGroup, !locked);
    // Both stat backgrounds get one translucent colour: black at 85/255 when locked, white at
    // 75/255 otherwise.
    const OndraEngine::Color stats = locked ? Bytes(0, 0, 0, 85) : Bytes(255, 255, 255, 75);
    SetColor(AttackBGSprite, stats);
    SetColor(DefenceBGSprite, stats);
    // NameLabel is the localisation component, which carries the text. The colour belongs to the
    // UILabel on the same game object, so that one is looked up and skipped if absent.
    if (NameLabel)
        if (ferrox::Ref<UIWidget> widget = NameLabel->get_gameObject()->GetComponent<UILabel>())
            widget->set_color(locked ? LockedNameColor : NormalNameColor);
}

// Delivering is tested first, so a card that is both delivering and ready shows the busy colour.
void CraftAssemblyView::ShowBackground(bool delivering, bool ready) {
    SetColor(BackgroundSprite, delivering ? BusyBackgroundColor
                               : ready    ? ReadyForCraftingBackgroundColor
                                          : NormalBackgroundColor);
}

// The view model is used without a check, so one must be set before this runs. The button action
// is bound to the model itself, while the other bindings pass through the view.
void CraftAssemblyView::Wire() {
    using V = CraftAssemblyView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<ICraftAssemblyViewModel> vm = get_viewModel();
    if (OpenButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            OpenButton, System::Action<>::Create<&ICraftAssemblyViewModel::Open>(vm)));
    // The plus sign turns the lambda into a plain function pointer, which is possible only without
    // captures. That is why the view comes in as the argument v.
    Bind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) { v->ShowRarity(r); });
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { SetText(v->NameLabel, Upper(s)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->description(),
        +[](V* v, ferrox::StringRef s) { SetText(v->DescriptionLabel, s); });
    BindIcon(*this, _textureBindingFactory, vm->icon().Object(), Icon);
    // The attack value is shown under the "IDS_SPEED" text, and the defence value below under
    // "IDS_STEALTH".
    Bind<V, std::int32_t>(
        *this, vm->attackStat(),
        +[](V* v, std::int32_t n) { SetText(v->AttackLabel, StatText("IDS_SPEED", n)); });
    Bind<V, std::int32_t>(
        *this, vm->defenceStat(),
        +[](V* v, std::int32_t n) { SetText(v->DefenceLabel, StatText("IDS_STEALTH", n)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->lockReason(),
        +[](V* v, ferrox::StringRef s) { SetText(v->LockReasonLabel, s); });
    // One binding over three readables keeps the count, the amount after delivery and the flag in
    // a single call. The sources must stand in the parameter order of ShowOwned.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t, bool>::New(
        System::Action<std::int32_t, std::int32_t, bool>::Create<&V::ShowOwned>(self),
        vm->ownedCount(), vm->afterDeliveryAmount(), vm->isDelivering()));
    // Both sources are bool, so swapping them would still compile and exchange the lock and timer
    // looks. The order is locked, then delivering.
    AddBinding(Bindings::ReadableBinding<bool, bool>::New(
        System::Action<bool, bool>::Create<&V::ShowLook>(self), vm->isLocked(),
        vm->isDelivering()));
    // Here delivering comes first, unlike in the ShowLook binding, because ShowBackground declares
    // its parameters that way.
    AddBinding(Bindings::ReadableBinding<bool, bool>::New(
        System::Action<bool, bool>::Create<&V::ShowBackground>(self), vm->isDelivering(),
        vm->isReadyForCrafting()));
    // The lock is bound a second time for the button, so a locked card keeps its open action
    // attached but its button is disabled.
    Bind<V, bool>(
        *this, vm->isLocked(), +[](V* v, bool locked) {
            if (v->OpenButton)
                v->OpenButton->set_isEnabled(!locked);
        });
    // The value is taken as seconds and formatted anew for each update, whether or not the timer
    // group is visible.
    Bind<V, std::int64_t>(
        *this, vm->remainingTime(),
        +[](V* v, std::int64_t s) { SetText(v->RemainingTimeLabel, CountdownText(s)); });
    Bind<V, float>(
        *this, vm->deliveryProgress(), +[](V* v, float p) {
            if (v->TimerBar)
                v->TimerBar->set_value(p);
        });
}

// ---- component card

FERROX_DESCRIBE(CraftComponentView) {
    VORN_CRAFTCOMPONENTVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Has to come before Wire for the same reason as on the recipe card: the texture factory is handed
// on at that moment.
void CraftComponentView::Setup(ObjectRef textureBindingFactory, ObjectRef rarityToColor) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

void CraftComponentView::ShowRarity(Rarity rarity) {
    ShowRarityOn(_rarityToColor, RarityFrame, RarityBackground, rarity);
}

// Unlike the recipe card, this one has no lock or timer state; its look depends on rarity and
// ownership, and the button on canClick.
void CraftComponentView::Wire() {
    using V = CraftComponentView;
    const ferrox::Ref<ICraftComponentViewModel> vm = get_viewModel();
    BindIcon(*this, _textureBindingFactory, vm->icon().Object(), Icon);
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { SetText(v->NameLabel, Upper(s)); });
    Bind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) { v->ShowRarity(r); });
    // The two groups are switched as a pair from one flag, so exactly one of them is active when
    // both are assigned.
    Bind<V, bool>(
        *this, vm->isOwned(), +[](V* v, bool owned) {
            SetActive(v->OwnedGroup, owned);
            SetActive(v->NotOwnedGroup, !owned);
        });
    Bind<V, std::int32_t>(
        *this, vm->ownedCount(), +[](V* v, std::int32_t n) { SetText(v->OwnedLabel, Decimal(n)); });
    Bind<V, bool>(
        *this, vm->canClick(), +[](V* v, bool can) {
            if (v->Button)
                v->Button->set_isEnabled(can);
        });
    if (Button)
        AddBinding(Bindings::UIButtonBinding::Create(
            Button, System::Action<>::Create<&ICraftComponentViewModel::Click>(vm)));
}

// ---- the laboratory

VORN_DESCRIBE_SHELL_DELEGATE(AssemblyViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ComponentViewFactory)

FERROX_DESCRIBE(CraftLaboratoryView) {
    VORN_CRAFTLABORATORYVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&CraftLaboratoryView::OnEnable>("OnEnable");
}

using LaboratoryViewRef = ferrox::Ref<CraftLaboratoryView>;

// The two card factories are invoked without a null check when the grid asks for a card, so they
// must be set before RebuildList creates a binding.
void CraftLaboratoryView::Setup(ObjectRef textureBindingFactory,
                                ferrox::Ref<AssemblyViewFactory> assemblyFactory,
                                ferrox::Ref<ComponentViewFactory> componentFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _assemblyFactory = std::move(assemblyFactory);
    _componentFactory = std::move(componentFactory);
}

void CraftLaboratoryView::OnEnable() {
    // The grid starts at the top once the layout has run.
    Schedule(1,
             System::Action<>::Create<&CraftLaboratoryView::ResetScroll>(LaboratoryViewRef(this)));
}

void CraftLaboratoryView::ResetScroll() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

// Handed to the grid binding as its last callback, which lets the binding ask for a new layout
// without knowing the layout widget.
void CraftLaboratoryView::Reposition() {
    if (ItemsLayout)
        ItemsLayout->Reposition();
}

// The new card gets its parent and layer here but no view model; BindCard supplies that. Without
// an ItemsLayout the card is returned unparented.
ferrox::Ref<CraftAssemblyView> CraftLaboratoryView::CreateAssemblyCard() {
    ferrox::Ref<CraftAssemblyView> card = _assemblyFactory->Invoke();
    if (ItemsLayout)
        PutUnder(card->get_gameObject().Get(), ItemsLayout->get_gameObject().Get());
    return card;
}

ferrox::Ref<CraftComponentView> CraftLaboratoryView::CreateComponentCard() {
    ferrox::Ref<CraftComponentView> card = _componentFactory->Invoke();
    if (ItemsLayout)
        PutUnder(card->get_gameObject().Get(), ItemsLayout->get_gameObject().Get());
    return card;
}

namespace {

// The name is the bare index, such as "0" or "12", without padding.
template <class TView> void NameAfterIndex(TView card, std::int32_t index) {
    card->get_gameObject()->set_name(ferrox::NewString(std::to_string(index).c_str()).Get());
}

// The game object is fetched first and held in a local reference, because it is still needed for
// hiding and unparenting before the card is destroyed.
template <class TView> void RemoveCard(TView card) {
    ferrox::Ref<OndraEngine::GameObject> go = card->get_gameObject();
    go->SetActive(false);
    // Detaching takes the card out of the layout's children, so the layout no longer counts it,
    // whenever the destruction takes effect.
    go->get_transform()->SetParent(nullptr);
    card->Destroy();
}

// The counterpart of UnbindCard. The card is active before it receives its model, so its bindings
// are not set up on an inactive object.
template <class TView, class TViewModel> void BindCard(TView card, TViewModel vm) {
    card->get_gameObject()->SetActive(true);
    card->set_viewModel(std::move(vm));
}

// Hides the card before clearing its model, so the change is not visible. The card object itself
// stays alive, unlike in RemoveCard.
template <class TView> void UnbindCard(TView card) {
    card->get_gameObject()->SetActive(false);
    card->set_viewModel(nullptr);
}

// Joins the card life cycle into one binding: create, name, bind, unbind, remove, then reposition.
// Being a template, it serves both card types, and only the collection, the model type and the
// factory differ between its two uses.
template <class TViewModel, class TView, class C>
ObjectRef GridBinding(CraftLaboratoryView& view, const ferrox::Ref<C>& collection,
                      ferrox::Ref<Bindings::RowFactoryDelegate<TView>> factory) {
    return Bindings::CreateVirtualCollectionBinding<TViewModel, TView>(
        collection, view.VisiblilityProvider, std::move(factory),
        Bindings::ItemPlacementDelegate<TView>::Static(&NameAfterIndex<TView>),
        Bindings::RowRemoverDelegate<TView>::Static(&RemoveCard<TView>),
        Bindings::ItemBinderDelegate<TViewModel, TView>::Static(&BindCard<TView, TViewModel>),
        Bindings::ItemUnbinderDelegate<TView>::Static(&UnbindCard<TView>),
        System::Action<>::Create<&CraftLaboratoryView::Reposition>(LaboratoryViewRef(&view)));
}

} // namespace

// Runs for each value the folder binding delivers. It leaves at most one of the two binding fields
// set, which is what the next call relies on to clean up.
void CraftLaboratoryView::RebuildList(CraftLaboratoryFolder folder) {
    ResetScroll();
    // Never two folders' cards at once: the old list goes before the new one is made.
    if (_assembliesBinding) {
        // The field is cleared right after the removal, so a later rebuild does not try to remove
        // the same binding again.
        RemoveBinding(_assembliesBinding.Get());
        _assembliesBinding = nullptr;
    }
    if (_componentsBinding) {
        RemoveBinding(_componentsBinding.Get());
        _componentsBinding = nullptr;
    }
    // This check comes after the clean-up, so without the provider the old list is still gone and
    // the grid simply gets no new one.
    if (!VisiblilityProvider)
        return;
    const ferrox::Ref<ICraftLaboratoryViewModel> vm = get_viewModel();
    const LaboratoryViewRef self(this);
    if (folder == CraftLaboratoryFolder::AllComponents) {
        _componentsBinding = AddBinding(
            GridBinding<ferrox::Ref<ICraftComponentViewModel>, ferrox::Ref<CraftComponentView>>(
                *this, vm->components(),
                Bindings::RowFactoryDelegate<ferrox::Ref<CraftComponentView>>::Create<
                    &CraftLaboratoryView::CreateComponentCard>(self)));
    } else {
        // Reached for both recipe folders. The same assemblies collection is bound in either case,
        // so the view does no filtering; which recipes appear is up to the view model.
        _assembliesBinding = AddBinding(
            GridBinding<ferrox::Ref<ICraftAssemblyViewModel>, ferrox::Ref<CraftAssemblyView>>(
                *this, vm->assemblies(),
                Bindings::RowFactoryDelegate<ferrox::Ref<CraftAssemblyView>>::Create<
                    &CraftLaboratoryView::CreateAssemblyCard>(self)));
    }
}

void CraftLaboratoryView::Wire() {
    using V = CraftLaboratoryView;
    const ferrox::Ref<ICraftLaboratoryViewModel> vm = get_viewModel();
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&ICraftLaboratoryViewModel::ShowHelp>(vm)));
    // This binding drives the list, and the toggles below work on the same folder value, so a tap
    // reaches RebuildList through the model and not directly.
    Bind<V, CraftLaboratoryFolder>(
        *this, vm->folder(), +[](V* v, CraftLaboratoryFolder f) { v->RebuildList(f); });
    {
        using Map = Bindings::UIToggleBinding<CraftLaboratoryFolder>::Map;
        ferrox::Ref<Map> toggles = Map::New();
        if (AllSchematicsToggle)
            toggles->set_Item(CraftLaboratoryFolder::AllRecipies, AllSchematicsToggle);
        if (CraftableSchematicsToggle)
            toggles->set_Item(CraftLaboratoryFolder::AvailableRecipies, CraftableSchematicsToggle);
        if (ComponentsToggle)
            toggles->set_Item(CraftLaboratoryFolder::AllComponents, ComponentsToggle);
        // The toggles are bound as a full set or not at all. With one of them unassigned the count
        // is 2 and no toggle binding is made, while the list still follows the folder value.
        if (toggles->get_Count() == 3)
            AddBinding(
                Bindings::UIToggleBinding<CraftLaboratoryFolder>::Create(vm->folder(), toggles));
    }
    Bind<V, std::int32_t>(
        *this, vm->availableRecepies(), +[](V* v, std::int32_t n) {
            ShowCount(v->AvailableRecepiesGroup, v->AvailableRecepiesLabel, n);
        });
    Bind<V, std::int32_t>(
        *this, vm->unlockedRecepies(), +[](V* v, std::int32_t n) {
            // The label's own game object serves as the badge here, so hiding it at 0 hides just
            // the number. With no label an empty reference is passed, which SetActive ignores.
            ShowCount(v->UnlockedRecepiesLabel ? v->UnlockedRecepiesLabel->get_gameObject()
                                               : ferrox::Ref<OndraEngine::GameObject>(),
                      v->UnlockedRecepiesLabel, n);
        });
}

// Clears the two fields so that after a new Wire, RebuildList does not try to remove a list that
// belonged to the previous wiring. The base call has to stay, since this override replaces the
// base version.
void CraftLaboratoryView::Unwire() {
    _assembliesBinding = nullptr;
    _componentsBinding = nullptr;
    FerroxBehaviourView::Unwire();
}

// Covers the three views and the two factory delegates described above. A new class needs both a
// description block and a line here.
void RegisterCraftLaboratoryViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<CraftAssemblyView>(image, kCraftNamespace);
    ferrox::RegisterClass<CraftComponentView>(image, kCraftNamespace);
    ferrox::RegisterClass<AssemblyViewFactory>(image, kCraftNamespace);
    ferrox::RegisterClass<ComponentViewFactory>(image, kCraftNamespace);
    ferrox::RegisterClass<CraftLaboratoryView>(image, kCraftNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft
