// The leaf kinds of the game-action sequencer: calls, conditions, triggers, delays in game or
// real time, per-frame updates, a one-frame wait and a wrapper. Kinds that wait subscribe to
// the client-kit timer's OnUpdate when they start and unsubscribe when they are released.
#pragma once

#include "UI/Framework/GameActions/GameAction.h"

namespace Vorn::UI::GameActions {

using ActionCallback = System::Action<>;
using ActionPredicate = System::Func<bool>;
using ActionUpdateHandler = System::Action<>;

#define VORN_ACTIONCALL_FIELDS(F)                                                                  \
    F(ferrox::Ref<::Vorn::UI::GameActions::ActionCallback>, toCall, ferrox::kFieldPublic)

// Calls its callback (nothing when absent) and finishes, all within Start.
class ActionCall : public GameAction {
    FERROX_CLASS(ActionCall, GameAction)
public:
    VORN_ACTIONCALL_FIELDS(FERROX_DECLARE_FIELD)
    ActionCall() = default;
    static ferrox::Ref<ActionCall> New(ferrox::Ref<ActionCallback> toCall);
    void Start() override;
};

// The same behaviour as ActionCall under its own name.
class ActionCallCustom final : public GameAction {
    FERROX_CLASS(ActionCallCustom, GameAction)
public:
    VORN_ACTIONCALL_FIELDS(FERROX_DECLARE_FIELD)
    ActionCallCustom() = default;
    static ferrox::Ref<ActionCallCustom> New(ferrox::Ref<ActionCallback> toCall);
    void Start() override;
};

#define VORN_ACTIONCONDITIONAL_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::UI::GameActions::ActionPredicate>, predicate, ferrox::kFieldPublic)      \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, trueAction, ferrox::kFieldPublic)          \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, falseAction, ferrox::kFieldPublic)

// Asks the predicate once on start and runs the chosen action (as a child), finishing with it;
// finishes at once when the chosen action is absent.
class ActionConditional final : public GameAction {
    FERROX_CLASS(ActionConditional, GameAction)
public:
    VORN_ACTIONCONDITIONAL_FIELDS(FERROX_DECLARE_FIELD)
    ActionConditional() = default;
    static ferrox::Ref<ActionConditional> New(ferrox::Ref<ActionPredicate> predicate,
                                              ferrox::Ref<GameAction> trueAction,
                                              ferrox::Ref<GameAction> falseAction = {});
    void Start() override;

private:
    void ChosenFinished(ferrox::Ref<GameAction> chosen);
};

#define VORN_ACTIONTRIGGER_FIELDS(F)                                                               \
    F(ferrox::Ref<::Vorn::UI::GameActions::ActionPredicate>, predicate, ferrox::kFieldPublic)      \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::UI::GameActions::ActionUpdateHandler>, _updateHandler,                   \
      ferrox::kFieldPrivate)

// Finishes at the first check at which the predicate holds: once within Start, then on every
// timer update.
class ActionTrigger final : public GameAction {
    FERROX_CLASS(ActionTrigger, GameAction)
public:
    VORN_ACTIONTRIGGER_FIELDS(FERROX_DECLARE_FIELD)
    ActionTrigger() = default;
    // timer: the client-kit ITimer.
    static ferrox::Ref<ActionTrigger> New(ferrox::Ref<System::Object> timer,
                                          ferrox::Ref<ActionPredicate> predicate);
    void Start() override;
    void Handle_Update();

protected:
    void Release() override;
};

#define VORN_ACTIONDELAYSEC_FIELDS(F)                                                              \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(float, startTime, ferrox::kFieldPublic)                                                      \
    F(float, time, ferrox::kFieldPublic)                                                           \
    F(ferrox::Ref<::Vorn::UI::GameActions::ActionUpdateHandler>, _updateHandler,                   \
      ferrox::kFieldPrivate)

// Finishes at the first timer update at which the engine's game time has advanced by at least
// `time` seconds since the start.
class ActionDelaySec : public GameAction {
    FERROX_CLASS(ActionDelaySec, GameAction)
public:
    VORN_ACTIONDELAYSEC_FIELDS(FERROX_DECLARE_FIELD)
    ActionDelaySec() = default;
    static ferrox::Ref<ActionDelaySec> New(ferrox::Ref<System::Object> timer, float seconds);
    void Start() override;
    virtual void OnUpdate();

protected:
    void Init(ferrox::Ref<System::Object> timer, float seconds);
    void Release() override;
    // The clock the delay measures: game time here.
    virtual float Now();
};

// An ActionDelaySec whose time is given in milliseconds.
class ActionDelay final : public ActionDelaySec {
    FERROX_CLASS(ActionDelay, ActionDelaySec)
public:
    ActionDelay() = default;
    static ferrox::Ref<ActionDelay> New(ferrox::Ref<System::Object> timer, float milliseconds);
};

// An ActionDelaySec on the engine's real time since start-up, which ignores time scaling and
// pauses of the game clock.
class ActionDelayRealtimeSec final : public ActionDelaySec {
    FERROX_CLASS(ActionDelayRealtimeSec, ActionDelaySec)
public:
    ActionDelayRealtimeSec() = default;
    static ferrox::Ref<ActionDelayRealtimeSec> New(ferrox::Ref<System::Object> timer,
                                                   float seconds);

protected:
    float Now() override;
};

#define VORN_ACTIONUPDATABLE_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::UI::GameActions::ActionUpdateHandler>, _updateHandler,                   \
      ferrox::kFieldPrivate)

// Calls its virtual Update on every timer update while started; derived kinds do their work in
// it and finish themselves.
class ActionUpdatable : public GameAction {
    FERROX_CLASS(ActionUpdatable, GameAction)
public:
    VORN_ACTIONUPDATABLE_FIELDS(FERROX_DECLARE_FIELD)
    ActionUpdatable() = default;
    static ferrox::Ref<ActionUpdatable> New(ferrox::Ref<System::Object> timer);
    void Start() override;
    virtual void Update() {}

protected:
    void Init(ferrox::Ref<System::Object> timer) { _timer = std::move(timer); }
    void Release() override;
};

#define VORN_ACTIONWAIT1FRAME_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(std::int32_t, _startFrame, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::UI::GameActions::ActionUpdateHandler>, _updateHandler,                   \
      ferrox::kFieldPrivate)

// Finishes at the first timer update of a later frame than the one it started in.
class ActionWait1Frame final : public GameAction {
    FERROX_CLASS(ActionWait1Frame, GameAction)
public:
    VORN_ACTIONWAIT1FRAME_FIELDS(FERROX_DECLARE_FIELD)
    ActionWait1Frame() = default;
    static ferrox::Ref<ActionWait1Frame> New(ferrox::Ref<System::Object> timer);
    void Start() override;
    void OnUpdate();

protected:
    void Release() override;
};

#define VORN_ACTIONWRAP_FIELDS(F)                                                                  \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, wrappedAction, ferrox::kFieldPublic)

// Runs the wrapped action as its child and finishes with it.
class ActionWrap final : public GameAction {
    FERROX_CLASS(ActionWrap, GameAction)
public:
    VORN_ACTIONWRAP_FIELDS(FERROX_DECLARE_FIELD)
    ActionWrap() = default;
    static ferrox::Ref<ActionWrap> New(ferrox::Ref<GameAction> action);
    void Start() override;

private:
    void WrappedFinished(ferrox::Ref<GameAction> wrapped);
};

} // namespace Vorn::UI::GameActions
