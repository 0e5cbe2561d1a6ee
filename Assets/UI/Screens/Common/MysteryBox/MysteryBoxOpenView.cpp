/*
 * Turns the view model of the box-opening screen into widgets, and supplies the reward card and
 * the portrait choice of a tile. Wire binds values, lists and button commands; the Show methods
 * and HandleUpdatePrice are the callbacks that write a bound value into its label, sprite or
 * button. OnStateChanged switches the phases: Wire calls it once for the current phase, and the
 * view model's event calls it for later ones. The factories given to Setup have to arrive before
 * wiring, and Unwire takes back what Wire attached outside the binding list.
 */
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpenView.h"

#include "Foundation/Plexa/CompositeFormat.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxPurchase.h"
#include "engine-api/Utilities/Random.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen {

namespace {
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Purchase = MysteryBoxPurchase;

// A missing object is skipped, so a prefab that lacks one of the groups still gets the rest of the
// phase change.
void Show(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}
// Switches the button's whole game object on or off. CloseButton is handled differently: the phase
// code only changes its isEnabled and leaves its object alone.
void ShowButton(const ferrox::Ref<UIButton>& button, bool active) {
    if (button)
        button->get_gameObject()->SetActive(active);
}
// Uses set_nonLocalizedText because callers pass finished text, such as a price or an agent's
// name, and not a key that the label would have to look up.
void SetLabel(const ferrox::Ref<VORN_MBOPEN_LABEL>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text);
}
// Converts to UTF-8 because the result goes into CompositeFormat as a native string; the callers
// turn the finished text back into a runtime string.
std::string Localized(const char* key) {
    return ferrox::ToUtf8(Localization::Strings::GetString(key).Get());
}
// "[06FFFF]{0}[-] {1}" of the stat's localized name and its value.
ferrox::StringRef StatText(const char* key, std::int32_t value) {
    // If the key's text is "Speed" and the value 12, the label gets "[06FFFF]Speed[-] 12": the
    // tags colour only the name, and the number keeps the label's own colour.
    return ferrox::NewString(
        Plexa::CompositeFormat("[06FFFF]{0}[-] {1}", {Localized(key), value}).c_str());
}
} // namespace

// Describes the class to the runtime. The fields come from the same macro list that declares them
// in the header, but the methods are listed by hand, so a new method that the runtime should know
// needs its own line here. MoveLeft and MoveRight are not listed; Wire reaches them through their
// member pointers.
FERROX_DESCRIBE(MysteryBoxOpenView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXOPENVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, OnStateChanged);
    FERROX_METHOD(builder, HandleUpdatePrice);
    FERROX_METHOD(builder, ShowFreeCount);
    FERROX_METHOD(builder, ShowAgentName);
    FERROX_METHOD(builder, ShowAgentOffense);
    FERROX_METHOD(builder, ShowAgentDefense);
    FERROX_METHOD(builder, ShowAgentColor);
    FERROX_METHOD(builder, CreateItem);
    FERROX_METHOD(builder, PlaceItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, StartDatabaseAnimation);
    FERROX_METHOD(builder, OnItemAnimationFinished);
    FERROX_METHOD(builder, OnItemShuffleFinished);
    FERROX_METHOD(builder, OnItemSelectionFinished);
    FERROX_METHOD(builder, CreateFanfareItem);
    FERROX_METHOD(builder, PlaceFanfareItem);
    FERROX_METHOD(builder, RemoveFanfareItem);
    FERROX_METHOD(builder, RepositionItems);
    FERROX_METHOD(builder, RepositionAgents);
    FERROX_METHOD(builder, StartFanfareGroupAnimation);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, MoveSelection);
    FERROX_METHOD(builder, GetObjectIndex);
}

void MysteryBoxOpenView::Setup(
    ferrox::Ref<Asset::IconSetterFactory> iconSetterFactory,
    ferrox::Ref<System::Object> progressIndicator, ferrox::Ref<Asset::Icon> fallbackIcon,
    ferrox::Ref<Asset::AgentIconBindingFactory> iconBindingFactory,
    ferrox::Ref<Asset::AgentBackgroundBindingFactory> backBindingFactory) {
    // The arguments come in by value, so moving them passes the reference on without taking a
    // second one.
    _iconSetterFactory = std::move(iconSetterFactory);
    _progressIndicator = std::move(progressIndicator);
    _fallbackIcon = std::move(fallbackIcon);
    _iconBindingFactory = std::move(iconBindingFactory);
    _backBindingFactory = std::move(backBindingFactory);
}

// Each case sets both groups and the close button itself instead of counting on what the previous
// phase left. That lets Wire call it with whichever phase is current. A value outside the three
// cases changes nothing.
void MysteryBoxOpenView::OnStateChanged(MysteryBoxOpenState state) {
    switch (state) {
    case MysteryBoxOpenState::Open:
        Show(DatabaseGroup, true);
        Show(FanfareGroup, false);
        // Closing stays blocked through the opening and the pending purchase; the fanfare case
        // turns the button on again.
        if (CloseButton)
            CloseButton->set_isEnabled(false);
        // The tiles' grid is laid out before their animation starts, so that the animation begins
        // from the grid places.
        RepositionItems();
        StartDatabaseAnimation();
        break;
    case MysteryBoxOpenState::Thinking:
        Show(DatabaseGroup, false);
        Show(FanfareGroup, false);
        if (CloseButton)
            CloseButton->set_isEnabled(false);
        break;
    case MysteryBoxOpenState::Fanfare:
        Show(DatabaseGroup, false);
        Show(FanfareGroup, true);
        // The order counts here: the cards get their places, then the scroll goes back to its
        // start, and only then is the first card centred on the basis of those positions.
        RepositionAgents();
        if (AgentsScroll)
            AgentsScroll->ResetPosition();
        // Forgets the card of an earlier fanfare, so the first card counts as newly centred even
        // if it is the same object as last time.
        _centeredObject = nullptr;
        // Without a grid, or with a grid that has no children, CenterOn gets null. Asking for
        // child 0 of an empty grid would be out of range.
        CenterOn(AgentsRoot && AgentsRoot->get_transform()->get_childCount() > 0
                     ? AgentsRoot->get_transform()->GetChild(0)
                     : nullptr);
        StartFanfareGroupAnimation();
        if (CloseButton)
            CloseButton->set_isEnabled(true);
        break;
    }
}

// A null price returns early and leaves the labels with the text they had.
void MysteryBoxOpenView::HandleUpdatePrice(ferrox::Ref<IPricedViewModel> price) {
    if (!price)
        return;
    // One sale flag is read once and applies to all three amounts, so the labels for 1, 3 and 10
    // cannot disagree about a sale.
    const bool onSale = price->isOnSale()->get_value();
    SetLabel(Buy1ButtonPrice, Purchase::PriceText(price->curentPrice()->get_value(),
                                                  price->commonPrice()->get_value(), onSale));
    SetLabel(Buy3ButtonPrice, Purchase::PriceText(price->curentPrice3()->get_value(),
                                                  price->commonPrice3()->get_value(), onSale));
    SetLabel(Buy10ButtonPrice, Purchase::PriceText(price->curentPrice10()->get_value(),
                                                   price->commonPrice10()->get_value(), onSale));
}

// The free opening and the purchase of one box take each other's place. Count 0 shows the two
// buttons for buying one; count 2 hides them and shows the two free buttons. The buttons for 3 and
// 10 are not touched.
void MysteryBoxOpenView::ShowFreeCount(std::int32_t count) {
    ShowButton(Buy1Button, count == 0);
    ShowButton(Buy1ButtonLong, count == 0);
    ShowButton(FreeButton, count > 0);
    ShowButton(FreeButtonLong, count > 0);
    // The text is built for count 0 as well, when the free buttons are hidden. With count 2 it is
    // the free text, a space, the cross text and a coloured 2, and both layouts get the same
    // string.
    const ferrox::StringRef text = ferrox::NewString(
        Plexa::CompositeFormat("{0} {1}[FCC800]{2}[-]",
                               {Localized("IDS_FREE"), Localized("IDS_CROSS"), count})
            .c_str());
    SetLabel(FreeButtonLabel, text);
    SetLabel(FreeButtonLabelLong, text);
}

// A null name gives an empty label, so ToUpperInvariant is called only with a real string.
// Invariant casing keeps the result independent of the device's culture.
void MysteryBoxOpenView::ShowAgentName(ferrox::StringRef name) {
    SetLabel(AgentNameLabel,
             name ? System::Strings::ToUpperInvariant(name.Get()) : ferrox::NewString(""));
}
void MysteryBoxOpenView::ShowAgentOffense(std::int32_t offense) {
    if (AgentOffenseLabel)
        AgentOffenseLabel->set_text(StatText("IDS_SPEED", offense));
}
void MysteryBoxOpenView::ShowAgentDefense(std::int32_t defense) {
    if (AgentDefenseLabel)
        AgentDefenseLabel->set_text(StatText("IDS_STEALTH", defense));
}
// The colour goes to AgentRealNameLabel, while ShowAgentName writes to AgentNameLabel; they are
// two separate widgets.
void MysteryBoxOpenView::ShowAgentColor(OndraEngine::Color color) {
    if (AgentRealNameLabel)
        AgentRealNameLabel->set_color(color);
}

// The collections are bound before the first OnStateChanged call, because the phase code works on
// the tiles and cards that those bindings create. The view model is used without a test, so one
// has to be set before wiring.
void MysteryBoxOpenView::Wire() {
    // The carousel's centring sits on the cards' grid.
    if (!AgentsScrollCenter && AgentsRoot)
        AgentsScrollCenter = AgentsRoot->get_gameObject()->GetComponent<UICenterOnChild>();
    const ferrox::Ref<IMysteryBoxOpenViewModel> vm = get_viewModel();
    const ferrox::Ref<MysteryBoxOpenView> self(this);
    // A button the prefab lacks is passed over. The others are handed to AddBinding, so Unwire has
    // no line for them, unlike the arrow delegates further down.
    const auto button = [&](const ferrox::Ref<UIButton>& widget,
                            ferrox::Ref<System::Action<>> act) {
        if (widget)
            AddBinding(Bindings::UIButtonBinding::Create(widget, std::move(act)));
    };
    button(CloseButton, System::Action<>::Create<&IMysteryBoxOpenViewModel::Close>(vm));
    // Both lists are new for each wiring and exist before the collection bindings, whose callbacks
    // can then rely on them.
    _databaseViews = OpenItemViewList::New();
    _fanfareItems = FanfareItemViewList::New();
    using Tiles = Bindings::ObservableCollectionBinding<ferrox::Ref<IMysteryBoxOpenItemViewModel>,
                                                        ferrox::Ref<MysteryBoxOpenItemView>>;
    // The last argument is an empty action because the tiles are laid out on entering the open
    // phase and by the delayed call. The cards' binding passes RepositionAgents in the same place.
    AddBinding(Tiles::Create(vm->items(),
                             Tiles::Factory::Create<&MysteryBoxOpenView::CreateItem>(self),
                             Tiles::Placer::Create<&MysteryBoxOpenView::PlaceItem>(self),
                             Tiles::Remover::Create<&MysteryBoxOpenView::RemoveItem>(self),
                             System::Action<>::Static([] {})));
    using Cards =
        Bindings::ObservableCollectionBinding<ferrox::Ref<IMysteryBoxFanfareItemViewModel>,
                                              ferrox::Ref<MysteryBoxFanfareItemView>>;
    AddBinding(Cards::Create(
        vm->fanfareItems(), Cards::Factory::Create<&MysteryBoxOpenView::CreateFanfareItem>(self),
        Cards::Placer::Create<&MysteryBoxOpenView::PlaceFanfareItem>(self),
        Cards::Remover::Create<&MysteryBoxOpenView::RemoveFanfareItem>(self),
        System::Action<>::Create<&MysteryBoxOpenView::RepositionAgents>(self)));
    // These four bindings describe one agent, the one the view model has selected for the
    // carousel; the values printed on the cards are bound by each card itself.
    AddBinding(Bindings::ReadableBinding<OndraEngine::Color>::New(
        System::Action<OndraEngine::Color>::Create<&MysteryBoxOpenView::ShowAgentColor>(self),
        vm->agentRarityColor()));
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&MysteryBoxOpenView::ShowAgentName>(self),
        vm->agentName()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&MysteryBoxOpenView::ShowAgentOffense>(self),
        vm->agentOffense()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&MysteryBoxOpenView::ShowAgentDefense>(self),
        vm->agentDefense()));
    AddBinding(Bindings::ReadableBinding<ferrox::Ref<IPricedViewModel>>::New(
        System::Action<ferrox::Ref<IPricedViewModel>>::Create<
            &MysteryBoxOpenView::HandleUpdatePrice>(self),
        vm->price()));
    // Each lambda has its count written in and captures nothing, so the bound action carries only
    // the view model. The default case means 10: buy(5) would buy 10, so another pack size needs a
    // case of its own.
    const auto buy = [&](std::int32_t count) {
        switch (count) {
        case 1:
            return System::Action<>::Bind(vm, [](IMysteryBoxOpenViewModel* m) { m->Buy(1); });
        case 3:
            return System::Action<>::Bind(vm, [](IMysteryBoxOpenViewModel* m) { m->Buy(3); });
        default:
            return System::Action<>::Bind(vm, [](IMysteryBoxOpenViewModel* m) { m->Buy(10); });
        }
    };
    // The free buttons call Open, while the purchase buttons go through Buy with a count.
    button(FreeButton, System::Action<>::Create<&IMysteryBoxOpenViewModel::Open>(vm));
    button(FreeButtonLong, System::Action<>::Create<&IMysteryBoxOpenViewModel::Open>(vm));
    button(Buy1Button, buy(1));
    button(Buy1ButtonLong, buy(1));
    button(Buy3Button, buy(3));
    button(Buy3ButtonLong, buy(3));
    // Ten has no counterpart among the long buttons, so there is a single binding for it.
    button(Buy10Button, buy(10));
    // Kept in fields because Unwire has to give EventDelegate::Remove the same objects that were
    // added here. They are created even if a button is missing; only the adding depends on the
    // button.
    _moveLeftDelegate =
        EventDelegate::New(System::Action<>::Create<&MysteryBoxOpenView::MoveLeft>(self));
    _moveRightDelegate =
        EventDelegate::New(System::Action<>::Create<&MysteryBoxOpenView::MoveRight>(self));
    if (MoveLeftButton)
        EventDelegate::Add(MoveLeftButton->onClick.Get(), _moveLeftDelegate);
    if (MoveRightButton)
        EventDelegate::Add(MoveRightButton->onClick.Get(), _moveRightDelegate);
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&MysteryBoxOpenView::ShowFreeCount>(self),
        vm->inventoryCount()));
    // Stored so that Unwire can pass the same handler to remove_OnStateChanged.
    _stateHandler = StateChangedHandler::Create<&MysteryBoxOpenView::OnStateChanged>(self);
    vm->add_OnStateChanged(_stateHandler);
    // The event reports later changes only, so the phase the view model is already in is applied
    // by hand once.
    OnStateChanged(vm->state()->get_value());
    // Schedules one more layout of the tiles, besides the one made on entering the open phase.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&MysteryBoxOpenView::RepositionItems>(self));
        DelayCall->Restart();
    }
    for (const auto& curve : FanfareCurves())
        if (curve)
            curve->CollectElements();
}

// Undoes what Wire attached by itself, then leaves the rest to the base class. The base call stays
// last because the view model is still needed above it. Each reference is tested, so a view with
// missing widgets passes through as well.
void MysteryBoxOpenView::Unwire() {
    if (MoveLeftButton && _moveLeftDelegate)
        EventDelegate::Remove(MoveLeftButton->onClick.Get(), _moveLeftDelegate.Get());
    if (MoveRightButton && _moveRightDelegate)
        EventDelegate::Remove(MoveRightButton->onClick.Get(), _moveRightDelegate.Get());
    _moveLeftDelegate = nullptr;
    _moveRightDelegate = nullptr;
    // Without a view model there is nothing to unsubscribe from; the stored handler is dropped in
    // either case.
    if (ferrox::Ref<IMysteryBoxOpenViewModel> vm = get_viewModel())
        if (_stateHandler)
            vm->remove_OnStateChanged(_stateHandler);
    _stateHandler = nullptr;
    // A fanfare that is still running is ended, so it does not go on animating a view that has
    // lost its bindings. A finished one is only released.
    if (_fanfareAnimation && _fanfareAnimation->IsRunning())
        _fanfareAnimation->Terminate();
    _fanfareAnimation = nullptr;
    // Drops the layout call that Wire scheduled, which could otherwise still arrive after
    // unwiring.
    if (DelayCall)
        DelayCall->Clear();
    FerroxBehaviourView::Unwire();
}

// ---- a reward card

FERROX_DESCRIBE(MysteryBoxFanfareItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXFANFAREITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, ShowRarityColor);
    FERROX_METHOD(builder, ShowTrainingLevel);
    FERROX_METHOD(builder, ShowLevel);
    FERROX_METHOD(builder, ShowLevelMax);
}

// Has to run before Wire, which reads both factories once. A card wired without them gets no
// picture bindings, though its colour and levels are still bound.
void MysteryBoxFanfareItemView::Setup(
    ferrox::Ref<Asset::AgentIconBindingFactory> iconBindingFactory,
    ferrox::Ref<Asset::AgentBackgroundBindingFactory> backBindingFactory) {
    _iconBindingFactory = std::move(iconBindingFactory);
    _backBindingFactory = std::move(backBindingFactory);
}

// Tints all frame sprites alike. The array may be unassigned and single slots may be empty; an
// empty slot is passed over and the loop goes on.
void MysteryBoxFanfareItemView::ShowRarityColor(OndraEngine::Color color) {
    if (ImageFrames)
        for (std::int32_t i = 0; i < ImageFrames.Length(); ++i)
            if (ferrox::Ref<UISprite> frame = ImageFrames[i])
                frame->set_color(color);
}
void MysteryBoxFanfareItemView::ShowTrainingLevel(std::int32_t level) {
    if (TrainingLevelLabel)
        TrainingLevelLabel->set_text(ferrox::NewString(std::to_string(level).c_str()));
}
// The number goes through the string table, so the wording around it follows the language, while
// the other two labels of the card are built from plain digits.
void MysteryBoxFanfareItemView::ShowLevel(std::int32_t level) {
    if (LevelLabel)
        LevelLabel->set_text(Localization::Strings::GetStringFormat("IDS_LVL_X", {level}));
}
// A maximum of 40 appears as "/40": the slash belongs to this label and not to LevelLabel.
void MysteryBoxFanfareItemView::ShowLevelMax(std::int32_t level) {
    if (LevelMaxLabel)
        LevelMaxLabel->set_text(ferrox::NewString(("/" + std::to_string(level)).c_str()));
}

void MysteryBoxFanfareItemView::Wire() {
    const ferrox::Ref<IMysteryBoxFanfareItemViewModel> vm = get_viewModel();
    const ferrox::Ref<MysteryBoxFanfareItemView> self(this);
    // Both the factory and the binding it returns are tested, so nothing null reaches AddBinding.
    if (_iconBindingFactory)
        if (ferrox::Ref<System::Object> b = _iconBindingFactory->Invoke(
                vm->iconId().Object(), Image, ferrox::NewString("list_item")))
            AddBinding(b);
    if (_backBindingFactory)
        if (ferrox::Ref<System::Object> b = _backBindingFactory->Invoke(
                vm->backIconId().Object(), BackImage, ferrox::NewString("list_item")))
            AddBinding(b);
    AddBinding(Bindings::ReadableBinding<OndraEngine::Color>::New(
        System::Action<OndraEngine::Color>::Create<&MysteryBoxFanfareItemView::ShowRarityColor>(
            self),
        vm->rarityColor()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&MysteryBoxFanfareItemView::ShowTrainingLevel>(self),
        vm->trainingLevel()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&MysteryBoxFanfareItemView::ShowLevel>(self),
        vm->level()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&MysteryBoxFanfareItemView::ShowLevelMax>(self),
        vm->levelMax()));
}

// ---- a database tile

FERROX_DESCRIBE(MysteryBoxOpenItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXOPENITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, GetIcon);
    FERROX_METHOD(builder, GetRandomIcon);
    FERROX_METHOD(builder, SetIcon);
    FERROX_METHOD(builder, StartAnimation);
    FERROX_METHOD(builder, StartShuffleAnimation);
    FERROX_METHOD(builder, StartSelectionAnimation);
    FERROX_METHOD(builder, RaiseAnimationFinished);
    FERROX_METHOD(builder, RaiseShuffleFinished);
    FERROX_METHOD(builder, RaiseSelectionFinished);
}

// Hands out the icons in list order and remembers the next position in _agentIndex. With three
// agents and a start at 0, the calls return the icons of 0, 1, 2 and then 0 again.
ferrox::StringRef MysteryBoxOpenItemView::GetIcon() {
    const ferrox::Ref<IMysteryBoxOpenItemViewModel> vm = get_viewModel();
    ferrox::Ref<AgentList> all = vm ? vm->allAgents()->get_value() : nullptr;
    if (!all || all->Count() == 0)
        return nullptr;
    // The list can be shorter than at the last call. With _agentIndex at 5 and three agents left,
    // the round restarts at 0 instead of reading past the end.
    const std::int32_t i = _agentIndex < all->Count() ? _agentIndex : 0;
    // Wraps before storing, so the kept index is valid for the present list: with three agents, i
    // = 2 stores 0.
    _agentIndex = i + 1 >= all->Count() ? 0 : i + 1;
    // An empty slot gives no icon, but the index has already moved on, so the next call tries the
    // following agent.
    return (*all)[i] ? (*all)[i]->icon : nullptr;
}

// The sign of rewardIndex decides the source: 0 or more picks that entry of the rewards, a
// negative value picks at random among all agents of the box.
ferrox::StringRef MysteryBoxOpenItemView::GetRandomIcon() {
    const ferrox::Ref<IMysteryBoxOpenItemViewModel> vm = get_viewModel();
    if (!vm)
        return nullptr;
    const std::int32_t reward = vm->rewardIndex()->get_value();
    // A reward that cannot be found gives no icon and does not fall through to the random pick,
    // which could show an agent that was not won. With two rewards, index 1 gives the second one's
    // icon and index 2 gives none.
    if (reward >= 0) {
        ferrox::Ref<AgentList> rewards = vm->rewards()->get_value();
        if (rewards && reward < rewards->Count() && (*rewards)[reward])
            return (*rewards)[reward]->icon;
        return nullptr;
    }
    ferrox::Ref<AgentList> all = vm->allAgents()->get_value();
    if (!all || all->Count() == 0)
        return nullptr;
    // Passing the count as the upper bound relies on the integer range leaving its maximum out.
    // The empty list is ruled out above, so there is at least one index to draw.
    ferrox::Ref<AgentRef> agent = (*all)[OndraEngine::Random::RangeInt(0, all->Count())];
    return agent ? agent->icon : nullptr;
}

// A further view class of this screen needs its own FERROX_DESCRIBE block and a line here.
void RegisterMysteryBoxOpenViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MysteryBoxOpenItemView>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxOpenView>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxFanfareItemView>(image, kNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen
