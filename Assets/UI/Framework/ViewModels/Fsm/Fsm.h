// Nested UI state machines. A machine is itself a state, so machines nest; events are objects
// and reactions are found by the event type named at the dispatch call, exactly (no base-type
// matching). Dispatch offers the event to the current state first (the innermost machine wins),
// then to the machine's reactions for its current state, then to its any-state reactions. A
// machine with no current state (not entered, or exited) refuses events with
// InvalidOperationException. Reactions are declared through the fluent set-up:
//   fsm->StartsIn(a)->On<EvtX>()->TransitTo(b)->On<EvtY>(reaction);
//   fsm->InAny()->On<EvtZ>()->TransitToIfNotAlreadyIn(c);
// The interfaces of the three steps are IFsmFluidApi (the machine), IFsmStateFluidApi and
// IFsmEventFluidApi.
#pragma once

#include "UI/Framework/ViewModels/Listeners.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <typeindex>
#include <unordered_map>

namespace Vorn::Tarnwick::UIIoC::Common::Fsm {

inline constexpr const char* kFsmNamespace = "Vorn.Tarnwick.UIIoC.Common.Fsm";

using EventKind = std::type_index;
template <class E> EventKind EventKindOf() {
    return EventKind(typeid(E));
}

class IState {
    FERROX_INTERFACE(IState)
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
    // The event under the kind named by the dispatching code; true when handled.
    virtual bool DispatchEvent(EventKind kind, const ferrox::Ref<System::Object>& evt) = 0;
    template <class E> bool Dispatch(const ferrox::Ref<E>& evt) {
        return DispatchEvent(EventKindOf<E>(), evt);
    }
};

// The state face of an object; an absent state raises NullReferenceException, an object that
// is no state InvalidCastException.
IState& AsState(System::Object* state);

// A reaction to events of kind E.
template <class E> using Reaction = System::Action<ferrox::Ref<E>>;

// The reactions of one state (or of any state), one delegate per event kind (a chain when
// several were added).
#define VORN_EVENTMAP_FIELDS(F)                                                                    \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Delegate>>>, _reactions,  \
      ferrox::kFieldPrivate)

class EventMap final : public System::Object {
    FERROX_CLASS(EventMap, System::Object)
public:
    VORN_EVENTMAP_FIELDS(FERROX_DECLARE_FIELD)
    EventMap() = default;
    static ferrox::Ref<EventMap> New();

    // Calls a reaction (of the kind it was filed under) with an event.
    using Invoker = void (*)(System::Delegate* reaction, const ferrox::Ref<System::Object>& evt);

    ferrox::Ref<System::Delegate> Find(EventKind kind) const;
    // Files `reaction` for the kind, replacing what was filed.
    void SetReaction(EventKind kind, ferrox::Ref<System::Delegate> reaction, Invoker invoker);
    // Runs the reaction filed for the kind; false when there is none.
    bool Run(EventKind kind, const ferrox::Ref<System::Object>& evt) const;

    template <class E> ferrox::Ref<Reaction<E>> Find() const {
        return ferrox::Ref<Reaction<E>>(static_cast<Reaction<E>*>(Find(EventKindOf<E>()).Get()));
    }
    template <class E> void SetReaction(ferrox::Ref<Reaction<E>> reaction) {
        SetReaction(EventKindOf<E>(), std::move(reaction),
                    [](System::Delegate* r, const ferrox::Ref<System::Object>& evt) {
                        static_cast<Reaction<E>*>(r)->Invoke(
                            ferrox::Ref<E>(static_cast<E*>(evt.Get())));
                    });
    }

private:
    struct Slot {
        std::int32_t index;
        Invoker invoker;
    };
    std::unordered_map<EventKind, Slot> m_Index;
};

class FsmStateFluidApi;
template <class E> class FsmEventFluidApi;

// The fluent set-up's entry points.
class IFsmFluidApi {
    FERROX_INTERFACE(IFsmFluidApi)
public:
    virtual ~IFsmFluidApi() = default;
    virtual ferrox::Ref<FsmStateFluidApi> StartsIn(ferrox::Ref<System::Object> state) = 0;
    virtual ferrox::Ref<FsmStateFluidApi> In(ferrox::Ref<System::Object> state) = 0;
    virtual ferrox::Ref<FsmStateFluidApi> InAny() = 0;
};

// The state step: On opens the event step for an event kind. A generic member cannot be
// virtual, so On is written once here over the state API the reactions are filed through.
class IFsmStateFluidApi {
    FERROX_INTERFACE(IFsmStateFluidApi)
public:
    virtual ~IFsmStateFluidApi() = default;
    virtual ferrox::Ref<FsmStateFluidApi> get_stateApi() = 0;
    template <class E> ferrox::Ref<FsmEventFluidApi<E>> On(ferrox::Ref<Reaction<E>> action = {});
};

// The event step over E; each operation returns the step for further reactions to E.
template <class E> class IFsmEventFluidApi {
public:
    virtual ~IFsmEventFluidApi() = default;
    virtual ferrox::Ref<FsmEventFluidApi<E>> TransitTo(ferrox::Ref<System::Object> state) = 0;
    virtual ferrox::Ref<FsmEventFluidApi<E>>
    TransitToIfNotAlreadyIn(ferrox::Ref<System::Object> state) = 0;
    virtual ferrox::Ref<FsmEventFluidApi<E>> Execute(ferrox::Ref<Reaction<E>> action) = 0;
};

class IFsm {
    FERROX_INTERFACE(IFsm)
public:
    virtual ~IFsm() = default;
    virtual ferrox::Ref<System::Object> get_state() = 0;
    virtual void Transit(ferrox::Ref<System::Object> state,
                         ferrox::Ref<System::Action<>> InBetweenAction) = 0;
    virtual void Transit(ferrox::Ref<System::Object> state) = 0;
};

#define VORN_FSM_FIELDS(F)                                                                         \
    F(ferrox::Ref<System::Object>, _state, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Object>, _initialState, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _mapStates,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Fsm::EventMap>>>,                           \
      _mapMaps, ferrox::kFieldPrivate)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Fsm::EventMap>, _anyStateMap,                   \
      ferrox::kFieldPrivate)

class Fsm final : public System::Object, public IState, public IFsm, public IFsmFluidApi {
    FERROX_CLASS(Fsm, System::Object)
public:
    VORN_FSM_FIELDS(FERROX_DECLARE_FIELD)
    Fsm() = default;
    static ferrox::Ref<Fsm> New();

    ferrox::Ref<System::Object> get_state() override { return _state; }
    // Exits the current state (if any), runs the action (if any), enters `state` (if any).
    void Transit(ferrox::Ref<System::Object> state,
                 ferrox::Ref<System::Action<>> InBetweenAction) override;
    void Transit(ferrox::Ref<System::Object> state) override;

    ferrox::Ref<FsmStateFluidApi> StartsIn(ferrox::Ref<System::Object> state) override;
    ferrox::Ref<FsmStateFluidApi> In(ferrox::Ref<System::Object> state) override;
    ferrox::Ref<FsmStateFluidApi> InAny() override;

    void Enter() override;
    void Exit() override;
    bool DispatchEvent(EventKind kind, const ferrox::Ref<System::Object>& evt) override;

private:
    EventMap* MapOf(System::Object* state) const;
    bool InternalDispatch(EventKind kind, const ferrox::Ref<System::Object>& evt);
    std::unordered_map<System::Object*, std::int32_t> m_MapIndex;
};

#define VORN_FSMSTATEFLUIDAPI_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Fsm::Fsm>, _fsm, ferrox::kFieldPrivate)         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Fsm::EventMap>, _eventMap, ferrox::kFieldPrivate)

class FsmStateFluidApi final : public System::Object, public IFsmStateFluidApi {
    FERROX_CLASS(FsmStateFluidApi, System::Object)
public:
    VORN_FSMSTATEFLUIDAPI_FIELDS(FERROX_DECLARE_FIELD)
    FsmStateFluidApi() = default;
    static ferrox::Ref<FsmStateFluidApi> New(ferrox::Ref<Fsm> fsm, ferrox::Ref<EventMap> eventMap);
    ferrox::Ref<FsmStateFluidApi> get_stateApi() override {
        return ferrox::Ref<FsmStateFluidApi>(this);
    }

    // Appends `action` (if any) to the reactions for E; opens the event step for E.
    template <class E> ferrox::Ref<FsmEventFluidApi<E>> On(ferrox::Ref<Reaction<E>> action = {});
    // Appends `reaction` to the chain filed for E.
    template <class E> void AddReaction(const ferrox::Ref<Reaction<E>>& reaction) {
        if (!reaction)
            return;
        ferrox::Ref<Reaction<E>> existing = _eventMap->Find<E>();
        _eventMap->SetReaction<E>(ferrox::corlib::Combine(existing, reaction));
    }
};

// The reaction of TransitTo and TransitToIfNotAlreadyIn.
#define VORN_TRANSITREACTION_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Fsm::Fsm>, _fsm, ferrox::kFieldPrivate)         \
    F(ferrox::Ref<System::Object>, _target, ferrox::kFieldPrivate)                                 \
    F(bool, _unlessAlreadyIn, ferrox::kFieldPrivate)

class TransitReaction final : public System::Object {
    FERROX_CLASS(TransitReaction, System::Object)
public:
    VORN_TRANSITREACTION_FIELDS(FERROX_DECLARE_FIELD)
    TransitReaction() = default;
    void Run();
    template <class E> static void React(TransitReaction* self, ferrox::Ref<E>) { self->Run(); }
};

template <class E>
class FsmEventFluidApi final : public System::Object,
                               public IFsmStateFluidApi,
                               public IFsmEventFluidApi<E> {
    FERROX_CLASS(FsmEventFluidApi, System::Object)
public:
    ferrox::Ref<Fsm> _fsm;
    ferrox::Ref<FsmStateFluidApi> _fsmStateFluidApi;
    FsmEventFluidApi() = default;

    ferrox::Ref<FsmStateFluidApi> get_stateApi() override { return _fsmStateFluidApi; }
    ferrox::Ref<FsmEventFluidApi> TransitTo(ferrox::Ref<System::Object> state) override {
        return AddTransit(std::move(state), false);
    }
    // Nothing happens when the machine is in that very state already.
    ferrox::Ref<FsmEventFluidApi>
    TransitToIfNotAlreadyIn(ferrox::Ref<System::Object> state) override {
        return AddTransit(std::move(state), true);
    }
    ferrox::Ref<FsmEventFluidApi> Execute(ferrox::Ref<Reaction<E>> action) override {
        _fsmStateFluidApi->AddReaction<E>(action);
        return ferrox::Ref<FsmEventFluidApi>(this);
    }
    // Further reactions of the same state.
    template <class E2>
    ferrox::Ref<FsmEventFluidApi<E2>> On(ferrox::Ref<Reaction<E2>> action = {}) {
        return _fsmStateFluidApi->On<E2>(std::move(action));
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<FsmEventFluidApi, ferrox::Ref<E>>(
            kFsmNamespace, "FsmEventFluidApi`1");
    }

private:
    ferrox::Ref<FsmEventFluidApi> AddTransit(ferrox::Ref<System::Object> state, bool unlessIn) {
        ferrox::Ref<TransitReaction> transit = ferrox::New<TransitReaction>();
        transit->_fsm = _fsm;
        transit->_target = std::move(state);
        transit->_unlessAlreadyIn = unlessIn;
        _fsmStateFluidApi->AddReaction<E>(
            Reaction<E>::Bind(transit, &TransitReaction::template React<E>));
        return ferrox::Ref<FsmEventFluidApi>(this);
    }
};

template <class E> void FsmEventFluidApi<E>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    if (const ferrox::Class* stateApi = ferrox::ClassOf<IFsmStateFluidApi>())
        builder.AddInterface(stateApi);
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_fsm", static_cast<std::uint32_t>(offsetof(FsmEventFluidApi, _fsm)),
                     ferrox::TypeOf<ferrox::Ref<Fsm>>(), ferrox::kFieldPrivate);
    builder.AddField("_fsmStateFluidApi",
                     static_cast<std::uint32_t>(offsetof(FsmEventFluidApi, _fsmStateFluidApi)),
                     ferrox::TypeOf<ferrox::Ref<FsmStateFluidApi>>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

template <class E>
ferrox::Ref<FsmEventFluidApi<E>> FsmStateFluidApi::On(ferrox::Ref<Reaction<E>> action) {
    AddReaction<E>(action);
    ferrox::Ref<FsmEventFluidApi<E>> step = ferrox::New<FsmEventFluidApi<E>>();
    step->_fsm = _fsm;
    step->_fsmStateFluidApi = ferrox::Ref<FsmStateFluidApi>(this);
    return step;
}

template <class E>
ferrox::Ref<FsmEventFluidApi<E>> IFsmStateFluidApi::On(ferrox::Ref<Reaction<E>> action) {
    ferrox::Ref<FsmStateFluidApi> api = get_stateApi();
    if (!api)
        ferrox::RaiseNullReference();
    return api->On<E>(std::move(action));
}

// A state running callbacks on enter and exit; it handles no event.
#define VORN_DELEGATESTATE_FIELDS(F)                                                               \
    F(ferrox::Ref<System::Action<>>, onEnter, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, onExit, ferrox::kFieldPrivate)

class DelegateState final : public System::Object, public IState {
    FERROX_CLASS(DelegateState, System::Object)
public:
    VORN_DELEGATESTATE_FIELDS(FERROX_DECLARE_FIELD)
    DelegateState() = default;
    static ferrox::Ref<DelegateState> New(ferrox::Ref<System::Action<>> onEnterDelegate = {},
                                          ferrox::Ref<System::Action<>> onExitDelegate = {});
    void add_onEnter(ferrox::Ref<System::Action<>> h) { ViewModels::Listeners::Add(onEnter, h); }
    void remove_onEnter(ferrox::Ref<System::Action<>> h) {
        ViewModels::Listeners::Remove(onEnter, h);
    }
    void add_onExit(ferrox::Ref<System::Action<>> h) { ViewModels::Listeners::Add(onExit, h); }
    void remove_onExit(ferrox::Ref<System::Action<>> h) {
        ViewModels::Listeners::Remove(onExit, h);
    }
    void Enter() override;
    void Exit() override;
    bool DispatchEvent(EventKind, const ferrox::Ref<System::Object>&) override { return false; }
};

// States entered together: entered first to last, exited last to first; every member is offered
// every event.
#define VORN_MULTISTATE_FIELDS(F)                                                                  \
    F(ferrox::ArrayRef<ferrox::Ref<System::Object>>, _states, ferrox::kFieldPrivate)

class MultiState final : public System::Object, public IState {
    FERROX_CLASS(MultiState, System::Object)
public:
    VORN_MULTISTATE_FIELDS(FERROX_DECLARE_FIELD)
    MultiState() = default;
    static ferrox::Ref<MultiState> New(ferrox::ArrayRef<ferrox::Ref<System::Object>> states);
    void Enter() override;
    void Exit() override;
    bool DispatchEvent(EventKind kind, const ferrox::Ref<System::Object>& evt) override;
};

void RegisterFsmClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Fsm

FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Common::Fsm::FsmEventFluidApi)
