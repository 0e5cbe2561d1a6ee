/*
 * Lets a player choose one agent from a queried list, from view models through widgets to the
 * container registrations. A start event makes the state built by BuildState resolve a view model
 * and an appearance; the view model turns agent states into entry view models, and the views bind
 * their widgets to them. Clicks travel back as delegates: an entry raises its handlers, the picker
 * records the agent and marks the entries again, and Submit passes the marked agent on. The
 * recorded agent state is what marks and the Assign button are derived from. Views get their
 * texture factory through Setup before a view model is assigned, because wiring reads it.
 */
#include "UI/Screens/Common/Agents/AgentPicker/AgentPicker.h"

#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Localization/Strings.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Common/Agents/AgentInfo.h"
#include "UI/Screens/Common/Agents/AgentPicker/AgentPickerHosting.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdint>
#include <limits>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace FsmNs = UIIoC::Common::Fsm;
using Tarnwick::Game::Model::Rules::PlayRules;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using EntryRef = ferrox::Ref<IAgentViewModel>;
using BoolHolder = UIIoC::Common::ViewModels::ValueHolder<bool>;
using LabelRef = ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>;

namespace {

// The rules are kept as a plain object and cast back on each use. Null or an object of another
// type raises a null reference here; both New functions test the same cast first, so a view model
// made by them passes.
PlayRules& RulesOf(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Compares identity by passport, not by object, so two state objects for one agent count as equal.
// Null equals nothing, not even null: an entry without an agent is therefore never marked.
bool SamePassport(const AgentStateRef& a, const AgentStateRef& b) {
    return a && b && a->passport == b->passport;
}

// Null becomes an empty string, so the labels can take the result directly. The invariant
// conversion keeps the capitals independent of the device's language settings.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

// Sets text that is already final, such as a name or a formatted level, rather than a key to look
// up. A label missing from the prefab is skipped.
void SetLiteral(const LabelRef& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(std::move(text));
}

// The result is fixed English text and is not looked up in the string tables. The switch has no
// default branch, so a compiler that warns about unhandled enumerators can point out a newly added
// state.
const char* StateName(OperatingState state) {
    switch (state) {
    case OperatingState::Idle:
        return "Idle";
    case OperatingState::Healing:
        return "Healing";
    case OperatingState::Recruiting:
        return "Recruiting";
    case OperatingState::Training:
        return "Training";
    case OperatingState::Promoting:
        return "Promoting";
    case OperatingState::Traveling:
        return "Traveling";
    case OperatingState::Investigating:
        return "Investigating";
    case OperatingState::Executing:
        return "Executing";
    }
    // Reached only by a value that matches none of the cases.
    return "Idle";
}

} // namespace

// Pads on the left to at least four characters: 7 gives "7", gets three zeros and becomes "0007".
// A longer index is kept whole, so 12345 stays "12345". Up to 9999 the names sort as text in index
// order.
std::string EntryName(std::int32_t index) {
    std::string digits = std::to_string(index);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

// --- entry

FERROX_DESCRIBE(IAgentViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AgentViewModel) {
    VORN_AGENTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Select);
    FERROX_METHOD(builder, ShowDossier);
}

ferrox::Ref<AgentViewModel> AgentViewModel::New(ObjectRef info, AgentStateRef agent,
                                                ferrox::Ref<System::Action<>> showDossier) {
    // Rejecting wrong rules here means ReadState cannot fail on them later, when a binding asks
    // for the state.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    auto vm = ferrox::New<AgentViewModel>();
    vm->_info = std::move(info);
    vm->_agent = std::move(agent);
    vm->_showDossier = std::move(showDossier);
    // Each entry starts unmarked; MakeEntry sets the real mark right after the factory returns.
    vm->_isSelected = BoolHolder::New(false);
    return vm;
}

void AgentViewModel::add_onSelected(ferrox::Ref<AgentSelectedHandler> handler) {
    onSelected = ferrox::corlib::Combine(onSelected, handler);
}

// The caller need not keep the delegate it added: RemoveEntry passes a newly created one, so
// removal relies on delegates being equal when target and method are equal.
void AgentViewModel::remove_onSelected(ferrox::Ref<AgentSelectedHandler> handler) {
    onSelected = ferrox::corlib::Remove(onSelected, handler);
}

// Defines a public accessor that wraps a Read method in a delegate and hands it to Cache. The
// value logic stays in the Read method, whose return type has to match T_. A new value needs a
// line below, a Read method and both declarations in the header.
#define VORN_ENTRY_VALUE(T_, Name_, Read_)                                                         \
    Readable<T_> AgentViewModel::Name_() {                                                         \
        return Cache<T_>(                                                                          \
            System::Func<T_>::Create<&AgentViewModel::Read_>(ferrox::Ref<AgentViewModel>(this)));  \
    }
// Some readers serve two values: ReadFalse stands behind hasActivity and hasStaminaTimer, ReadZero
// behind both stamina numbers. Changing one of these readers changes both values, so give a value
// its own reader before making it vary.
VORN_ENTRY_VALUE(ferrox::StringRef, name, ReadName)
VORN_ENTRY_VALUE(ferrox::StringRef, surname, ReadSurname)
VORN_ENTRY_VALUE(ferrox::StringRef, iconId, ReadIconId)
VORN_ENTRY_VALUE(std::int32_t, level, ReadLevel)
VORN_ENTRY_VALUE(std::int32_t, levelMax, ReadLevelMax)
VORN_ENTRY_VALUE(std::int32_t, trainingLevel, ReadTrainingLevel)
VORN_ENTRY_VALUE(ferrox::StringRef, speciality, ReadSpeciality)
VORN_ENTRY_VALUE(std::int32_t, deploymentIntelCost, ReadDeploymentIntelCost)
VORN_ENTRY_VALUE(OperatingState, state, ReadState)
VORN_ENTRY_VALUE(ferrox::StringRef, status, ReadStatus)
VORN_ENTRY_VALUE(bool, hasActivity, ReadFalse)
VORN_ENTRY_VALUE(std::int64_t, activityRemained, ReadActivityRemained)
VORN_ENTRY_VALUE(std::int32_t, staminaCurrent, ReadZero)
VORN_ENTRY_VALUE(std::int32_t, staminaMax, ReadZero)
VORN_ENTRY_VALUE(bool, hasStaminaTimer, ReadFalse)
VORN_ENTRY_VALUE(std::int64_t, staminaFullRemaining, ReadZeroTicks)
#undef VORN_ENTRY_VALUE

ferrox::Ref<BoolHolder> AgentViewModel::isSelected() {
    return _isSelected;
}

// The name, surname and icon readers share one rule: without an agent, or without its reference
// data, the result is an empty string. The agent is tested first because the second test goes
// through it.
ferrox::StringRef AgentViewModel::ReadName() {
    return _agent && _agent->agentRef ? _agent->agentRef->get_firstName() : ferrox::NewString("");
}

ferrox::StringRef AgentViewModel::ReadSurname() {
    return _agent && _agent->agentRef ? _agent->agentRef->get_lastName() : ferrox::NewString("");
}

ferrox::StringRef AgentViewModel::ReadIconId() {
    return _agent && _agent->agentRef ? _agent->agentRef->icon : ferrox::NewString("");
}

std::int32_t AgentViewModel::ReadLevel() {
    return _agent ? _agent->xpLevel : 1;
}

// Three outcomes: 1 without an agent, 0 for an agent whose training list is missing or empty,
// otherwise the level the rules compute. The rules are asked only when the list has at least one
// element.
std::int32_t AgentViewModel::ReadTrainingLevel() {
    if (!_agent)
        return 1;
    return _agent->trainingLevels && _agent->trainingLevels->Count() > 0
               ? PlayRules::GetTrainingLevel(_agent.Get())
               : 0;
}

// The training level is counted from 1 and must lie within the rarity's list of caps, otherwise
// the maximum is 0. With five caps, levels 1 to 5 ask the rules, while 0 or 6 give 0. The null
// tests run from the agent down to the list, since each step goes through the one before.
std::int32_t AgentViewModel::ReadLevelMax() {
    const std::int32_t training = trainingLevel()->get_value();
    if (!_agent || !_agent->agentRef || !_agent->agentRef->rarityRef ||
        !_agent->agentRef->rarityRef->trainingLevelsCaps || training < 1 ||
        training > _agent->agentRef->rarityRef->trainingLevelsCaps->Count())
        return 0;
    return PlayRules::GetAgentMaxXpLevel(_agent->agentRef.Get(), training);
}

ferrox::StringRef AgentViewModel::ReadSpeciality() {
    return ferrox::NewString("N/A");
}

std::int32_t AgentViewModel::ReadDeploymentIntelCost() {
    return -1;
}

// An entry without an agent is Idle, so the rules are never called with a null agent.
OperatingState AgentViewModel::ReadState() {
    return _agent ? RulesOf(_info).GetAgentOperatingState(_agent.Get()) : OperatingState::Idle;
}

// Built from the state readable instead of asking the rules a second time, so the text and the
// state have one source: Healing gives "Healing".
ferrox::StringRef AgentViewModel::ReadStatus() {
    return ferrox::NewString(StateName(state()->get_value()));
}

bool AgentViewModel::ReadFalse() {
    return false;
}

std::int64_t AgentViewModel::ReadActivityRemained() {
    return _agent ? 0 : std::numeric_limits<std::int64_t>::max();
}

std::int64_t AgentViewModel::ReadZeroTicks() {
    return 0;
}

std::int32_t AgentViewModel::ReadZero() {
    return 0;
}

void AgentViewModel::Select() {
    // A handler may drop the last other reference to this entry; the local one keeps it alive
    // until the call returns.
    const ferrox::Ref<AgentViewModel> keep(this);
    // Works on a local reference to the handlers, so a handler that unsubscribes during the call
    // does not pull the delegate away. Without subscribers nothing happens.
    if (ferrox::Ref<AgentSelectedHandler> handlers = onSelected)
        handlers->Invoke(EntryRef(this));
}

void AgentViewModel::ShowDossier() {
    // The action is optional; without one the request is ignored. The local reference holds it for
    // the length of the call.
    if (ferrox::Ref<System::Action<>> show = _showDossier)
        show->Invoke();
}

// --- picker

FERROX_DESCRIBE(IAgentPickerViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AgentPickerViewModel) {
    VORN_AGENTPICKERVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Submit);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, HandleSelected);
    FERROX_METHOD(builder, Update);
}

namespace {
using PickerRef = ferrox::Ref<AgentPickerViewModel>;
// Used for both subscribing and unsubscribing, so the two delegates have the same target and
// method. The delegate refers to the view model, which the rules therefore keep referenced until
// OnDestroyed removes it.
ferrox::Ref<System::Action<>> PickerUpdateHandler(AgentPickerViewModel* vm) {
    return System::Action<>::Create<&AgentPickerViewModel::Update>(PickerRef(vm));
}
// The same pairing for entries: MakeEntry adds what this returns and RemoveEntry takes an equal
// delegate away.
ferrox::Ref<AgentSelectedHandler> SelectedHandler(AgentPickerViewModel* vm) {
    return AgentSelectedHandler::Create<&AgentPickerViewModel::HandleSelected>(PickerRef(vm));
}
} // namespace

PickerRef AgentPickerViewModel::New(ObjectRef info, ferrox::Ref<QueryAgentsDelegate> query,
                                    ferrox::Ref<AgentViewModelFactory> agentFactory,
                                    ferrox::Ref<System::Action<AgentStateRef>> select,
                                    ferrox::Ref<System::Action<>> close) {
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    // The exception names one argument; when both are missing it names queryAgents.
    if (!query || !agentFactory)
        ferrox::corlib::ThrowArgumentNull(!query ? "queryAgents" : "agentFactory");
    auto vm = ferrox::New<AgentPickerViewModel>();
    vm->_info = std::move(info);
    vm->_queryAgents = std::move(query);
    vm->_agentFactory = std::move(agentFactory);
    vm->_select = std::move(select);
    vm->_close = std::move(close);
    // The query already runs once here, before any view asks for the entries. ReadAgents never
    // returns null, so the count can be read directly. An empty list leaves the recorded agent
    // null, which makes canSubmit false.
    ferrox::Ref<AgentStateList> first = vm->ReadAgents();
    if (first->Count() > 0)
        vm->_selectedAgentState = (*first)[0];
    // Subscribing comes last, when the fields are filled, so a state change cannot reach a
    // half-built view model.
    RulesOf(vm->_info).add_OnSomeStateChanged(PickerUpdateHandler(vm.Get()));
    return vm;
}

void AgentPickerViewModel::OnDestroyed() {
    // Removing the handler drops a reference to this object, so a local one keeps it alive until
    // the base class has finished.
    const PickerRef keep(this);
    // The rules are missing only if the object was not made by New; then nothing was subscribed
    // either.
    if (_info)
        RulesOf(_info).remove_OnSomeStateChanged(PickerUpdateHandler(this));
    IAgentPickerViewModel::OnDestroyed();
}

// Runs on each state change the rules report. It only signals and leaves the recorded agent alone,
// so an entry created by the refresh takes its mark from the same choice as before.
void AgentPickerViewModel::Update() {
    SignalStuffThatChanged();
}

// Turns a null answer from the caller's query into an empty list, so New and the collection need
// no null test.
ferrox::Ref<AgentStateList> AgentPickerViewModel::ReadAgents() {
    ferrox::Ref<AgentStateList> agents = _queryAgents->Invoke();
    return agents ? agents : AgentStateList::New();
}

// Creates an entry for the collection, listens to it and gives it its first mark. The mark is set
// here because an entry can also appear on a later refresh, long after the choice was made. A
// factory that returns null is treated as an error.
EntryRef AgentPickerViewModel::MakeEntry(AgentStateRef agent) {
    EntryRef entry = _agentFactory->Invoke(agent);
    if (!entry)
        ferrox::RaiseNullReference();
    entry->add_onSelected(SelectedHandler(this));
    entry->isSelected()->set_value(SamePassport(agent, _selectedAgentState));
    return entry;
}

// Undoes MakeEntry. The handler is removed before the entry is destroyed, so a dead entry no
// longer refers to the picker.
void AgentPickerViewModel::RemoveEntry(EntryRef entry) {
    if (!entry)
        return;
    entry->remove_onSelected(SelectedHandler(this));
    entry->Destroy();
}

// The collection looks after itself through four delegates: one fetches the agents, one matches
// old with new, one builds an entry and one disposes of it. The comparer needs no picker and is
// static; the other three hold a reference to this view model.
ferrox::Ref<AgentItems> AgentPickerViewModel::agents() {
    return CacheCollection<AgentStateRef, EntryRef>(
        AgentItems::Query::Create<&AgentPickerViewModel::ReadAgents>(PickerRef(this)),
        AgentItems::Comparer::Static(
            [](AgentStateRef a, AgentStateRef b) { return SamePassport(a, b); }),
        AgentItems::Factory::Create<&AgentPickerViewModel::MakeEntry>(PickerRef(this)),
        AgentItems::Remover::Create<&AgentPickerViewModel::RemoveEntry>(PickerRef(this)));
}

void AgentPickerViewModel::HandleSelected(EntryRef entry) {
    // Setting marks and signalling can run outside code that lets go of the picker, hence the
    // local reference.
    const PickerRef keep(this);
    if (!entry)
        return;
    // The choice is recorded before the loop, which compares each entry with it.
    _selectedAgentState = entry->model();
    ferrox::Ref<AgentItems> entries = agents();
    // Every entry is written, not just the clicked one, because that is what clears the old mark.
    // With passports 3, 5 and 7 and a click on 5, the marks become false, true, false.
    for (std::int32_t i = 0; i < entries->get_Count(); ++i) {
        EntryRef item = entries->get_Item(i);
        item->isSelected()->set_value(SamePassport(item->model(), _selectedAgentState));
    }
    // Signalled after the choice and the marks are in place, so whatever is read again, such as
    // canSubmit, sees the new choice.
    SignalStuffThatChanged();
}

Readable<bool> AgentPickerViewModel::canSubmit() {
    return Cache<bool>(
        System::Func<bool>::Create<&AgentPickerViewModel::ReadCanSubmit>(PickerRef(this)));
}

// False while no agent is recorded, as after an empty first query; the Assign button follows this
// value.
bool AgentPickerViewModel::ReadCanSubmit() {
    return _selectedAgentState != nullptr;
}

void AgentPickerViewModel::Submit() {
    // The select action built in BuildState closes the picker before it reports the agent, so this
    // object must survive its own closing.
    const PickerRef keep(this);
    ferrox::Ref<AgentItems> entries = agents();
    for (std::int32_t i = 0; i < entries->get_Count(); ++i) {
        EntryRef item = entries->get_Item(i);
        // The first marked entry ends the search, whether or not there is a select action, so one
        // call reports at most one agent.
        if (item->isSelected()->get_value()) {
            if (ferrox::Ref<System::Action<AgentStateRef>> select = _select)
                select->Invoke(item->model());
            return;
        }
    }
}

void AgentPickerViewModel::Close() {
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

// --- entry view

FERROX_DESCRIBE(AgentView) {
    VORN_AGENTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnPress);
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowSurname);
    FERROX_METHOD(builder, ShowLevel);
    FERROX_METHOD(builder, ShowSelected);
    FERROX_METHOD(builder, ShowTrainingLevel);
}

// Only stores the factory. Wire reads it at that moment, so setting it afterwards does not add an
// image to a view already wired.
void AgentView::Setup(ferrox::Ref<Asset::TextureBindingFactory> textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

void AgentView::Wire() {
    using View = AgentView;
    const ferrox::Ref<IAgentViewModel> vm = get_viewModel();
    const ferrox::Ref<View> self(this);
    // The selection object shows only while the entry is pressed, so each wiring begins with it
    // hidden.
    if (SelectionObject)
        SelectionObject->SetActive(false);
    // The portrait is optional twice over: there may be no factory, and the factory may return no
    // binding. The other bindings are made either way.
    if (_textureBindingFactory)
        if (ObjectRef binding = _textureBindingFactory->Invoke(vm->iconId().Object(), AgentImage,
                                                               ferrox::NewString("Agents/")))
            AddBinding(binding);
    using Bindings::ReadableBinding;
    using StringSetter = System::Action<ferrox::StringRef>;
    using IntSetter = System::Action<std::int32_t>;
    AddBinding(ReadableBinding<ferrox::StringRef>::New(StringSetter::Create<&View::ShowName>(self),
                                                       vm->name()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        StringSetter::Create<&View::ShowSurname>(self), vm->surname()));
    AddBinding(
        ReadableBinding<std::int32_t>::New(IntSetter::Create<&View::ShowLevel>(self), vm->level()));
    // The writable holder is passed on as a readable, so this view shows the mark but does not set
    // it.
    AddBinding(ReadableBinding<bool>::New(System::Action<bool>::Create<&View::ShowSelected>(self),
                                          Readable<bool>(vm->isSelected())));
    // The click goes straight to the view model: Select raises the handlers, the picker marks the
    // entries, and the new mark comes back through the binding above.
    if (SelectButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            SelectButton, System::Action<>::Create<&IAgentViewModel::Select>(vm)));
    AddBinding(ReadableBinding<std::int32_t>::New(IntSetter::Create<&View::ShowTrainingLevel>(self),
                                                  vm->trainingLevel()));
}

// Pressing changes the frame's colour while ShowSelected changes its sprite, so a marked entry can
// be pressed and released without losing its mark.
void AgentView::OnPress(bool pressed) {
    if (SelectionObject)
        SelectionObject->SetActive(pressed);
    if (FrameSprite)
        FrameSprite->set_color(pressed ? OndraEngine::Color{0.5f, 0.5f, 0.5f, 1.0f}
                                       : OndraEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void AgentView::ShowName(ferrox::StringRef name) {
    SetLiteral(NameLabel, Upper(name));
}

void AgentView::ShowSurname(ferrox::StringRef surname) {
    SetLiteral(SurnameLabel, Upper(surname));
}

// The level is inserted into a localised format first; the label then receives the finished text.
void AgentView::ShowLevel(std::int32_t level) {
    SetLiteral(LevelLabel, Localization::Strings::GetStringFormat("IDS_LVL_X", {level}));
}

void AgentView::ShowSelected(bool selected) {
    if (FrameSprite)
        FrameSprite->set_spriteName(ferrox::NewString(selected ? "ui_btnS_on" : "ui_btnS_off"));
}

void AgentView::ShowTrainingLevel(std::int32_t trainingLevel) {
    ShowTierStars(TierStars, trainingLevel);
}

// --- picker view

FERROX_DESCRIBE(AgentPickerView) {
    VORN_AGENTPICKERVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, RepositionItems);
    FERROX_METHOD(builder, ResetScroll);
    FERROX_METHOD(builder, EnableAssign);
}

void AgentPickerView::Setup(ferrox::Ref<Asset::TextureBindingFactory> textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

// Makes one row under the grid. The prefab and the grid must be assigned and the prefab must carry
// an AgentView, otherwise a null reference is raised.
ferrox::Ref<AgentView> AgentPickerView::CreateItem() {
    if (!ItemPrefab || !ItemsGrid)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::GameObject> go =
        NGUITools::AddChild(ItemsGrid->get_gameObject().Get(), ItemPrefab.Get());
    ferrox::Ref<AgentView> item = go->GetComponent<AgentView>();
    if (!item)
        ferrox::RaiseNullReference();
    // Done before the row is handed out, because the view model is assigned later by the item
    // binder and wiring needs the factory.
    item->Setup(_textureBindingFactory);
    return item;
}

void AgentPickerView::RepositionItems() {
    if (ItemsGrid)
        ItemsGrid->Reposition();
}

void AgentPickerView::ResetScroll() {
    if (ItemsScroll)
        ItemsScroll->ResetPosition();
}

void AgentPickerView::EnableAssign(bool enabled) {
    if (AssignButton)
        AssignButton->set_isEnabled(enabled);
}

void AgentPickerView::Wire() {
    using View = AgentPickerView;
    using ItemRef = ferrox::Ref<AgentView>;
    const ferrox::Ref<IAgentPickerViewModel> vm = get_viewModel();
    const ferrox::Ref<View> self(this);
    // Without a scroll view there is no list, but the buttons below are still bound. The delegates
    // cover a row's life: create, place, remove, bind to an entry, unbind, and lay out the grid.
    if (ItemsScroll) {
        AddBinding(Bindings::CreateVirtualCollectionBinding<EntryRef, ItemRef>(
            vm->agents(), ItemsScroll,
            Bindings::RowFactoryDelegate<ItemRef>::Create<&View::CreateItem>(self),
            Bindings::ItemPlacementDelegate<ItemRef>::Static([](ItemRef item, std::int32_t index) {
                item->get_gameObject()->set_name(ferrox::NewString(EntryName(index)).Get());
            }),
            Bindings::RowRemoverDelegate<ItemRef>::Static([](ItemRef item) {
                // The row is hidden and detached from the grid before it is destroyed, so it is
                // already out of the layout by then.
                ferrox::Ref<OndraEngine::GameObject> go = item->get_gameObject();
                go->SetActive(false);
                go->get_transform()->SetParent(nullptr);
                item->Destroy();
            }),
            Bindings::ItemBinderDelegate<EntryRef, ItemRef>::Static(
                [](ItemRef item, EntryRef entry) {
                    // Reverses the unbinder below: a row hidden while it had no entry is shown
                    // again before it gets its new one.
                    item->get_gameObject()->SetActive(true);
                    item->set_viewModel(entry);
                }),
            Bindings::ItemUnbinderDelegate<ItemRef>::Static([](ItemRef item) {
                // Unbinding hides the row and drops its entry but does not destroy it, so the row
                // object can serve another entry.
                item->get_gameObject()->SetActive(false);
                item->set_viewModel(nullptr);
            }),
            System::Action<>::Create<&View::RepositionItems>(self)));
    }
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&View::EnableAssign>(self), vm->canSubmit()));
    if (AssignButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            AssignButton, System::Action<>::Create<&IAgentPickerViewModel::Submit>(vm)));
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IAgentPickerViewModel::Close>(vm)));
    // The layout is queued with the smaller delay, so the items have their places before the
    // scroll position is reset. Restart comes after both calls have been added.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&View::RepositionItems>(self));
        DelayCall->Add(2, System::Action<>::Create<&View::ResetScroll>(self));
        DelayCall->Restart();
    }
}

// --- registration

namespace {

using PickerViewModelFactory = AgentPickerRegistration::AgentPickerViewModelFactory;
using PickerAppearanceFactory = AgentPickerRegistration::AgentPickerAppearanceFactory;

} // namespace

ObjectRef AgentPickerRegistrationSteps::BuildState(DI::Container* c,
                                                   ferrox::Ref<System::Action<>> onClose) {
    using System::Runtime::CompilerServices::Closure;
    // The choice reaches the caller only after the picker's own close ran.
    auto viewModels = StartedViewModelFactory::Bind(
        System::Runtime::CompilerServices::Capture(CRef(c), onClose),
        [](Closure* captured, ObjectRef started) -> ObjectRef {
            // Captured values are fetched by position, in the order given to Capture: 0 is the
            // container, 1 the close action. Reordering one list without the other would break the
            // lookup.
            DI::Container* from = captured->Get<DI::Container>(0);
            auto* evt = dynamic_cast<EvtStartAgentPicking*>(started.Get());
            if (!evt)
                ferrox::corlib::ThrowArgumentNull("evt");
            ferrox::Ref<System::Action<>> close(captured->Get<System::Action<>>(1));
            // The picker's select action wraps the caller's handler together with the close
            // action. Either may be missing; the other still runs.
            auto select = System::Action<AgentStateRef>::Bind(
                System::Runtime::CompilerServices::Capture(close, evt->onSelected),
                [](Closure* inner, AgentStateRef agent) {
                    if (auto* closeAction = inner->Get<System::Action<>>(0))
                        closeAction->Invoke();
                    if (auto* selected = inner->Get<System::Action<AgentStateRef>>(1))
                        selected->Invoke(std::move(agent));
                });
            // Resolved when the start event arrives, so each start asks for a view model with that
            // event's query and handler.
            return from->Resolve<PickerViewModelFactory>()->Invoke(evt->queryAgents, select, close);
        });
    auto appearance =
        ViewAppearanceFactory::Bind(CRef(c), [](DI::Container* c, ObjectRef vm) -> ObjectRef {
            return c->Resolve<PickerAppearanceFactory>()->Invoke(
                ferrox::Ref<IAgentPickerViewModel>(dynamic_cast<IAgentPickerViewModel*>(vm.Get())));
        });
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = StartableUIState::New<EvtStartAgentPicking>(viewModels, appearance);
    // The two states carry no behaviour of their own; the machine only remembers which one is
    // current. It starts in picking, a dossier start event moves it to showing, and an exit event
    // moves it back.
    ferrox::Ref<FsmNs::Fsm> dossier = FsmNs::Fsm::New();
    ObjectRef picking = FsmNs::DelegateState::New();
    ObjectRef showing = FsmNs::DelegateState::New();
    dossier->StartsIn(picking)->On<EvtStartAgentDossier>()->TransitTo(showing);
    dossier->In(showing)->On<EvtExitAgentDossier>()->TransitTo(picking);
    parts[1] = dossier;
    return FsmNs::MultiState::New(parts);
}

void AgentPickerRegistrationSteps::Register(const CRef& container) {
    // Opening a dossier means dispatching an event with the agent's reference and state; this code
    // does not know which screen answers it. The machine in BuildState listens for the same event
    // type.
    container->Register<NavigateToAgentDossier>([](CRef c) {
        return NavigateToAgentDossier::Bind(
            c, [](DI::Container* c, ferrox::Ref<DialogTypes::AgentRef> ref, AgentStateRef state) {
                auto evt = ferrox::New<EvtStartAgentDossier>();
                evt->agentRef = std::move(ref);
                evt->agentState = std::move(state);
                Common::Dispatch(CRef(c), evt);
            });
    });
    container->Register<ExitAgentDossier>([](CRef c) {
        return ExitAgentDossier::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtExitAgentDossier>());
        });
    });
    container->Register<AgentPickerUIStateFactory>(
        [](CRef c) { return AgentPickerUIStateFactory::Bind(c, &BuildState); });
    container->Register<PickerViewModelFactory>([](CRef c) {
        return PickerViewModelFactory::Bind(
            c,
            [](DI::Container* c, ferrox::Ref<QueryAgentsDelegate> query,
               ferrox::Ref<System::Action<AgentStateRef>> select,
               ferrox::Ref<System::Action<>> close) -> ferrox::Ref<IAgentPickerViewModel> {
                // The entry factory is looked up under the name "Entry" each time an entry is
                // made, not when the picker is created. The name is part of the key, so it must
                // match the registration further down.
                auto entries = AgentViewModelFactory::Bind(
                    CRef(c), [](DI::Container* c, AgentStateRef agent) -> EntryRef {
                        return c->Resolve<AgentViewModelFactory>(ferrox::NewString("Entry"))
                            ->Invoke(std::move(agent));
                    });
                // The argument order changes here: the factory takes query, select and close,
                // while New expects the rules first and the entry factory after the query.
                return AgentPickerViewModel::New(
                    c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), std::move(query),
                    entries, std::move(select), std::move(close));
            });
    });
    container->Register<PickerAppearanceFactory>([](CRef c) {
        return PickerAppearanceFactory::Bind(
            c, [](DI::Container* c, ferrox::Ref<IAgentPickerViewModel> vm) -> ObjectRef {
                ferrox::Ref<OndraEngine::GameObject> go =
                    c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kAgentPickerPrefab));
                ferrox::Ref<AgentPickerView> view = go->GetComponent<AgentPickerView>();
                // A prefab without the view component is reported together with its name and the
                // expected class.
                if (!view)
                    RegistrationDetail::RaiseMissingComponent(
                        ferrox::NewString(kAgentPickerPrefab).Get(),
                        ferrox::ClassOf<AgentPickerView>());
                // The texture factory may be unregistered, in which case entries show no portrait.
                // It is set before the view model, because rows created during wiring receive it
                // from this view.
                view->Setup(c->TryResolve<Asset::TextureBindingFactory>());
                view->set_viewModel(vm);
                return c->Resolve<UpTweenedStackedDialogAppearanceFactory>()->Invoke(go);
            });
    });
    container->Register<OndraEngine::GameObject>(ferrox::NewString(kAgentPickerPrefab), [](CRef c) {
        return RegistrationDetail::Instantiate(*c, ferrox::NewString(kAgentPickerPrefab).Get());
    });
    container->Register<AgentViewModelFactory>(ferrox::NewString("Entry"), [](CRef c) {
        return AgentViewModelFactory::Bind(
            c, [](DI::Container* c, AgentStateRef agent) -> EntryRef {
                // The agent is captured before it is moved into the new entry further down;
                // swapping the two steps would leave the dossier action with an empty reference.
                auto show = System::Action<>::Bind(
                    System::Runtime::CompilerServices::Capture(CRef(c), agent),
                    [](System::Runtime::CompilerServices::Closure* captured) {
                        auto* from = captured->Get<DI::Container>(0);
                        AgentStateRef state(
                            captured->Get<Tarnwick::Game::Model::State::Agents::AgentState>(1));
                        // An entry without an agent sends null for both the reference and the
                        // state, so the test guards the access to agentRef.
                        from->Resolve<NavigateToAgentDossier>()->Invoke(
                            state ? state->agentRef : nullptr, state);
                    });
                return AgentViewModel::New(c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                                           std::move(agent), show);
            });
    });
}

FERROX_DESCRIBE(AgentPickerRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void AgentPickerRegistration::Register(DI::Container* container) {
    AgentPickerRegistrationSteps::Register(CRef(container));
}

VORN_DESCRIBE_SHELL_DELEGATE(AgentViewModelFactory)

void RegisterAgentPickerClasses(ferrox::Image& image) {
    // Base classes are listed before the classes derived from them, and the navigation offer comes
    // after all registrations.
    ferrox::RegisterClass<AgentViewModelFactory>(image, kNamespace);
    ferrox::RegisterClass<IAgentViewModel>(image, kNamespace);
    ferrox::RegisterClass<AgentViewModel>(image, kNamespace);
    ferrox::RegisterClass<IAgentPickerViewModel>(image, kNamespace);
    ferrox::RegisterClass<AgentPickerViewModel>(image, kNamespace);
    ferrox::RegisterClass<AgentView>(image, kNamespace);
    ferrox::RegisterClass<AgentPickerView>(image, kNamespace);
    ferrox::RegisterClass<AgentPickerRegistration>(image, "Vorn.Tarnwick.Registry");
    OfferToNavigation();
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker
