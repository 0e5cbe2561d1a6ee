/*
 * Shows the factions screen and runs its carousel. Wire binds the view model's values to labels
 * and pictures and its collection to item views in a grid, then schedules the first layout and
 * selection. From then on the centred item leads: Update notices a new one, tells the view model
 * its index and moves the page marker and arrow states, and the new values come back through the
 * bindings. This relies on the grid's children, the list of item views and the view model's
 * collection having the same order. Unwire takes back the click handlers, the scheduled steps and
 * the centring callback.
 */
#include "UI/Screens/Factions/FactionsView.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Factions/FactionsViewModel.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Factions {

namespace {
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Localization::Strings;

ferrox::StringRef Decimal(std::int64_t value) {
    return ferrox::NewString(std::to_string(value).c_str());
}

// A reference that is not set is skipped, so a prefab may leave out an optional group.
void SetActive(const GoRef& go, bool active) {
    if (go)
        go->SetActive(active);
}
} // namespace

FERROX_DESCRIBE(IFactionsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IFactionItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
VORN_DESCRIBE_SHELL_DELEGATE(FactionItemViewFactory)

FERROX_DESCRIBE(FactionsView) {
    // The header's lists are expanded a second time here, with the recording macro, so that the
    // runtime learns of the same fields the class declares.
    VORN_FACTIONSVIEW_FIELDS(FERROX_RECORD_FIELD)
    VORN_FACTIONSVIEW_STATE(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, MoveSelection);
    FERROX_METHOD(builder, HandleFactionsListChanged);
}

FERROX_DESCRIBE(FactionItemView) {
    VORN_FACTIONITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    VORN_FACTIONITEMVIEW_STATE(FERROX_RECORD_FIELD)
}

// --- an item

void FactionItemView::Setup(ferrox::Ref<Common::Asset::IconBindingFactory> iconFactory) {
    // Must be called before the view is wired: Wire reads the factory once and does not come back
    // for it.
    _factionsIconFactory = std::move(iconFactory);
}

void FactionItemView::Wire() {
    if (!_factionsIconFactory)
        return;
    // The factory ties the item's sprite name to the Icon widget and returns the binding. It may
    // return null, and then there is nothing to keep; otherwise AddBinding passes it to the view.
    if (ferrox::Ref<System::Object> picture = _factionsIconFactory->Invoke(
            get_viewModel()->photo().Object(), Icon, ferrox::NewString("full")))
        AddBinding(std::move(picture));
}

// --- the screen

void FactionsView::Setup(ferrox::Ref<Common::Asset::IconBindingFactory> iconFactory,
                         ferrox::Ref<FactionItemViewFactory> itemViewFactory) {
    _factionsIconFactory = std::move(iconFactory);
    _factionItemViewFactory = std::move(itemViewFactory);
}

// The order matters. The grid and its centring component are settled first, because the collection
// binding's callbacks use them; the bindings follow, then the arrow buttons, and last the delayed
// first selection.
void FactionsView::Wire() {
    const ferrox::Ref<FactionsView> self(this);
    const ferrox::Ref<IFactionsViewModel> vm = get_viewModel();
    // The grid is required and its absence raises at once. Labels are treated differently: their
    // Show methods skip a missing one.
    if (!FactionsListGrid)
        ferrox::RaiseNullReference();
    if (!FactionsListCenterOnChild) {
        GoRef grid = FactionsListGrid->get_gameObject();
        // When the prefab names no centring component, one already on the grid is used, and one is
        // added if there is none.
        FactionsListCenterOnChild = grid->GetComponent<UICenterOnChild>();
        if (!FactionsListCenterOnChild)
            FactionsListCenterOnChild = grid->AddComponent<UICenterOnChild>();
    }
    // The carousel came to rest on an item.
    FactionsListCenterOnChild->onFinished =
        System::Action<>::Create<&FactionsView::HandleFactionsListChanged>(self);
    using Binding = UIIoC::Common::Views::Bindings::ObservableCollectionBinding<
        ferrox::Ref<IFactionItemViewModel>, ferrox::Ref<FactionItemView>>;
    // The binding calls back into this view: CreateItemView makes a view for an item,
    // PlaceItemView gives it its index, RemoveItemView takes it away and ItemsChanged is the
    // notification. CreateItemView uses the grid without a check, so the test above has to come
    // first.
    AddBinding(Binding::Create(vm->factions(),
                               Binding::Factory::Create<&FactionsView::CreateItemView>(self),
                               Binding::Placer::Create<&FactionsView::PlaceItemView>(self),
                               Binding::Remover::Create<&FactionsView::RemoveItemView>(self),
                               System::Action<>::Static(&FactionsView::ItemsChanged)));
// Ties one readable value to one Show method. VORN_BIND(bool, isHandler, ShowIsHandler) becomes a
// ReadableBinding<bool> that calls ShowIsHandler with the value of vm->isHandler().
#define VORN_BIND(Type_, Member_, Show_)                                                           \
    AddBinding(ReadableBinding<Type_>::New(                                                        \
        System::Action<Type_>::Create<&FactionsView::Show_>(self), vm->Member_()))
    VORN_BIND(ferrox::StringRef, handlerName, ShowHandlerName);
    VORN_BIND(ferrox::StringRef, handlerPhoto, ShowHandlerPhoto);
    VORN_BIND(ferrox::StringRef, factionSmallIcon, ShowFactionSmallIcon);
    VORN_BIND(ferrox::StringRef, factionName, ShowFactionName);
    VORN_BIND(ferrox::StringRef, description, ShowDescription);
    VORN_BIND(std::int32_t, factionLoyalty, ShowLoyalty);
    VORN_BIND(std::int32_t, bonusLoyalty, ShowBonusLoyalty);
    VORN_BIND(bool, isHandler, ShowIsHandler);
    // One label shows two values, so this binding takes both sources and passes them on together;
    // the macro handles a single source.
    AddBinding(ReadableBinding<std::int32_t, ferrox::StringRef>::New(
        System::Action<std::int32_t, ferrox::StringRef>::Create<&FactionsView::ShowBonusStatLabel>(
            self),
        vm->bonusStatValue(), vm->bonusStatName()));
    VORN_BIND(CoreStat, bonusStat, ShowBonusStat);
    // The click goes straight to the view model's method, with no code of this view in between.
    AddBinding(UIButtonBinding::Create(
        RequestAssistanceButton,
        System::Action<>::Create<&IFactionsViewModel::RequestAssistance>(vm)));
    AddBinding(UIButtonBinding::Create(
        ViewRewardsButton, System::Action<>::Create<&IFactionsViewModel::ShowRewardsList>(vm)));
    VORN_BIND(System::TimeSpan, cooldownTimer, ShowCooldown);
    VORN_BIND(bool, canRequestAssistance, ShowCanRequestAssistance);
    AddBinding(UIButtonBinding::Create(
        HelpButton, System::Action<>::Create<&IFactionsViewModel::ShowHelp>(vm)));
#undef VORN_BIND
    if (!SelectPrevButton || !SelectNextButton)
        ferrox::RaiseNullReference();
    // Both delegates are kept in fields because Unwire must remove the very objects that were
    // added here; newly made ones would not be the same entries.
    _moveLeftDelegate = EventDelegate::New(System::Action<>::Create<&FactionsView::MoveLeft>(self));
    _moveRightDelegate =
        EventDelegate::New(System::Action<>::Create<&FactionsView::MoveRight>(self));
    EventDelegate::Add(SelectPrevButton->OnClickList().Get(), _moveLeftDelegate);
    EventDelegate::Add(SelectNextButton->OnClickList().Get(), _moveRightDelegate);
    // The grid lays its items out a frame later, the scroll resets and the first selection is
    // made a frame after that; until then Update leaves the carousel alone.
    _initSelectedItem = true;
    if (DelayCall) {
        // The numbers are delays in frames. The two steps for frame 2 are added in the order they
        // are needed: the scroll is reset first, then the first item is centred.
        DelayCall->Add(1, System::Action<>::Create<&FactionsView::RepositionGrid>(self));
        DelayCall->Add(2, System::Action<>::Create<&FactionsView::ResetScroll>(self));
        DelayCall->Add(2, System::Action<>::Create<&FactionsView::InitialSelection>(self));
        DelayCall->Restart();
    } else {
        // Without a DelayCall the same three steps run immediately and in the same order, ending
        // with InitialSelection, which lets Update start its work.
        RepositionGrid();
        ResetScroll();
        InitialSelection();
    }
}

// Each step tests for null, because Wire can raise before the click delegates exist and the view
// must still come apart.
void FactionsView::Unwire() {
    if (SelectPrevButton && _moveLeftDelegate)
        EventDelegate::Remove(SelectPrevButton->OnClickList().Get(), _moveLeftDelegate.Get());
    if (SelectNextButton && _moveRightDelegate)
        EventDelegate::Remove(SelectNextButton->OnClickList().Get(), _moveRightDelegate.Get());
    _moveLeftDelegate = nullptr;
    _moveRightDelegate = nullptr;
    // Drops steps that have not run yet, so an InitialSelection scheduled earlier does not act on
    // an unwired view.
    if (DelayCall)
        DelayCall->Clear();
    // The centring component belongs to the grid and may outlast the wiring; without this it would
    // go on calling HandleFactionsListChanged.
    if (FactionsListCenterOnChild)
        FactionsListCenterOnChild->onFinished = nullptr;
    // Forgets the old item, so the next wiring starts again from the first one.
    _selectedItem = nullptr;
}

// Makes the view of one faction and hangs it into the grid. A null item or one of another class
// raises NotImplementedException. The view gets its view model after it has its parent, layer and
// neutral transform, and it joins _factionsListViews at the end; PlaceItemView moves it to its
// proper place.
ferrox::Ref<FactionItemView> FactionsView::CreateItemView(ferrox::Ref<IFactionItemViewModel> item) {
    if (!item || !ferrox::IsInstanceOf(item.Get(), ferrox::ClassOf<FactionItemViewModel>()))
        ferrox::Throw<System::NotImplementedException>(std::string("not a faction item"));
    if (!_factionItemViewFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<FactionItemView> view = _factionItemViewFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Transform> place = view->get_transform();
    // With false the local values are kept rather than the world position; they are then set to
    // zero offset, no rotation and scale one, so the prefab's own values have no effect.
    place->SetParent(FactionsListGrid->get_transform().Get(), false);
    view->get_gameObject()->set_layer(FactionsListGrid->get_gameObject()->get_layer());
    place->set_localPosition(OndraEngine::Vector3::zero());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localScale(OndraEngine::Vector3::one());
    view->set_viewModel(std::move(item));
    if (!_factionsListViews)
        _factionsListViews = FactionItemViewList::New();
    _factionsListViews->Add(view);
    return view;
}

// Names the object after its index and moves the view to that place in the list. With the list A,
// B, C, placing C at 0 removes it, leaving A, B, and inserts it to give C, A, B. The index is
// limited to the count after the removal: with two views left, 3 becomes 2.
void FactionsView::PlaceItemView(ferrox::Ref<FactionItemView> view, std::int32_t index) {
    // The longest int takes 11 characters and a terminator, so 16 are enough. Two digits make the
    // order of names equal the order of indexes up to 99: "02" sorts before "10", which a plain
    // "2" would not.
    char name[16];
    std::snprintf(name, sizeof name, "%02d", static_cast<int>(index));
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
    // The item views follow the collection's order, so that a place among them is an index.
    if (_factionsListViews && _factionsListViews->Remove(view))
        _factionsListViews->Insert(std::min(index, _factionsListViews->Count()), view);
}

// The view leaves the list first, even if its engine object is already gone; the remaining steps
// need a living object.
void FactionsView::RemoveItemView(ferrox::Ref<FactionItemView> view, std::int32_t) {
    if (_factionsListViews)
        _factionsListViews->Remove(view);
    if (!OndraEngine::IsAlive(view))
        return;
    GoRef go = view->get_gameObject();
    // Otherwise _selectedItem would keep pointing at a destroyed object.
    if (_selectedItem.Get() == go.Get())
        _selectedItem = nullptr;
    go->SetActive(false);
    // Detached before it is destroyed, so that get_childCount and GetChildIndex stop counting it
    // at once and the later items move up.
    view->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

std::int32_t FactionsView::ItemCount() {
    return _factionsListViews ? _factionsListViews->Count() : 0;
}

// The caller must pass an index from 0 to ItemCount() - 1; when ItemCount() is 0 there may be no
// list at all.
ferrox::Ref<FactionItemView> FactionsView::ItemAt(std::int32_t index) {
    return (*_factionsListViews)[index];
}

// Finds the child by comparing object identity. The result 0 means the first child, but also a
// null argument or an object that is not a direct child, so a caller that cares must check
// beforehand.
std::int32_t FactionsView::GetChildIndex(OndraEngine::GameObject* parent,
                                         OndraEngine::GameObject* child) {
    if (!parent || !child)
        return 0;
    ferrox::Ref<OndraEngine::Transform> from = parent->get_transform();
    for (std::int32_t i = 0; i < from->get_childCount(); ++i)
        if (from->GetChild(i)->get_gameObject().Get() == child)
            return i;
    return 0;
}

GoRef FactionsView::CenteredObject() {
    return FactionsListCenterOnChild ? FactionsListCenterOnChild->get_centeredObject() : nullptr;
}

void FactionsView::CenterOn(GoRef item) {
    if (item && FactionsListCenterOnChild)
        FactionsListCenterOnChild->CenterOn(item->get_transform());
}

// Compares the centred item with the last one handled and acts when they differ. Dragging from
// item 0 to item 2 thus leads to SetCurrentFaction(2) once item 2 is centred, and later frames
// return early. The first test keeps it quiet until InitialSelection has run.
void FactionsView::Update() {
    if (_initSelectedItem || !get_viewModel())
        return;
    GoRef centred = CenteredObject();
    if (!centred || centred.Get() == _selectedItem.Get())
        return;
    _selectedItem = centred;
    const std::int32_t index =
        GetChildIndex(FactionsListGrid->get_gameObject().Get(), centred.Get());
    get_viewModel()->SetCurrentFaction(index);
    SelectScrollSprite(index);
    UpdateScrollButtons(index);
}

// Moves by step and wraps at both ends. With 5 items, 4 + 1 gives 5 and becomes 0, and 0 - 1 gives
// -1 and becomes 4. The count is added or subtracted just once, so a step must not be larger than
// the number of items.
void FactionsView::MoveSelection(std::int32_t step) {
    if (!FactionsListGrid || !get_viewModel())
        return;
    ferrox::Ref<OndraEngine::Transform> grid = FactionsListGrid->get_transform();
    const std::int32_t count = grid->get_childCount();
    if (count == 0)
        return;
    // With nothing centred GetChildIndex returns 0, so the step is counted from the first item.
    const std::int32_t current =
        GetChildIndex(FactionsListGrid->get_gameObject().Get(), CenteredObject().Get());
    std::int32_t next = current + step;
    if (next < 0)
        next += count;
    if (next >= count)
        next -= count;
    CenterOn(grid->GetChild(next)->get_gameObject());
    // The view model learns of the new index right away, while the marker and the arrows follow in
    // Update, when the centred object has changed.
    get_viewModel()->SetCurrentFaction(next);
}

// Hides the page sprite of the current index and puts the glowing one in its place. With three
// sprites and index 1, sprites 0 and 2 are shown and the glow stands at the position of 1. With
// index 5 all three are shown and the glow does not move.
void FactionsView::SelectScrollSprite(std::int32_t index) {
    if (!ScrollSprites)
        return;
    for (std::int32_t i = 0; i < ScrollSprites.Length(); ++i)
        if (ferrox::Ref<UISprite> sprite = ScrollSprites[i])
            sprite->get_gameObject()->SetActive(i != index);
    // More factions than page sprites: the marker stays where it was.
    if (index < 0 || index >= ScrollSprites.Length() || !ScrollSprites[index] || !GlowScrollSprite)
        return;
    GlowScrollSprite->set_localPosition(ScrollSprites[index]->get_transform()->get_localPosition());
}

// Disables the arrow that would lead past an end. With 4 factions, index 0 disables the previous
// button and index 3 the next one. Without a view model the count is 0 and the next button is
// disabled.
void FactionsView::UpdateScrollButtons(std::int32_t index) {
    const std::int32_t count = get_viewModel() ? get_viewModel()->factions()->get_Count() : 0;
    if (SelectPrevButton)
        SelectPrevButton->set_isEnabled(index > 0);
    if (SelectNextButton)
        SelectNextButton->set_isEnabled(index < count - 1);
}

// Runs when the centring has finished and writes the index of the resting item into
// currentFaction. It searches the list of item views, not the grid's children; PlaceItemView keeps
// that list in the collection's order, so the position found is the faction's index.
void FactionsView::HandleFactionsListChanged() {
    const ferrox::Ref<IFactionsViewModel> vm = get_viewModel();
    GoRef centred = CenteredObject();
    if (!vm || !centred || !_factionsListViews)
        return;
    // A centred object without a FactionItemView gives null here, which matches no entry, since
    // CreateItemView refuses null views; currentFaction then stays as it was.
    ferrox::Ref<FactionItemView> item = centred->GetComponent<FactionItemView>();
    for (std::int32_t i = 0; i < _factionsListViews->Count(); ++i)
        if ((*_factionsListViews)[i].Get() == item.Get()) {
            vm->currentFaction()->set_value(i);
            return;
        }
}

void FactionsView::RepositionGrid() {
    if (FactionsListGrid)
        FactionsListGrid->Reposition();
}

void FactionsView::ResetScroll() {
    if (FactionsListScroll)
        FactionsListScroll->ResetPosition();
}

void FactionsView::InitialSelection() {
    // Cleared before the early returns, so Update takes over even when the grid is missing or
    // empty.
    _initSelectedItem = false;
    if (!FactionsListGrid)
        return;
    // Nothing centred yet: the first item is.
    ferrox::Ref<OndraEngine::Transform> grid = FactionsListGrid->get_transform();
    // An earlier selection is kept if its object is still alive; a destroyed one counts as none.
    if ((!_selectedItem || !OndraEngine::IsAlive(_selectedItem)) && grid->get_childCount() > 0)
        _selectedItem = grid->GetChild(0)->get_gameObject();
    // An empty grid ends here with nothing selected, and Update will handle the first item that
    // becomes centred later.
    if (!_selectedItem)
        return;
    CenterOn(_selectedItem);
    const std::int32_t index =
        GetChildIndex(FactionsListGrid->get_gameObject().Get(), _selectedItem.Get());
    // Reported here because _selectedItem is already set: Update sees no difference once this item
    // is centred and would not report it.
    if (get_viewModel())
        get_viewModel()->SetCurrentFaction(index);
    SelectScrollSprite(index);
    UpdateScrollButtons(index);
}

// --- the bound values

void FactionsView::ShowHandlerName(ferrox::StringRef name) {
    // A null name becomes an empty string, so the sentence still appears, without a name in it.
    if (HandlerName)
        HandlerName->set_nonLocalizedText(Strings::GetStringFormat(
            "IDS_X_IS_YOUR_HANDLER", {name ? ferrox::ToUtf8(name.Get()) : std::string()}));
}

void FactionsView::ShowHandlerPhoto(ferrox::StringRef sprite) {
    if (HandlerIcon)
        HandlerIcon->set_spriteName(std::move(sprite));
}

void FactionsView::ShowFactionSmallIcon(ferrox::StringRef sprite) {
    if (FactionSmallIcon)
        FactionSmallIcon->set_spriteName(std::move(sprite));
}

void FactionsView::ShowFactionName(ferrox::StringRef name) {
    if (FactionNameLabel)
        FactionNameLabel->set_text(std::move(name));
}

void FactionsView::ShowDescription(ferrox::StringRef text) {
    if (FactionDescriptionLabel)
        FactionDescriptionLabel->set_text(std::move(text));
}

void FactionsView::ShowLoyalty(std::int32_t loyalty) {
    if (FactionLoyaltyLabel)
        FactionLoyaltyLabel->set_text(Decimal(loyalty));
}

void FactionsView::ShowBonusLoyalty(std::int32_t loyalty) {
    if (!BonusLoyaltyLabel)
        return;
    // The bracketed codes are the label's colour markup: the first colours the word, and [-]
    // returns to the label's own colour for the number. If the word is "Loyalty" and the amount 5,
    // the text is "[06ffff]Loyalty[-] +5".
    const std::string text = "[06ffff]" + ferrox::ToUtf8(Strings::GetString("IDS_LOYALTY").Get()) +
                             "[-] +" + std::to_string(loyalty);
    BonusLoyaltyLabel->set_text(ferrox::NewString(text.c_str()));
}

void FactionsView::ShowIsHandler(bool isHandler) {
    if (IsHandlerLabel)
        IsHandlerLabel->get_gameObject()->SetActive(isHandler);
}

void FactionsView::ShowBonusStatLabel(std::int32_t value, ferrox::StringRef name) {
    if (!BonusStatLabel)
        return;
    // With the name "Attack" and the value 3 the label reads "Attack + 3"; a null name leaves the
    // part before the plus sign empty.
    const std::string text =
        (name ? ferrox::ToUtf8(name.Get()) : std::string()) + " + " + std::to_string(value);
    BonusStatLabel->set_text(ferrox::NewString(text.c_str()));
}

// Each of the five objects is set on every call, so the one for the previous stat is switched off.
// The enum names differ from the widget names: EPvE shows BonusEnergy, EPvP shows BonusStamina and
// HP shows BonusPower. A stat outside these five hides them all.
void FactionsView::ShowBonusStat(CoreStat stat) {
    SetActive(BonusEnergy, stat == CoreStat::EPvE);
    SetActive(BonusStamina, stat == CoreStat::EPvP);
    SetActive(BonusPower, stat == CoreStat::HP);
    SetActive(BonusOffence, stat == CoreStat::Offense);
    SetActive(BonusDefence, stat == CoreStat::Defense);
}

void FactionsView::ShowCooldown(System::TimeSpan remaining) {
    if (!TimerLabel)
        return;
    // Uses the total hours, cut to a whole number, so that days are not lost: 1 day, 2 hours, 5
    // minutes and 7 seconds give 26, 5 and 7.
    const std::int64_t hours = static_cast<std::int64_t>(remaining.TotalHours());
    TimerLabel->set_nonLocalizedText(Strings::GetStringFormat(
        "IDS_TIME_LEFT", {hours, remaining.Minutes(), remaining.Seconds()}));
}

// The two groups are opposites, and the countdown goes with the unavailable one, since there is a
// time to wait for only then.
void FactionsView::ShowCanRequestAssistance(bool can) {
    SetActive(AssistanceAvailableGroup, can);
    SetActive(AssistanceUnavailableGroup, !can);
    if (TimerLabel)
        TimerLabel->get_gameObject()->SetActive(!can);
}

void RegisterFactionsViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IFactionsViewModel>(image, kFactionsNamespace);
    ferrox::RegisterClass<IFactionItemViewModel>(image, kFactionsNamespace);
    // Registered as a type nested in FactionsRegistration, the class that supplies this factory to
    // the container, although C++ declares it at namespace level.
    ferrox::RegisterClass<FactionItemViewFactory>(image, kFactionsNamespace,
                                                  "FactionsRegistration/FactionItemViewFactory");
    ferrox::RegisterClass<FactionsView>(image, kFactionsNamespace);
    ferrox::RegisterClass<FactionItemView>(image, kFactionsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions
