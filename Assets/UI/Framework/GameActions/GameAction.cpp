/*
 * Implements the life cycle of an action and the basic kinds built on it. An action goes from
 * Created to Started and ends as Finished or Terminated; overrides of Start call GameAction::Start
 * first, which enforces that it runs once. Actions that wait subscribe to a timer and call Finish
 * when their condition holds, while wrapping ones listen to the finish of a child. Finish and
 * Terminate both call Release, then set the state, then invoke the handlers, and the Release
 * overrides depend on that order. The class registration at the end covers the groups as well.
 */
#include "UI/Framework/GameActions/GameAction.h"

#include "ClientKit/Timer/ITimer.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/EngineTime.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::UI::GameActions {

namespace {

// The timer is held as a plain System::Object, so the interface is looked up at each use. A null
// object or one that is no ITimer gives null, and Subscribe and Unsubscribe then do nothing; a
// waiting action with such a timer gets no updates.
ClientKit::Common::ITimer* TimerOf(System::Object* timer) {
    return dynamic_cast<ClientKit::Common::ITimer*>(timer);
}

void Subscribe(System::Object* timer, const ferrox::Ref<ActionUpdateHandler>& handler) {
    if (auto* events = TimerOf(timer))
        events->add_OnUpdate(handler);
}

void Unsubscribe(System::Object* timer, const ferrox::Ref<ActionUpdateHandler>& handler) {
    if (auto* events = TimerOf(timer); events && handler)
        events->remove_OnUpdate(handler);
}

} // namespace

// GameAction

FERROX_DESCRIBE(GameAction) {
    VORN_GAMEACTION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Pause, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Resume, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Terminate, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Complete, ferrox::kMethodVirtual);
}

// The child list exists from construction, so the loops over _childActions need no null check.
GameAction::GameAction() : _state(ActionState::Created), _childActions(GameActionList::New()) {}

// Combine and Remove give back the resulting handler, which has to be stored again; the field may
// be empty before the first add.
void GameAction::add_OnFinish(ferrox::Ref<GameActionHandler> handler) {
    _OnFinish = ferrox::corlib::Combine(_OnFinish, handler);
}
void GameAction::remove_OnFinish(ferrox::Ref<GameActionHandler> handler) {
    _OnFinish = ferrox::corlib::Remove(_OnFinish, handler);
}
void GameAction::add_OnTerminate(ferrox::Ref<GameActionHandler> handler) {
    OnTerminate = ferrox::corlib::Combine(OnTerminate, handler);
}
void GameAction::remove_OnTerminate(ferrox::Ref<GameActionHandler> handler) {
    OnTerminate = ferrox::corlib::Remove(OnTerminate, handler);
}

// Overrides call this before anything else, so a second Start throws before it can subscribe to a
// timer or start a child again.
void GameAction::Start() {
    if (_state != ActionState::Created)
        ferrox::Throw<System::Exception>("Action '" + std::string(GetClass()->name) +
                                         "' has been yet started.");
    _state = ActionState::Started;
}

// Passes the call to the children and leaves _state unchanged, so a paused action still counts as
// Started.
void GameAction::Pause() {
    for (std::int32_t i = 0; i < _childActions->Count(); ++i)
        ferrox::Ref<GameAction>((*_childActions)[i])->Pause();
}

void GameAction::Resume() {
    for (std::int32_t i = 0; i < _childActions->Count(); ++i)
        ferrox::Ref<GameAction>((*_childActions)[i])->Resume();
}

// Ends the action without raising _OnFinish; subscribers learn of it through OnTerminate. Children
// go first and those that have already ended are skipped.
void GameAction::Terminate() {
    ferrox::Ref<GameAction> keep(this); // a handler may drop the last other reference
    for (std::int32_t i = 0; i < _childActions->Count(); ++i) {
        ferrox::Ref<GameAction> child = (*_childActions)[i];
        if (NotEnded(*child))
            child->Terminate();
    }
    // Must come before the state change: the Release overrides return early unless _state is still
    // Started, and the timer subscription would then stay in place.
    Release();
    // Set before the handlers run, so they already see the action as ended.
    _state = ActionState::Terminated;
    if (ferrox::Ref<GameActionHandler> handlers = OnTerminate)
        handlers->Invoke(keep);
}

// Finishes a running action early, children first. An action that was not started does not finish
// here.
void GameAction::Complete() {
    ferrox::Ref<GameAction> keep(this);
    for (std::int32_t i = 0; i < _childActions->Count(); ++i) {
        ferrox::Ref<GameAction> child = (*_childActions)[i];
        if (NotEnded(*child))
            child->Complete();
    }
    // Checked after the loop because a child's finish may have ended this action already. For an
    // ActionWrap, completing the child calls WrappedFinished, which finishes the wrap; without the
    // check its handlers would be invoked a second time.
    if (_state == ActionState::Started)
        Finish();
}

// The normal end of an action, called by the kinds themselves and by Complete.
void GameAction::Finish() {
    ferrox::Ref<GameAction> keep(this);
    Release();
    _state = ActionState::Finished;
    // The local reference holds the handlers during the call, since handlers such as NextAction
    // unsubscribe themselves and so reassign _OnFinish meanwhile.
    if (ferrox::Ref<GameActionHandler> handlers = _OnFinish)
        handlers->Invoke(keep);
}

// Children added here are the ones that Pause, Resume, Terminate and Complete are passed on to.
void GameAction::AddChild(ferrox::Ref<GameAction> action) {
    _childActions->Add(std::move(action));
}

// ActionCall, ActionCallCustom

FERROX_DESCRIBE(ActionCall){VORN_ACTIONCALL_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<ActionCall> ActionCall::New(ferrox::Ref<ActionCallback> toCall) {
    ferrox::Ref<ActionCall> action = ferrox::New<ActionCall>();
    action->toCall = std::move(toCall);
    return action;
}

// Runs the callback and finishes within the same call, so whoever starts this action must have
// subscribed beforehand. A null toCall is skipped and the action still finishes.
void ActionCall::Start() {
    GameAction::Start();
    if (ferrox::Ref<ActionCallback> call = toCall)
        call->Invoke();
    Finish();
}

FERROX_DESCRIBE(ActionCallCustom){VORN_ACTIONCALL_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<ActionCallCustom> ActionCallCustom::New(ferrox::Ref<ActionCallback> toCall) {
    ferrox::Ref<ActionCallCustom> action = ferrox::New<ActionCallCustom>();
    action->toCall = std::move(toCall);
    return action;
}

// Takes the same steps as ActionCall::Start, under a separate class.
void ActionCallCustom::Start() {
    GameAction::Start();
    if (ferrox::Ref<ActionCallback> call = toCall)
        call->Invoke();
    Finish();
}

// ActionConditional

FERROX_DESCRIBE(ActionConditional){VORN_ACTIONCONDITIONAL_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<ActionConditional> ActionConditional::New(ferrox::Ref<ActionPredicate> predicate,
                                                      ferrox::Ref<GameAction> trueAction,
                                                      ferrox::Ref<GameAction> falseAction) {
    ferrox::Ref<ActionConditional> action = ferrox::New<ActionConditional>();
    action->predicate = std::move(predicate);
    action->trueAction = std::move(trueAction);
    action->falseAction = std::move(falseAction);
    return action;
}

void ActionConditional::Start() {
    GameAction::Start();
    // The predicate is evaluated once, at the start and not at creation, so it sees the effects of
    // actions that ran earlier in a sequence.
    const bool holds = predicate->Invoke();
    ferrox::Ref<GameAction> chosen = holds ? trueAction : falseAction;
    // Either branch may be null: when the predicate is false and falseAction is null, the action
    // finishes at once.
    if (!chosen) {
        Finish();
        return;
    }
    // Both the subscription and AddChild precede the start, because the chosen action may finish,
    // or this one be terminated, before chosen->Start() returns.
    chosen->add_OnFinish(GameActionHandler::Create<&ActionConditional::ChosenFinished>(
        ferrox::Ref<ActionConditional>(this)));
    AddChild(chosen);
    chosen->Start();
}

void ActionConditional::ChosenFinished(ferrox::Ref<GameAction> chosen) {
    // Builds a new handler instead of keeping the first one, so the removal relies on Remove
    // comparing target and method.
    chosen->remove_OnFinish(GameActionHandler::Create<&ActionConditional::ChosenFinished>(
        ferrox::Ref<ActionConditional>(this)));
    // Ignores the report if the conditional has ended in the meantime.
    if (_state == ActionState::Started)
        Finish();
}

// ActionTrigger

FERROX_DESCRIBE(ActionTrigger) {
    VORN_ACTIONTRIGGER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Handle_Update);
}

ferrox::Ref<ActionTrigger> ActionTrigger::New(ferrox::Ref<System::Object> timer,
                                              ferrox::Ref<ActionPredicate> predicate) {
    ferrox::Ref<ActionTrigger> action = ferrox::New<ActionTrigger>();
    action->_timer = std::move(timer);
    action->predicate = std::move(predicate);
    return action;
}

void ActionTrigger::Start() {
    GameAction::Start();
    _updateHandler = ActionUpdateHandler::Create<&ActionTrigger::Handle_Update>(
        ferrox::Ref<ActionTrigger>(this));
    // Subscribed before the first check below: if the predicate already holds, Finish calls
    // Release, which has to find the subscription in order to remove it.
    Subscribe(_timer.Get(), _updateHandler);
    // Checks at once rather than on the next update, so a condition that is already true finishes
    // the trigger inside Start.
    Handle_Update();
}

// Called once from Start and then on each timer update; the state check keeps the predicate from
// being evaluated after the trigger has ended.
void ActionTrigger::Handle_Update() {
    if (_state == ActionState::Started && predicate->Invoke())
        Finish();
}

void ActionTrigger::Release() {
    // Finish and Terminate call this while the state is still Started. In any other state there is
    // nothing to undo: the action was not started or was released before.
    if (_state != ActionState::Started)
        return;
    Unsubscribe(_timer.Get(), _updateHandler);
    // The handler refers to the action and the action to the handler; emptying the field breaks
    // that loop.
    _updateHandler = {};
}

// ActionDelaySec, ActionDelay, ActionDelayRealtimeSec

FERROX_DESCRIBE(ActionDelaySec) {
    VORN_ACTIONDELAYSEC_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnUpdate, ferrox::kMethodVirtual);
}

ferrox::Ref<ActionDelaySec> ActionDelaySec::New(ferrox::Ref<System::Object> timer, float seconds) {
    ferrox::Ref<ActionDelaySec> action = ferrox::New<ActionDelaySec>();
    action->Init(std::move(timer), seconds);
    return action;
}

// Shared by the three delay factories; the time is always stored in seconds.
void ActionDelaySec::Init(ferrox::Ref<System::Object> timer, float seconds) {
    _timer = std::move(timer);
    time = seconds;
}

void ActionDelaySec::Start() {
    GameAction::Start();
    // The lambda calls OnUpdate through the object, so an override in a subclass would be the one
    // that runs.
    _updateHandler = ActionUpdateHandler::Bind(ferrox::Ref<ActionDelaySec>(this),
                                               [](ActionDelaySec* self) { self->OnUpdate(); });
    Subscribe(_timer.Get(), _updateHandler);
    // Start makes no check of its own, so even a delay of 0 waits for a timer update before it
    // finishes.
    startTime = Now();
}

// Compares elapsed time instead of counting updates, so the timer's rate affects just how late the
// end is noticed. With time 2 and startTime 10, an update at 11.5 gives 1.5 and waits, and one at
// 12 gives 2 and finishes.
void ActionDelaySec::OnUpdate() {
    if (_state == ActionState::Started && Now() - startTime >= time)
        Finish();
}

// Reads game time, so the delay stands still while the game clock is paused.
float ActionDelaySec::Now() {
    return EngineTimeSlot().Get().Time();
}

void ActionDelaySec::Release() {
    if (_state != ActionState::Started)
        return;
    Unsubscribe(_timer.Get(), _updateHandler);
    _updateHandler = {};
}

FERROX_DESCRIBE(ActionDelay) {}

// Takes milliseconds and converts them for Init: 1500 becomes 1.5 seconds.
ferrox::Ref<ActionDelay> ActionDelay::New(ferrox::Ref<System::Object> timer, float milliseconds) {
    ferrox::Ref<ActionDelay> action = ferrox::New<ActionDelay>();
    action->Init(std::move(timer), milliseconds / 1000.0f);
    return action;
}

FERROX_DESCRIBE(ActionDelayRealtimeSec) {}

ferrox::Ref<ActionDelayRealtimeSec> ActionDelayRealtimeSec::New(ferrox::Ref<System::Object> timer,
                                                                float seconds) {
    ferrox::Ref<ActionDelayRealtimeSec> action = ferrox::New<ActionDelayRealtimeSec>();
    action->Init(std::move(timer), seconds);
    return action;
}

// Real time is unaffected by scaling and pauses, so this delay runs on while the game clock is
// stopped.
float ActionDelayRealtimeSec::Now() {
    return EngineTimeSlot().Get().RealtimeSinceStartup();
}

// ActionUpdatable

FERROX_DESCRIBE(ActionUpdatable) {
    VORN_ACTIONUPDATABLE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update, ferrox::kMethodVirtual);
}

ferrox::Ref<ActionUpdatable> ActionUpdatable::New(ferrox::Ref<System::Object> timer) {
    ferrox::Ref<ActionUpdatable> action = ferrox::New<ActionUpdatable>();
    action->Init(std::move(timer));
    return action;
}

// Connects Update to the timer and sets no end condition: the action stays Started until Finish,
// Complete or Terminate is called on it.
void ActionUpdatable::Start() {
    GameAction::Start();
    _updateHandler = ActionUpdateHandler::Bind(ferrox::Ref<ActionUpdatable>(this),
                                               [](ActionUpdatable* self) { self->Update(); });
    Subscribe(_timer.Get(), _updateHandler);
}

void ActionUpdatable::Release() {
    if (_state != ActionState::Started)
        return;
    Unsubscribe(_timer.Get(), _updateHandler);
    _updateHandler = {};
}

// ActionWait1Frame

FERROX_DESCRIBE(ActionWait1Frame) {
    VORN_ACTIONWAIT1FRAME_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnUpdate);
}

ferrox::Ref<ActionWait1Frame> ActionWait1Frame::New(ferrox::Ref<System::Object> timer) {
    ferrox::Ref<ActionWait1Frame> action = ferrox::New<ActionWait1Frame>();
    action->_timer = std::move(timer);
    return action;
}

void ActionWait1Frame::Start() {
    GameAction::Start();
    _updateHandler = ActionUpdateHandler::Create<&ActionWait1Frame::OnUpdate>(
        ferrox::Ref<ActionWait1Frame>(this));
    Subscribe(_timer.Get(), _updateHandler);
    // Remembered so that an update arriving in the same frame as the start does not end the wait.
    _startFrame = EngineTimeSlot().Get().FrameCount();
}

// Any frame number other than the starting one ends the wait: started in frame 120, an update in
// 120 is ignored and one in 121 finishes.
void ActionWait1Frame::OnUpdate() {
    if (_state == ActionState::Started && EngineTimeSlot().Get().FrameCount() != _startFrame)
        Finish();
}

void ActionWait1Frame::Release() {
    if (_state != ActionState::Started)
        return;
    Unsubscribe(_timer.Get(), _updateHandler);
    _updateHandler = {};
}

// ActionWrap

FERROX_DESCRIBE(ActionWrap){VORN_ACTIONWRAP_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<ActionWrap> ActionWrap::New(ferrox::Ref<GameAction> action) {
    ferrox::Ref<ActionWrap> wrap = ferrox::New<ActionWrap>();
    wrap->wrappedAction = std::move(action);
    return wrap;
}

// Gives the wrapped action an outer one with a state and handlers of its own. wrappedAction must
// not be null here, as it is used without a check.
void ActionWrap::Start() {
    GameAction::Start();
    // As a child, the wrapped action receives the wrap's Pause, Resume, Terminate and Complete.
    AddChild(wrappedAction);
    wrappedAction->add_OnFinish(
        GameActionHandler::Create<&ActionWrap::WrappedFinished>(ferrox::Ref<ActionWrap>(this)));
    wrappedAction->Start();
}

// Carries the inner finish outward, provided the wrap is still running.
void ActionWrap::WrappedFinished(ferrox::Ref<GameAction> wrapped) {
    wrapped->remove_OnFinish(
        GameActionHandler::Create<&ActionWrap::WrappedFinished>(ferrox::Ref<ActionWrap>(this)));
    if (_state == ActionState::Started)
        Finish();
}

void RegisterGameActionClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.UI.GameActions";
    ferrox::Class& state = ferrox::RegisterEnum<ActionState>(image, ns);
    // The names and numbers are written out by hand and have to be kept in step with ActionState.
    ferrox::corlib::SetEnumConstants(
        &state, {{"Created", 1}, {"Started", 2}, {"Finished", 3}, {"Terminated", 4}});
    // The base class is registered ahead of the classes derived from it.
    ferrox::RegisterClass<GameAction>(image, ns);
    ferrox::RegisterClass<ActionCall>(image, ns);
    ferrox::RegisterClass<ActionCallCustom>(image, ns);
    ferrox::RegisterClass<ActionConditional>(image, ns);
    ferrox::RegisterClass<ActionTrigger>(image, ns);
    ferrox::RegisterClass<ActionDelaySec>(image, ns);
    ferrox::RegisterClass<ActionDelay>(image, ns);
    ferrox::RegisterClass<ActionDelayRealtimeSec>(image, ns);
    ferrox::RegisterClass<ActionUpdatable>(image, ns);
    ferrox::RegisterClass<ActionWait1Frame>(image, ns);
    // The groups are implemented in ActionGroups.cpp but registered here, in the same namespace as
    // the other actions.
    ferrox::RegisterClass<ActionSequence>(image, ns);
    ferrox::RegisterClass<ActionAccord>(image, ns);
    ferrox::RegisterClass<ActionAny>(image, ns);
    ferrox::RegisterClass<ActionWaitFirst>(image, ns);
    ferrox::RegisterClass<ActionWrap>(image, ns);
}

} // namespace Vorn::UI::GameActions
