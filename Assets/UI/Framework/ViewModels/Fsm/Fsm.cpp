/*
 * Runs the nested state machines: reactions are filed during set-up, then looked up by event kind
 * while the machine runs. In and InAny hand out a fluent step bound to an EventMap, and whatever
 * is filed through that step lands in the map that InternalDispatch later consults. Every state
 * change passes through Transit, whether it comes from Enter, Exit, a TransitReaction or a direct
 * call. Enter has to come before the first event, since dispatching needs a current state.
 * DelegateState and MultiState are ready-made states to put into a machine.
 */
#include "UI/Framework/ViewModels/Fsm/Fsm.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::UIIoC::Common::Fsm {

IState& AsState(System::Object* state) {
    if (!state)
        ferrox::RaiseNullReference();
    // IState is not derived from System::Object, so this is a cross-cast that needs the object's
    // dynamic type; a static_cast would not compile.
    auto* s = dynamic_cast<IState*>(state);
    if (!s)
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    return *s;
}

FERROX_DESCRIBE(IState) {}
FERROX_DESCRIBE(IFsm) {}
FERROX_DESCRIBE(IFsmFluidApi) {}
FERROX_DESCRIBE(IFsmStateFluidApi) {}

// EventMap

FERROX_DESCRIBE(EventMap){VORN_EVENTMAP_FIELDS(FERROX_RECORD_FIELD)}

// The constructor leaves _reactions null, so a map has to be made here before anything is filed in
// it.
ferrox::Ref<EventMap> EventMap::New() {
    ferrox::Ref<EventMap> map = ferrox::New<EventMap>();
    map->_reactions = System::Collections::Generic::List<ferrox::Ref<System::Delegate>>::New();
    return map;
}

ferrox::Ref<System::Delegate> EventMap::Find(EventKind kind) const {
    auto found = m_Index.find(kind);
    return found == m_Index.end() ? nullptr : (*_reactions)[found->second.index];
}

void EventMap::SetReaction(EventKind kind, ferrox::Ref<System::Delegate> reaction,
                           Invoker invoker) {
    auto found = m_Index.find(kind);
    if (found != m_Index.end()) {
        (*_reactions)[found->second.index] = std::move(reaction);
        // The invoker casts the delegate to one concrete reaction type, so it has to change
        // together with the delegate.
        found->second.invoker = invoker;
        return;
    }
    // Count is read before Add and so equals the position the reaction is about to get: the first
    // kind filed gets 0, the second 1. Refiling a kind reuses its position, so stored indexes stay
    // valid.
    m_Index.emplace(kind, Slot{_reactions->Count(), invoker});
    _reactions->Add(std::move(reaction));
}

bool EventMap::Run(EventKind kind, const ferrox::Ref<System::Object>& evt) const {
    auto found = m_Index.find(kind);
    if (found == m_Index.end())
        return false;
    // The local reference keeps the delegate alive if the reaction refiles its own kind while
    // running.
    ferrox::Ref<System::Delegate> reaction = (*_reactions)[found->second.index];
    if (!reaction)
        return false;
    found->second.invoker(reaction.Get(), evt);
    return true;
}

// Fsm

FERROX_DESCRIBE(Fsm) {
    builder.AddInterface(ferrox::ClassOf<IState>());
    builder.AddInterface(ferrox::ClassOf<IFsm>());
    builder.AddInterface(ferrox::ClassOf<IFsmFluidApi>());
    // The header declares the members from this same list, so declaration and description stay in
    // step. m_MapIndex is outside the list and is not described.
    VORN_FSM_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_state, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Enter, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Exit, ferrox::kMethodVirtual);
}

ferrox::Ref<Fsm> Fsm::New() {
    ferrox::Ref<Fsm> fsm = ferrox::New<Fsm>();
    fsm->_mapStates = System::Collections::Generic::List<ferrox::Ref<System::Object>>::New();
    fsm->_mapMaps = System::Collections::Generic::List<ferrox::Ref<EventMap>>::New();
    fsm->_anyStateMap = EventMap::New();
    return fsm;
}

// The old state is still current during its Exit, nothing is current during the in-between action,
// and the new state is already current when its Enter runs. An event dispatched to this machine
// from the in-between action therefore raises InvalidOperationException.
void Fsm::Transit(ferrox::Ref<System::Object> state,
                  ferrox::Ref<System::Action<>> InBetweenAction) {
    // A callback may drop the last outside reference to the machine, and _state is still written
    // afterwards.
    ferrox::Ref<Fsm> keep(this);
    if (ferrox::Ref<System::Object> current = _state) {
        AsState(current.Get()).Exit();
        _state = nullptr;
    }
    if (InBetweenAction)
        InBetweenAction->Invoke();
    if (state) {
        // The check comes before the assignment, so an object that is no state never becomes
        // current; by then the old state has been exited and the machine is left with none.
        IState& next = AsState(state.Get());
        _state = state;
        next.Enter();
    }
}

void Fsm::Transit(ferrox::Ref<System::Object> state) {
    Transit(std::move(state), nullptr);
}

ferrox::Ref<FsmStateFluidApi> Fsm::StartsIn(ferrox::Ref<System::Object> state) {
    _initialState = state;
    return In(std::move(state));
}

ferrox::Ref<FsmStateFluidApi> Fsm::In(ferrox::Ref<System::Object> state) {
    // Refuses null and non-states before anything is filed, so null is never a key in m_MapIndex.
    AsState(state.Get());
    EventMap* map = MapOf(state.Get());
    if (!map) {
        ferrox::Ref<EventMap> made = EventMap::New();
        // The key is a raw pointer compared by identity. _mapStates holds a reference to the
        // state, so its address cannot be reused by another object while the entry exists. The two
        // lists grow together, and one index serves both.
        m_MapIndex.emplace(state.Get(), _mapStates->Count());
        _mapStates->Add(state);
        _mapMaps->Add(made);
        map = made.Get();
    }
    // A second In for the same state gets the same map, so its reactions add to the earlier ones.
    return FsmStateFluidApi::New(ferrox::Ref<Fsm>(this), ferrox::Ref<EventMap>(map));
}

ferrox::Ref<FsmStateFluidApi> Fsm::InAny() {
    return FsmStateFluidApi::New(ferrox::Ref<Fsm>(this), _anyStateMap);
}

void Fsm::Enter() {
    // Without an initial state this leaves the machine with no current state. Entering a machine
    // that is already in a state exits that state first.
    Transit(_initialState);
}

void Fsm::Exit() {
    // Only the current state is cleared; the initial state and the reactions stay, so the machine
    // can be entered again.
    Transit(nullptr);
}

EventMap* Fsm::MapOf(System::Object* state) const {
    auto found = m_MapIndex.find(state);
    return found == m_MapIndex.end() ? nullptr : (*_mapMaps)[found->second].Get();
}

bool Fsm::DispatchEvent(EventKind kind, const ferrox::Ref<System::Object>& evt) {
    ferrox::Ref<Fsm> keep(this);
    ferrox::Ref<System::Object> current = _state;
    if (!current)
        ferrox::corlib::ThrowInvalidOperation("The state machine has no current state.");
    if (AsState(current.Get()).DispatchEvent(kind, evt))
        return true;
    return InternalDispatch(kind, evt);
}

// Looks up _state afresh, so if the state moved the machine on while declining the event, the new
// state's reactions are tried. When both maps have a reaction for the kind, only the state's own
// one runs.
bool Fsm::InternalDispatch(EventKind kind, const ferrox::Ref<System::Object>& evt) {
    if (EventMap* map = MapOf(_state.Get())) {
        ferrox::Ref<EventMap> keep(map);
        if (map->Run(kind, evt))
            return true;
    }
    ferrox::Ref<EventMap> any = _anyStateMap;
    return any->Run(kind, evt);
}

// FsmStateFluidApi, TransitReaction

FERROX_DESCRIBE(FsmStateFluidApi) {
    builder.AddInterface(ferrox::ClassOf<IFsmStateFluidApi>());
    VORN_FSMSTATEFLUIDAPI_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<FsmStateFluidApi> FsmStateFluidApi::New(ferrox::Ref<Fsm> fsm,
                                                    ferrox::Ref<EventMap> eventMap) {
    ferrox::Ref<FsmStateFluidApi> api = ferrox::New<FsmStateFluidApi>();
    api->_fsm = std::move(fsm);
    api->_eventMap = std::move(eventMap);
    return api;
}

FERROX_DESCRIBE(TransitReaction) {
    VORN_TRANSITREACTION_FIELDS(FERROX_RECORD_FIELD)
}

void TransitReaction::Run() {
    // Compares identity, not equality. Without the flag, a transit to the current state exits it
    // and enters it again.
    if (_unlessAlreadyIn && _fsm->get_state().Get() == _target.Get())
        return;
    _fsm->Transit(_target);
}

// DelegateState, MultiState

FERROX_DESCRIBE(DelegateState) {
    builder.AddInterface(ferrox::ClassOf<IState>());
    VORN_DELEGATESTATE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Enter, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Exit, ferrox::kMethodVirtual);
}

ferrox::Ref<DelegateState> DelegateState::New(ferrox::Ref<System::Action<>> onEnterDelegate,
                                              ferrox::Ref<System::Action<>> onExitDelegate) {
    ferrox::Ref<DelegateState> state = ferrox::New<DelegateState>();
    state->add_onEnter(std::move(onEnterDelegate));
    state->add_onExit(std::move(onExitDelegate));
    return state;
}

void DelegateState::Enter() {
    ViewModels::Listeners::Raise(onEnter);
}

void DelegateState::Exit() {
    ViewModels::Listeners::Raise(onExit);
}

FERROX_DESCRIBE(MultiState) {
    builder.AddInterface(ferrox::ClassOf<IState>());
    VORN_MULTISTATE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Enter, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Exit, ferrox::kMethodVirtual);
}

ferrox::Ref<MultiState> MultiState::New(ferrox::ArrayRef<ferrox::Ref<System::Object>> states) {
    // Only the array itself is checked here; a null or non-state member raises later, when it is
    // first entered, exited or offered an event.
    if (!states)
        ferrox::corlib::ThrowArgumentNull("states");
    ferrox::Ref<MultiState> state = ferrox::New<MultiState>();
    state->_states = std::move(states);
    return state;
}

void MultiState::Enter() {
    ferrox::ArrayRef<ferrox::Ref<System::Object>> states = _states;
    for (std::int32_t i = 0; i < states.Length(); ++i)
        AsState(states[i].Get()).Enter();
}

void MultiState::Exit() {
    ferrox::ArrayRef<ferrox::Ref<System::Object>> states = _states;
    for (std::int32_t i = states.Length() - 1; i >= 0; --i)
        AsState(states[i].Get()).Exit();
}

bool MultiState::DispatchEvent(EventKind kind, const ferrox::Ref<System::Object>& evt) {
    ferrox::ArrayRef<ferrox::Ref<System::Object>> states = _states;
    bool handled = false;
    // The call stands to the left of || so that short-circuiting cannot skip a member: with
    // answers true then false, handled goes from true to false || true, which is still true.
    for (std::int32_t i = 0; i < states.Length(); ++i)
        handled = AsState(states[i].Get()).DispatchEvent(kind, evt) || handled;
    return handled;
}

// The generic FsmEventFluidApi is not in this list; it makes its class for each event type through
// FerroxMakeClass.
void RegisterFsmClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IState>(image, kFsmNamespace);
    ferrox::RegisterInterface<IFsm>(image, kFsmNamespace);
    ferrox::RegisterInterface<IFsmFluidApi>(image, kFsmNamespace);
    ferrox::RegisterInterface<IFsmStateFluidApi>(image, kFsmNamespace);
    ferrox::RegisterClass<EventMap>(image, kFsmNamespace);
    ferrox::RegisterClass<Fsm>(image, kFsmNamespace);
    ferrox::RegisterClass<FsmStateFluidApi>(image, kFsmNamespace);
    ferrox::RegisterClass<TransitReaction>(image, kFsmNamespace);
    ferrox::RegisterClass<DelegateState>(image, kFsmNamespace);
    ferrox::RegisterClass<MultiState>(image, kFsmNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Fsm
