/*
 * Shows a dialog of agents to pick from for evolution, either the agent to evolve or one to be
 * used up by it. Two show delegates each wrap their request in a mode object and dispatch the same
 * event; the UI state turns that event into a list view model and then into a view on the dialog
 * stack. The mode's type decides both which rows are queried and which callback hears of the pick.
 * A click travels back through the item's action, which exits the dialog first and then reaches
 * the list's HandleSelected. List and items listen to the same play rules signal from creation to
 * destruction, and views must be given their factories before their view model.
 */
#include "UI/Screens/Agents/AgentChoicesList/AgentChoicesList.h"

#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/Strings.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Agents/AgentModes.h"
#include "UI/Screens/Agents/AgentScreenEvents.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Agents/AgentViewHelpers.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;
namespace Fsm = UIIoC::Common::Fsm;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using RowRef = ferrox::Ref<AgentCustomState>;
using ListRef = ferrox::Ref<AgentChoicesListViewModel>;
using ItemVmRef = ferrox::Ref<AgentForEvolutionItemViewModel>;
using ViewRef = ferrox::Ref<AgentChoicesListView>;
using Label = UIIoC::Common::Localization::LabelLocalization;

namespace {

// Used where a string is null, so that bindings and labels receive a string object.
ferrox::StringRef Empty() {
    return ferrox::NewString("");
}

// A null agent or a null id gives an empty key, so the sort in GetConsumees can compare rows
// without testing them first.
std::string IdOf(const ChoiceAgentRef& agent) {
    return agent && agent->id ? agent->id->ToUtf8() : std::string();
}

// The collection's remover. Each item view model subscribes to the play rules when it is made, and
// its OnDestroyed drops that subscription, so an item leaving the list has to be destroyed and not
// just released.
void DestroyItem(ItemRef item) {
    if (item)
        item->Destroy();
}

// A label missing from the prefab is skipped, and null text clears the label instead of leaving
// the previous text on it.
void SetText(const ferrox::Ref<Label>& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(text ? std::move(text) : Empty());
}

} // namespace

// A row's selection: the list's HandleSelected of that row.
#define VORN_CHOICEPICK_FIELDS(F)                                                                  \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::AgentChoicesListViewModel>,     \
      list, ferrox::kFieldPublic)                                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::AgentCustomState>, row, \
      ferrox::kFieldPublic)
// Pairs the list with one row, because the action given to an item takes no arguments and so
// cannot name the row itself. Run tests neither field; MakeItem fills both before it makes the
// action.
class ChoicePick final : public System::Object {
    FERROX_CLASS(ChoicePick, System::Object)
public:
    VORN_CHOICEPICK_FIELDS(FERROX_DECLARE_FIELD)
    ChoicePick() = default;
    void Run() { list->HandleSelected(row); }
};

// Joins the localized word and the number with one space. If the string lookup returns null the
// word is left out but the space stays, so a count of 3 gives " 3".
ferrox::StringRef OwnedText(std::int32_t count) {
    const ferrox::StringRef owned = Localization::Strings::GetString("IDS_OWNED");
    return ferrox::NewString(
        ((owned ? owned->ToUtf8() : std::string()) + " " + std::to_string(count)).c_str());
}

// ---- rows

RowRef AgentCustomState::New(ChoiceAgentRef agent, std::int32_t level) {
    RowRef row = ferrox::New<AgentCustomState>();
    row->agent = std::move(agent);
    row->trainingLevel = level;
    return row;
}

// Compares by content, because GetAgents makes new row objects at every run and their addresses
// would never match. An agent at level 2 equals the same agent at level 2 from an earlier run, but
// not that agent at level 3.
bool AgentCustomState::Same(RowRef a, RowRef b) {
    // With a null on either side the pointers decide: two nulls are the same row, a null and a
    // real row are not.
    if (!a || !b)
        return a.Get() == b.Get();
    return a->agent.Get() == b->agent.Get() && a->trainingLevel == b->trainingLevel;
}

// ---- the list

ListRef AgentChoicesListViewModel::New(ObjectRef info, ferrox::Ref<AgentChoiceMode> mode,
                                       ferrox::Ref<AgentFactory> factory,
                                       ferrox::Ref<System::Action<>> onClose) {
    // All four arguments are tested before anything is allocated or subscribed, so a throw leaves
    // no half-built list listening to the rules. The later calls to RulesOf and _onClose rely on
    // these tests.
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!mode)
        ferrox::corlib::ThrowArgumentNull("mode");
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("factory");
    if (!onClose)
        ferrox::corlib::ThrowArgumentNull("onClose");
    ListRef vm = ferrox::New<AgentChoicesListViewModel>();
    vm->_playInfo = std::move(info);
    vm->_mode = std::move(mode);
    vm->_agentsFactory = std::move(factory);
    vm->_onClose = std::move(onClose);
    // Subscribes last, when every field is set, so a signal cannot reach a list that still lacks
    // its mode or factory. OnDestroyed must name the same method on the same object to take this
    // handler off again.
    RulesOf(vm->_playInfo)
        .add_OnSomeStateChanged(
            System::Action<>::Create<&AgentChoicesListViewModel::HandleChanged>(vm));
    return vm;
}

void AgentChoicesListViewModel::OnDestroyed() {
    // Holds a reference to this list until the base teardown has returned, and serves as the
    // target of the action being removed.
    ListRef keep(this);
    // The test New makes is repeated here because a list that did not come through New may have no
    // rules to unsubscribe from.
    if (IsRules(_playInfo))
        RulesOf(_playInfo).remove_OnSomeStateChanged(
            System::Action<>::Create<&AgentChoicesListViewModel::HandleChanged>(keep));
    IAgentChoicesListViewModel::OnDestroyed();
}

// Picks the query by the mode's type. Any mode other than ChooseSpecificAgentsChoiceMode gets the
// evolvee rows, even one that HandleSelected would later refuse.
ferrox::Ref<AgentChoicesListViewModel::RowList> AgentChoicesListViewModel::GetAgents() {
    if (dynamic_cast<ChooseSpecificAgentsChoiceMode*>(_mode.Get()))
        return GetConsumees();
    return GetEvolvees();
}

// Every owned agent once per level from 1 to its training level (one less at the maximum) at
// which the player holds a copy; the player's order, levels ascending.
ferrox::Ref<AgentChoicesListViewModel::RowList> AgentChoicesListViewModel::GetEvolvees() {
    ferrox::Ref<RowList> rows = RowList::New();
    auto states = RulesOf(_playInfo).GetAgents();
    // No agent list counts as zero agents, so the result is an empty row list and not null.
    const std::int32_t count = states ? states->get_Count() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        auto state = states->get_Item(i);
        if (!state || !state->agentRef)
            continue;
        // At the maximum level the top is lowered by one, so copies already at the maximum are not
        // offered for evolving. With a maximum of 5, an agent at level 5 is looked at for levels 1
        // to 4, and one at level 3 for levels 1 to 3. If the maximum is 1 the loop below does not
        // run at all.
        std::int32_t top = PlayRules::GetTrainingLevel(state.Get());
        if (top == PlayRules::GetAgentMaxTrainingLevel(state->agentRef.Get()))
            --top;
        // Levels without a copy are passed over, and several copies at one level share a row. With
        // a top of 3 and 2, 0 and 1 copies at levels 1, 2 and 3, the agent gets two rows, for
        // levels 1 and 3.
        for (std::int32_t level = 1; level <= top; ++level)
            if (PlayRules::AgentTrainingLevelCount(state.Get(), level) > 0)
                rows->Add(AgentCustomState::New(state->agentRef, level));
    }
    return rows;
}

// What the rules let the evolvee use up at its level, by reference id.
ferrox::Ref<AgentChoicesListViewModel::RowList> AgentChoicesListViewModel::GetConsumees() {
    // The cast is unchecked, so this may run only for a ChooseSpecificAgentsChoiceMode; GetAgents
    // tests the type before calling.
    auto* mode = static_cast<ChooseSpecificAgentsChoiceMode*>(_mode.Get());
    std::vector<ChoiceAgentRef> excluded;
    // A null array is allowed and leaves nothing excluded.
    if (mode->excludedAgents)
        for (std::int32_t i = 0; i < mode->excludedAgents.Length(); ++i)
            if (mode->excludedAgents[i]) // an empty slot excludes nothing
                excluded.push_back(mode->excludedAgents[i]);
    // Collected in a vector first because the rows are sorted before they go into the list.
    // Without an evolvee it stays empty and the dialog shows its empty indicator. Each row carries
    // the mode's own level, since the rules are asked for that one level.
    std::vector<RowRef> found;
    if (mode->evolvee)
        for (const auto& state : RulesOf(_playInfo).GetAgentsToUseForEvolve(
                 mode->evolvee.Get(), excluded, mode->trainingLevel))
            if (state && state->agentRef)
                found.push_back(AgentCustomState::New(state->agentRef, mode->trainingLevel));
    const NameOrder order;
    // The sort is stable, so rows with equal ids keep the order in which the rules returned them
    // and do not swap places from one query to the next.
    std::stable_sort(found.begin(), found.end(), [&](const RowRef& a, const RowRef& b) {
        return order.Less(IdOf(a->agent), IdOf(b->agent));
    });
    ferrox::Ref<RowList> rows = RowList::New();
    for (const auto& row : found)
        rows->Add(row);
    return rows;
}

// Reports the chosen row to whoever opened the dialog. An evolvee pick carries agent and level, as
// its rows span several levels; a consumee pick carries the agent alone, as the opener set the
// level itself. A null row is ignored, and a mode without a callback swallows the pick quietly.
void AgentChoicesListViewModel::HandleSelected(RowRef row) {
    if (!row)
        return;
    if (auto* evolvee = dynamic_cast<DefaultAgentChoiceMode*>(_mode.Get())) {
        // A new state object is made for each pick, so the receiver does not get hold of the
        // list's own row.
        ferrox::Ref<AgentEvolveState> picked = ferrox::New<AgentEvolveState>();
        picked->agent = row->agent;
        picked->trainingLevel = row->trainingLevel;
        if (evolvee->onPicked)
            evolvee->onPicked->Invoke(picked);
        return;
    }
    if (auto* consumee = dynamic_cast<ChooseSpecificAgentsChoiceMode*>(_mode.Get())) {
        if (consumee->onPicked)
            consumee->onPicked->Invoke(row->agent);
        return;
    }
    // Reached when the mode is neither of the two known types. A new mode type needs a branch
    // above as well as a choice in GetAgents.
    ferrox::corlib::ThrowInvalidOperation("Unknown AgentChoiceMode");
}

// Gives every row its own ChoicePick, so each item's action remembers the row it was made for. In
// the dialog the factory is MakeRow, which wraps this action once more: a click runs ClosingPick,
// then ChoicePick, then HandleSelected.
ItemRef AgentChoicesListViewModel::MakeItem(RowRef row) {
    ferrox::Ref<ChoicePick> pick = ferrox::New<ChoicePick>();
    pick->list = ListRef(this);
    pick->row = row;
    return _agentsFactory->Invoke(row->agent, row->trainingLevel,
                                  System::Action<>::Create<&ChoicePick::Run>(pick));
}

// Query and factory are bound to this list because they read its mode and rules; comparer and
// remover need no instance and are static. The comparer must agree with what MakeItem uses of a
// row, the agent and the level: a field added to the row and shown by the item has to be added to
// Same too.
ferrox::Ref<RowCollection> AgentChoicesListViewModel::agents() {
    return CacheCollection<RowRef, ItemRef>(
        RowCollection::Query::Create<&AgentChoicesListViewModel::GetAgents>(ListRef(this)),
        RowCollection::Comparer::Static(&AgentCustomState::Same),
        RowCollection::Factory::Create<&AgentChoicesListViewModel::MakeItem>(ListRef(this)),
        RowCollection::Remover::Static(&DestroyItem));
}

// Runs the whole query again instead of asking the collection, so the answer does not depend on
// agents() having been read before. Each run builds all rows just to count them.
bool AgentChoicesListViewModel::ReadEmpty() {
    return GetAgents()->get_Count() == 0;
}

Readable<bool> AgentChoicesListViewModel::isEmpty() {
    return Cache<bool>(
        System::Func<bool>::Create<&AgentChoicesListViewModel::ReadEmpty>(ListRef(this)));
}

// Asks for the exit without touching the mode, so closing reports no pick to the opener.
void AgentChoicesListViewModel::Close() {
    _onClose->Invoke();
}

// ---- one item

ItemVmRef AgentForEvolutionItemViewModel::New(ObjectRef info, ChoiceAgentRef agent,
                                              std::int32_t trainingLevel,
                                              ferrox::Ref<System::Action<>> onSelected) {
    // The agent and the action are tested here because the readers and Select use them without a
    // test. The level is taken as given.
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!agent)
        ferrox::corlib::ThrowArgumentNull("agent");
    if (!onSelected)
        ferrox::corlib::ThrowArgumentNull("onSelected");
    ItemVmRef vm = ferrox::New<AgentForEvolutionItemViewModel>();
    vm->_info = std::move(info);
    vm->_agent = std::move(agent);
    vm->_trainingLevel = trainingLevel;
    vm->_onSelected = std::move(onSelected);
    // Comes after the fields are set, for the same reason as in the list; OnDestroyed removes the
    // same method again.
    RulesOf(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&AgentForEvolutionItemViewModel::HandleChanged>(vm));
    return vm;
}

void AgentForEvolutionItemViewModel::OnDestroyed() {
    // Keeps this item referenced until its handler is off and the base has finished.
    ItemVmRef keep(this);
    if (IsRules(_info))
        RulesOf(_info).remove_OnSomeStateChanged(
            System::Action<>::Create<&AgentForEvolutionItemViewModel::HandleChanged>(keep));
    IAgentForEvolutionItemViewModel::OnDestroyed();
}

// Writes one getter that caches one reader. Type_ must be the reader's own return type, since it
// also types the function the getter wraps.
#define VORN_CHOICE_ITEM_CACHE(Member_, Type_, Reader_)                                            \
    Readable<Type_> AgentForEvolutionItemViewModel::Member_() {                                    \
        return Cache<Type_>(System::Func<Type_>::Create<&AgentForEvolutionItemViewModel::Reader_>( \
            ItemVmRef(this)));                                                                     \
    }
// This one expands to a name() that returns a Readable of StringRef and gets its value from
// ReadName. A new property needs a line here, a reader, and a binding in the view's Wire.
VORN_CHOICE_ITEM_CACHE(name, ferrox::StringRef, ReadName)
VORN_CHOICE_ITEM_CACHE(photo, ferrox::StringRef, ReadPhoto)
VORN_CHOICE_ITEM_CACHE(background, ferrox::StringRef, ReadBackground)
VORN_CHOICE_ITEM_CACHE(trainingLevel, std::int32_t, ReadLevel)
VORN_CHOICE_ITEM_CACHE(rarity, Rarity, ReadRarity)
VORN_CHOICE_ITEM_CACHE(isAvailable, bool, ReadAvailable)
VORN_CHOICE_ITEM_CACHE(ownedCount, std::int32_t, ReadOwned)
VORN_CHOICE_ITEM_CACHE(factionIcon, ferrox::StringRef, ReadFactionIcon)
#undef VORN_CHOICE_ITEM_CACHE

ferrox::StringRef AgentForEvolutionItemViewModel::ReadName() {
    // A null name is replaced here, and the photo, background and faction icon readers do the same
    // with theirs.
    ferrox::StringRef name = _agent->get_name();
    return name ? name : Empty();
}
ferrox::StringRef AgentForEvolutionItemViewModel::ReadPhoto() {
    return _agent->icon ? _agent->icon : Empty();
}
ferrox::StringRef AgentForEvolutionItemViewModel::ReadBackground() {
    return _agent->backgroundImage ? _agent->backgroundImage : Empty();
}
Rarity AgentForEvolutionItemViewModel::ReadRarity() {
    return _agent->rarity;
}
// Asks for the copies at this row's level and not for the agent as a whole, so an agent listed at
// levels 1 and 3 can show a different number on each row.
std::int32_t AgentForEvolutionItemViewModel::ReadOwned() {
    return RulesOf(_info).GetOwnedAgentsCountAtGivenTrainingLevel(_agent.Get(), _trainingLevel);
}
ferrox::StringRef AgentForEvolutionItemViewModel::ReadFactionIcon() {
    // Both the faction and its small icon may be null; the condition covers the two together
    // before the icon is read.
    return _agent->factionRef && _agent->factionRef->smallIcon ? _agent->factionRef->smallIcon
                                                               : Empty();
}
// Runs the action that New insisted on. For items of the dialog that is ClosingPick::Run, so
// selecting also closes it.
void AgentForEvolutionItemViewModel::Select() {
    _onSelected->Invoke();
}

// ---- the item view

AgentForEvolutionItemView::AgentForEvolutionItemView()
    : NormalFrameColor(0.0f, 0.0f, 1.0f, 1.0f), DisabledFrameColor(1.0f, 1.0f, 1.0f, 1.0f),
      NormalPhotoColor(1.0f, 1.0f, 1.0f, 1.0f), DisabledPhotoColor(0.5f, 0.5f, 0.5f, 1.0f) {}

// Any of the three may be null: Wire then leaves out the image binding, and ShowRarity leaves the
// colours alone. Must come before Wire, which looks at the two image factories once while it
// builds the bindings.
void AgentForEvolutionItemView::Setup(
    ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons,
    ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgrounds,
    ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    _iconBindingFactory = std::move(icons);
    _backgroundBindingFactory = std::move(backgrounds);
    _rarityToColor = std::move(rarityToColor);
}

// Ties each readable of the view model to the Show method that draws it, and the button to Select.
// Needs a view model in place, since it is used without a test; widgets, in contrast, may be
// absent.
void AgentForEvolutionItemView::Wire() {
    using View = AgentForEvolutionItemView;
    const ferrox::Ref<View> self(this);
    const ferrox::Ref<IAgentForEvolutionItemViewModel> vm = get_viewModel();
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowOwned>(self), vm->ownedCount()));
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&View::ShowFaction>(self), vm->factionIcon()));
    // The binding factory may return null, and then nothing is added. The photo itself is passed
    // as a readable object, not as its present value, so the binding can follow changes.
    if (_iconBindingFactory && AgentImage)
        if (ObjectRef b = _iconBindingFactory->Invoke(vm->photo().Object(), AgentImage,
                                                      ferrox::NewString("list_item")))
            AddBinding(std::move(b));
    if (_backgroundBindingFactory && AgentBackground)
        if (ObjectRef b = _backgroundBindingFactory->Invoke(
                vm->background().Object(), AgentBackground, ferrox::NewString("list_item")))
            AddBinding(std::move(b));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowLevel>(self), vm->trainingLevel()));
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&View::ShowName>(self), vm->name()));
    AddBinding(Bindings::ReadableBinding<Rarity>::New(
        System::Action<Rarity>::Create<&View::ShowRarity>(self), vm->rarity()));
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&View::ShowAvailable>(self), vm->isAvailable()));
    // The click goes straight to the view model's Select, without passing through the view.
    if (ItemButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ItemButton, System::Action<>::Create<&IAgentForEvolutionItemViewModel::Select>(vm)));
}

void AgentForEvolutionItemView::ShowOwned(std::int32_t count) {
    SetText(OwnedCountLabel, OwnedText(count));
}
void AgentForEvolutionItemView::ShowFaction(ferrox::StringRef sprite) {
    if (FactionSprite)
        FactionSprite->set_spriteName(sprite ? std::move(sprite) : Empty());
}
void AgentForEvolutionItemView::ShowLevel(std::int32_t level) {
    SetText(TrainingLevelLabel, ferrox::NewString(std::to_string(level).c_str()));
}
void AgentForEvolutionItemView::ShowName(ferrox::StringRef name) {
    // Uses the invariant culture, so the capitals do not depend on the device language: under
    // Turkish rules a small i would get a dotted capital. A null name is passed on as null, and
    // SetText then clears the label.
    SetText(NameLabel, name ? System::Strings::ToUpperInvariant(name.Get()) : nullptr);
}
// Without the colour mapping or the widget array the widgets keep the colours they have. The
// colour is looked up once and shared by all of them, and empty slots in the array are skipped.
void AgentForEvolutionItemView::ShowRarity(Rarity rarity) {
    if (!_rarityToColor || !RarityWidgets)
        return;
    const OndraEngine::Color colour = _rarityToColor->Invoke(rarity);
    for (std::int32_t i = 0; i < RarityWidgets.Length(); ++i)
        if (RarityWidgets[i])
            RarityWidgets[i]->set_color(colour);
}
// Changes frame, photos and button together. With the constructor's colours an available item has
// a blue frame and untinted photos, and an unavailable one a white frame and photos dimmed to half
// brightness. The fields can hold other colours, so the code reads them instead of fixed values.
void AgentForEvolutionItemView::ShowAvailable(bool available) {
    if (FrameWidget)
        FrameWidget->set_color(available ? NormalFrameColor : DisabledFrameColor);
    if (PhotoWidgets)
        for (std::int32_t i = 0; i < PhotoWidgets.Length(); ++i)
            if (PhotoWidgets[i])
                PhotoWidgets[i]->set_color(available ? NormalPhotoColor : DisabledPhotoColor);
    // This is what keeps an unavailable agent from being picked, as Select does not look at
    // availability.
    if (ItemButton)
        ItemButton->set_isEnabled(available);
}

// ---- the list view

void AgentChoicesListView::Setup(ferrox::Ref<AgentForEvolutionItemViewFactory> itemViewFactory) {
    // Has to be called before the first row is made, because CreateItem raises a null reference
    // without this factory.
    _itemViewFactory = std::move(itemViewFactory);
}

ItemViewRef AgentChoicesListView::CreateItem() {
    // Raises instead of returning null, since the placement, binder and remover functions in Wire
    // use the item without testing it.
    if (!_itemViewFactory || !ItemsRoot)
        ferrox::RaiseNullReference();
    ItemViewRef item = _itemViewFactory->Invoke();
    if (!item)
        ferrox::RaiseNullReference();
    // The item goes under ItemsRoot before it is switched on, so whatever reacts to its activation
    // already finds it in its final place in the hierarchy.
    ViewHelpers::PutUnder(item->get_gameObject().Get(), ItemsRoot->get_gameObject().Get());
    item->get_gameObject()->SetActive(true);
    return item;
}

void AgentChoicesListView::ShowEmpty(bool empty) {
    if (EmptyIndicator)
        EmptyIndicator->SetActive(empty);
}

// Runs after the collection binding reports a change and once more from the delayed call in Wire.
void AgentChoicesListView::Reposition() {
    if (ItemsRoot)
        ItemsRoot->Reposition();
}

void AgentChoicesListView::ResetScroll() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

// Binds the empty indicator, the exit button and the rows, then plans the first layout. Each part
// is skipped if its object is missing, so without a VisibilityProvider the dialog still opens and
// closes but shows no rows.
void AgentChoicesListView::Wire() {
    using View = AgentChoicesListView;
    const ViewRef self(this);
    const ferrox::Ref<IAgentChoicesListViewModel> vm = get_viewModel();
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&View::ShowEmpty>(self), vm->isEmpty()));
    if (ExitButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ExitButton, System::Action<>::Create<&IAgentChoicesListViewModel::Close>(vm)));
    if (VisibilityProvider) {
        namespace B = Bindings;
        // The functions are passed in a fixed order: make a row view, place it, remove it, give it
        // its model, take the model away, and lay out again. Taking the model away sets null,
        // which lets the view go of an item view model the collection may destroy.
        AddBinding(B::CreateVirtualCollectionBinding<ItemRef, ItemViewRef>(
            vm->agents(), VisibilityProvider,
            B::RowFactoryDelegate<ItemViewRef>::Create<&View::CreateItem>(self),
            B::ItemPlacementDelegate<ItemViewRef>::Static([](ItemViewRef item, std::int32_t index) {
                // Pads the index to three digits, so that names compared as text keep the list's
                // order: index 7 becomes "007" and 42 becomes "042", whereas a plain "7" would
                // come after "42". The padding covers indexes up to 999; longer numbers are left
                // as they are.
                std::string name = std::to_string(index);
                if (name.size() < 3)
                    name.insert(0, 3 - name.size(), '0');
                item->get_gameObject()->set_name(ferrox::NewString(name).Get());
            }),
            B::RowRemoverDelegate<ItemViewRef>::Static([](ItemViewRef item) {
                // The row is hidden and detached before it is destroyed, so a Reposition that
                // follows no longer finds it among the children of ItemsRoot and leaves no gap for
                // it.
                ferrox::Ref<OndraEngine::GameObject> go = item->get_gameObject();
                go->SetActive(false);
                go->get_transform()->SetParent(nullptr);
                OndraEngine::Object::Destroy(go.Get());
            }),
            B::ItemBinderDelegate<ItemRef, ItemViewRef>::Static(
                [](ItemViewRef item, ItemRef model) { item->set_viewModel(model); }),
            B::ItemUnbinderDelegate<ItemViewRef>::Static(
                [](ItemViewRef item) { item->set_viewModel(nullptr); }),
            System::Action<>::Create<&View::Reposition>(self)));
    }
    if (DelayCall) {
        // The layout is planned at 1 and the scroll reset at 2, in that order, because the start
        // position of the scroll view depends on where the items have been put. Restart comes
        // after both entries are in.
        DelayCall->Add(1, System::Action<>::Create<&View::Reposition>(self));
        DelayCall->Add(2, System::Action<>::Create<&View::ResetScroll>(self));
        DelayCall->Restart();
    }
}

// Drops the delayed calls, which hold this view and would otherwise still lay out and scroll it
// after it was unwired.
void AgentChoicesListView::Unwire() {
    if (DelayCall)
        DelayCall->Clear();
}

// ---- the registration

namespace {

ItemRef MakeItemViewModel(DI::Container* c, ChoiceAgentRef agent, std::int32_t level,
                          ferrox::Ref<System::Action<>> onSelected) {
    // The play rules are looked up at each call and not when the factory is registered, so
    // registering needs no rules yet.
    return AgentForEvolutionItemViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), std::move(agent), level,
        std::move(onSelected));
}

// The list's rows: the pick closes the dialog before it is reported.
#define VORN_CLOSINGPICK_FIELDS(F)                                                                 \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::Action<>>, onSelected, ferrox::kFieldPublic)

} // namespace

// Wraps a row's own action for use in the dialog, so that the list view model can report a pick
// without knowing about the dialog around it.
class ClosingPick final : public System::Object {
    FERROX_CLASS(ClosingPick, System::Object)
public:
    VORN_CLOSINGPICK_FIELDS(FERROX_DECLARE_FIELD)
    ClosingPick() = default;
    void Run() {
        // The exit comes first so that anything the pick's callback opens or dispatches follows
        // this dialog's own exit; in the other order the exit would arrive on top of it. The
        // report still works afterwards, because onSelected leads to a ChoicePick that holds the
        // list and row, and the list's OnDestroyed does not clear its mode.
        container->Resolve<ExitPickAgentsToConsumeForEvolution>()->Invoke();
        onSelected->Invoke();
    }
};

namespace {

// The factory that MakeList hands to the list. It goes on to the registered item factory, so items
// are made the same way here as for any other user of it, with just the closing step added.
ItemRef MakeRow(DI::Container* c, ChoiceAgentRef agent, std::int32_t level,
                ferrox::Ref<System::Action<>> onSelected) {
    ferrox::Ref<ClosingPick> pick = ferrox::New<ClosingPick>();
    pick->container = CRef(c);
    pick->onSelected = std::move(onSelected);
    return c->Resolve<AgentForEvolutionItemViewModelFactory>()->Invoke(
        std::move(agent), level, System::Action<>::Create<&ClosingPick::Run>(pick));
}

// Supplies the list with everything tied to the container: the rules, the row factory and the
// close action. The close button and a pick use the same exit delegate, but the close button
// reports nothing.
ferrox::Ref<IAgentChoicesListViewModel> MakeList(DI::Container* c,
                                                 ferrox::Ref<AgentChoiceMode> mode) {
    return AgentChoicesListViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), std::move(mode),
        AgentFactory::Bind(CRef(c), &MakeRow),
        System::Action<>::Bind(CRef(c), [](DI::Container* c) {
            c->Resolve<ExitPickAgentsToConsumeForEvolution>()->Invoke();
        }));
}

ferrox::Ref<IAgentChoicesListViewModel>
MakeStarted(DI::Container* c, ferrox::Ref<EvtPickAgentsToConsumeForEvolution> e) {
    // A missing event, an event without a mode and a mode of a foreign type all end as null here
    // and are refused by the one test below.
    ferrox::Ref<AgentChoiceMode> mode(e ? dynamic_cast<AgentChoiceMode*>(e->mode.Get()) : nullptr);
    if (!mode)
        ferrox::corlib::ThrowArgumentNull("mode");
    return c->Resolve<AgentChoicesListViewModelFactory>()->Invoke(std::move(mode));
}

// The first name is the key under which Register stores the object; the second is the prefab that
// key instantiates. MakeAppearance resolves by the key and uses the prefab name in its error.
constexpr const char* kListObject = "AgentChoicesList";
constexpr const char* kListPrefab = "AgentChoicesDialog";

// The list's object, its view given the item views' factory (resolved when an item is made) and
// bound, on the dialog stack.
ObjectRef MakeAppearance(DI::Container* c, ferrox::Ref<IAgentChoicesListViewModel> vm) {
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kListObject));
    ViewRef view = go->GetComponent<AgentChoicesListView>();
    // Names the prefab and the expected class, so a prefab without the view script fails at once
    // with the place to look, and not later on a null view.
    if (!view)
        Common::RegistrationDetail::RaiseMissingComponent(ferrox::NewString(kListPrefab).Get(),
                                                          ferrox::ClassOf<AgentChoicesListView>());
    view->Setup(AgentForEvolutionItemViewFactory::Bind(CRef(c), [](DI::Container* c) {
        return c->Resolve<AgentForEvolutionItemViewFactory>()->Invoke();
    }));
    // Follows Setup on purpose: once the view is bound to a view model it may ask for rows, and
    // those need the item factory.
    view->set_viewModel(std::move(vm));
    return c->Resolve<Common::UpTweenedStackedDialogAppearanceFactory>()->Invoke(go);
}

} // namespace

// Enters everything the dialog needs into the container. The entries refer to each other by type
// or name and are resolved when used, so their order in this method does not matter to them.
void AgentChoicesListRegistration::Register(DI::Container* container) {
    const CRef c(container);
    c->Register<ShowPickAgentsToConsumeForEvolution>([](CRef c) {
        return ShowPickAgentsToConsumeForEvolution::Bind(
            c, [](DI::Container* c, std::int32_t level, EvolveAgentRef evolvee,
                  ferrox::ArrayRef<EvolveAgentRef> excluded, ferrox::Ref<ConsumeePicked> picked) {
                ferrox::Ref<ChooseSpecificAgentsChoiceMode> mode =
                    ferrox::New<ChooseSpecificAgentsChoiceMode>();
                // The mode is filled completely before the event goes out, since the list reads
                // its level, evolvee and exclusions as soon as it is queried.
                mode->trainingLevel = level;
                mode->evolvee = std::move(evolvee);
                mode->excludedAgents = std::move(excluded);
                mode->onPicked = std::move(picked);
                ferrox::Ref<EvtPickAgentsToConsumeForEvolution> evt =
                    ferrox::New<EvtPickAgentsToConsumeForEvolution>();
                evt->mode = mode;
                Common::Dispatch(CRef(c), evt);
            });
    });
    // Uses the same event and so the same dialog as the consumee request above. The mode type
    // alone tells the two apart, and this one needs nothing but the callback, as the rows come
    // from the player's own agents.
    c->Register<ShowPickEvolvee>([](CRef c) {
        return ShowPickEvolvee::Bind(c, [](DI::Container* c, ferrox::Ref<EvolveePicked> picked) {
            ferrox::Ref<DefaultAgentChoiceMode> mode = ferrox::New<DefaultAgentChoiceMode>();
            mode->onPicked = std::move(picked);
            ferrox::Ref<EvtPickAgentsToConsumeForEvolution> evt =
                ferrox::New<EvtPickAgentsToConsumeForEvolution>();
            evt->mode = mode;
            Common::Dispatch(CRef(c), evt);
        });
    });
    c->Register<AgentForEvolutionItemViewModelFactory>(
        [](CRef c) { return AgentForEvolutionItemViewModelFactory::Bind(c, &MakeItemViewModel); });
    c->Register<AgentForEvolutionItemViewFactory>([](CRef c) {
        return AgentForEvolutionItemViewFactory::Bind(c, [](DI::Container* c) {
            ItemViewRef item = Tools::Spawn<AgentForEvolutionItemView>(
                CRef(c), ferrox::NewString("AgentForEvolutionItemView"));
            // TryResolve lets a container without these three registrations still produce an item;
            // the view tests each of them before use.
            item->Setup(c->TryResolve<Common::Asset::AgentIconBindingFactory>(),
                        c->TryResolve<Common::Asset::AgentBackgroundBindingFactory>(),
                        c->TryResolve<Common::Mappers::RarityToColor>());
            return item;
        });
    });
    // The state gets two steps: the first makes a view model from the start event, the second an
    // appearance from that view model. An event of another type becomes null in the cast, and
    // MakeStarted then throws.
    c->Register<Fsm::IState>(ferrox::NewString("AgentChoicesListUIState"), [](CRef c) {
        auto viewModels = Common::StartedViewModelFactory::Bind(
            c, [](DI::Container* c, ObjectRef evt) -> ObjectRef {
                return MakeStarted(
                    c, ferrox::Ref<EvtPickAgentsToConsumeForEvolution>(
                           dynamic_cast<EvtPickAgentsToConsumeForEvolution*>(evt.Get())));
            });
        auto appearances =
            Common::ViewAppearanceFactory::Bind(c, [](DI::Container* c, ObjectRef vm) -> ObjectRef {
                return c->Resolve<AgentChoicesListAppearanceFactory>()->Invoke(
                    ferrox::Ref<IAgentChoicesListViewModel>(
                        dynamic_cast<IAgentChoicesListViewModel*>(vm.Get())));
            });
        return ObjectRef(Common::StartableUIState::New<EvtPickAgentsToConsumeForEvolution>(
            viewModels, appearances));
    });
    c->Register<AgentChoicesListViewModelFactory>(
        [](CRef c) { return AgentChoicesListViewModelFactory::Bind(c, &MakeList); });
    c->Register<AgentChoicesListAppearanceFactory>(
        [](CRef c) { return AgentChoicesListAppearanceFactory::Bind(c, &MakeAppearance); });
    // Resolving this name instantiates the prefab, which gives MakeAppearance the object it
    // searches for the view.
    c->Register<OndraEngine::GameObject>(ferrox::NewString(kListObject), [](CRef c) {
        return Common::RegistrationDetail::Instantiate(*c, ferrox::NewString(kListPrefab).Get());
    });
}

// ---- reflection

VORN_DESCRIBE_SHELL_DELEGATE(AgentFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentForEvolutionItemViewFactory)

FERROX_DESCRIBE(AgentChoiceMode) {}
// The field lists used here are the same macros that declare the members, so a field added to a
// list is both declared and recorded. A field written directly into a class would be missing from
// its description.
FERROX_DESCRIBE(DefaultAgentChoiceMode){VORN_DEFAULTAGENTCHOICEMODE_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(ChooseSpecificAgentsChoiceMode){
    VORN_CHOOSESPECIFICAGENTSCHOICEMODE_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AgentCustomState){
    VORN_AGENTCUSTOMSTATE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(ChoicePick){
    VORN_CHOICEPICK_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(ClosingPick){
    VORN_CLOSINGPICK_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IAgentForEvolutionItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IAgentChoicesListViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AgentChoicesListViewModel) {
    VORN_AGENTCHOICESLISTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
FERROX_DESCRIBE(AgentForEvolutionItemViewModel) {
    VORN_AGENTFOREVOLUTIONITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Select);
}
FERROX_DESCRIBE(AgentForEvolutionItemView){VORN_AGENTFOREVOLUTIONITEMVIEW_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AgentChoicesListView){
    VORN_AGENTCHOICESLISTVIEW_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AgentChoicesListRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Enters the described classes into the image, with base classes ahead of those derived from them.
// A new class needs its description above and a line here.
void RegisterAgentChoicesListClasses(ferrox::Image& image) {
    const char* ns = kAgentChoicesListNamespace;
    ferrox::RegisterClass<AgentChoiceMode>(image, ns);
    ferrox::RegisterClass<DefaultAgentChoiceMode>(image, ns);
    ferrox::RegisterClass<ChooseSpecificAgentsChoiceMode>(image, ns);
    ferrox::RegisterClass<AgentCustomState>(image, ns);
    ferrox::RegisterClass<ChoicePick>(image, ns);
    ferrox::RegisterClass<ClosingPick>(image, ns);
    ferrox::RegisterClass<IAgentForEvolutionItemViewModel>(image, ns);
    ferrox::RegisterClass<IAgentChoicesListViewModel>(image, ns);
    ferrox::RegisterClass<AgentChoicesListViewModel>(image, ns);
    ferrox::RegisterClass<AgentForEvolutionItemViewModel>(image, ns);
    ferrox::RegisterClass<AgentForEvolutionItemView>(image, ns);
    ferrox::RegisterClass<AgentChoicesListView>(image, ns);
    ferrox::RegisterClass<AgentFactory>(image, ns);
    ferrox::RegisterClass<AgentForEvolutionItemViewFactory>(image, ns);
    // The registration goes under the registry namespace, and the three delegates after it under
    // the agents namespace, unlike the classes before them, which share the list's own.
    ferrox::RegisterClass<AgentChoicesListRegistration>(image, "Vorn.Tarnwick.Registry");
    ferrox::RegisterClass<AgentForEvolutionItemViewModelFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentChoicesListViewModelFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentChoicesListAppearanceFactory>(image, kAgentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList

namespace Vorn::Tarnwick::UIIoC::Game::Agents {
// These three are described in the outer namespace because they belong to it, which matches the
// kAgentsNamespace they are registered under.
VORN_DESCRIBE_SHELL_DELEGATE(AgentForEvolutionItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentChoicesListViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentChoicesListAppearanceFactory)
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
