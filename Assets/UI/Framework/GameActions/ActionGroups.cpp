/*
 * Builds and drives composite actions that keep their members in an actions list and learn of
 * progress through a _memberFinished handler. The factories end in MakeGroup and additions in
 * AddMember, which refuses them once the group has left Created. Start goes through
 * GameAction::Start, finishes at once on an empty list, and otherwise subscribes the handler to a
 * member before starting it. A finishing member then calls NextAction or ActionDone, which decides
 * whether to start another member, go on waiting or call Finish.
 */
#include "UI/Framework/GameActions/ActionGroups.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::UI::GameActions {

namespace {

const char* const kAddAfterStart =
    "Adding new actions to sequences once it started is not supported currenly";

// The list is new on each call, so the group starts out with a list of its own that shares just
// the actions with the caller.
ferrox::Ref<GameActionList> ListOf(std::initializer_list<ferrox::Ref<GameAction>> actions) {
    ferrox::Ref<GameActionList> list =
        GameActionList::New(static_cast<std::int32_t>(actions.size()));
    for (const ferrox::Ref<GameAction>& action : actions)
        list->Add(action);
    return list;
}

// A null list is replaced by a fresh empty one; the parameterless New overloads rely on this by
// passing {}. The other group methods dereference actions without a null check.
template <class G> ferrox::Ref<G> MakeGroup(ferrox::Ref<GameActionList> list) {
    ferrox::Ref<G> group = ferrox::New<G>();
    group->actions = list ? std::move(list) : GameActionList::New();
    return group;
}

// Membership is fixed by the start because NextAction and ActionDone compare their progress with
// actions->Count(); a member added later would move that goal while the group runs.
template <class G> void AddMember(G& group, ferrox::Ref<GameAction> action) {
    if (group.actionState() != ActionState::Created)
        ferrox::Throw<System::Exception>(kAddAfterStart);
    group.actions->Add(std::move(action));
}

// Hands back a Ref rather than a raw pointer, so the member stays alive during the caller's work
// even if a handler drops other references to it.
ferrox::Ref<GameAction> Member(GameActionList& list, std::int32_t index) {
    return list[index];
}

// Start of the groups whose members run together: subscribe and start every member in order.
template <class G> void StartTogether(G& group) {
    // One handler serves all members and is kept in the group, because the same handler is needed
    // again to unsubscribe them.
    group._memberFinished = GameActionHandler::Create<&G::ActionDone>(ferrox::Ref<G>(&group));
    const std::int32_t count = group.actions->Count();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<GameAction> member = Member(*group.actions, i);
        // Subscribing has to come first: a member such as ActionCall finishes inside its own
        // Start, and a later subscription would miss that report. With an accord of two such
        // calls, the first report gives actionsDone 1 of 2, the second 2 of 2, and the group
        // finishes before this loop returns.
        member->add_OnFinish(group._memberFinished);
        member->Start();
    }
}

// Calls op on the members from index from to the end. A sequence passes curActionPtr to skip
// members already done; the groups that run together pass 0. The call through the member pointer
// is still virtual, so nested groups run their own overrides.
template <class G> void EachMember(G& group, std::int32_t from, void (GameAction::*op)()) {
    for (std::int32_t i = from; i < group.actions->Count(); ++i)
        (Member(*group.actions, i).Get()->*op)();
}

// The first member to finish ends the group: every other running member is terminated; the
// caller then finishes the group when this answers true.
template <class G> bool FirstDone(G& group, const ferrox::Ref<GameAction>& done) {
    // Just the first report finds the group Started. The caller's Finish then moves it to
    // Finished, so later reports get false and cannot finish it twice.
    if (group.actionState() != ActionState::Started)
        return false;
    for (std::int32_t i = 0; i < group.actions->Count(); ++i) {
        ferrox::Ref<GameAction> member = Member(*group.actions, i);
        // Unsubscribes every member, the finished one included, so that none of those running
        // reports to the group again.
        member->remove_OnFinish(group._memberFinished);
        // Members still in Created are left alone. That matters when a member finishes inside
        // StartTogether's loop: the loop goes on to start the remaining ones, and Start would
        // throw on a member already terminated.
        if (member != done && member->actionState() == ActionState::Started)
            member->Terminate();
    }
    return true;
}

} // namespace

// ActionSequence

FERROX_DESCRIBE(ActionSequence) {
    // The header declares the fields from this same macro, so a field added there is both declared
    // and recorded.
    VORN_ACTIONSEQUENCE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, NextAction);
}

ferrox::Ref<ActionSequence> ActionSequence::New() {
    return MakeGroup<ActionSequence>({});
}
ferrox::Ref<ActionSequence>
ActionSequence::New(std::initializer_list<ferrox::Ref<GameAction>> list) {
    return MakeGroup<ActionSequence>(ListOf(list));
}
ferrox::Ref<ActionSequence> ActionSequence::New(ferrox::Ref<GameActionList> list) {
    return MakeGroup<ActionSequence>(std::move(list));
}

void ActionSequence::Add(ferrox::Ref<GameAction> action) {
    AddMember(*this, std::move(action));
}

// Goes through the single-action Add, so the state check runs for each element; an empty list
// passes without an exception even after the start.
void ActionSequence::Add(const ferrox::Ref<GameActionList>& list) {
    for (std::int32_t i = 0; i < list->Count(); ++i)
        Add(Member(*list, i));
}

void ActionSequence::Start() {
    GameAction::Start();
    // With no member there is nobody to report back, so the sequence has to finish itself here.
    if (actions->Count() == 0) {
        Finish();
        return;
    }
    _memberFinished =
        GameActionHandler::Create<&ActionSequence::NextAction>(ferrox::Ref<ActionSequence>(this));
    ferrox::Ref<GameAction> first = Member(*actions, 0);
    // Subscribed ahead of the start, since the member may finish, and NextAction run, before Start
    // returns.
    first->add_OnFinish(_memberFinished);
    first->Start();
}

// Runs when the current member finishes and moves the sequence one step on. Members that finish
// within their own Start nest these calls: with three ActionCalls, starting the first leads to
// curActionPtr 1, 2 and then 3, which equals the count, so the sequence finishes inside its own
// Start.
void ActionSequence::NextAction(ferrox::Ref<GameAction> member) {
    // Finish invokes handlers that may release the group, so this reference holds it until the
    // method returns.
    ferrox::Ref<ActionSequence> keep(this);
    member->remove_OnFinish(_memberFinished);
    // A terminated sequence must not start another member.
    if (_state == ActionState::Terminated)
        return;
    ++curActionPtr;
    if (curActionPtr == actions->Count()) {
        Finish();
        return;
    }
    // The same handler object moves from member to member, so at most the current one is
    // subscribed through this path.
    ferrox::Ref<GameAction> next = Member(*actions, curActionPtr);
    next->add_OnFinish(_memberFinished);
    next->Start();
}

// Covers the running member and the ones still waiting; those before curActionPtr have finished
// and are left as they are. The waiting ones end up Terminated too and can no longer be started.
void ActionSequence::Terminate() {
    ferrox::Ref<ActionSequence> keep(this);
    for (std::int32_t i = curActionPtr; i < actions->Count(); ++i) {
        ferrox::Ref<GameAction> member = Member(*actions, i);
        // The handler is created in Start, so it is still empty when a sequence is terminated
        // before it was started.
        if (_memberFinished)
            member->remove_OnFinish(_memberFinished);
        member->Terminate();
    }
    GameAction::Terminate();
}

// Has no Finish of its own: completing the running member calls NextAction, which starts the
// following one, and the loop completes that in turn. With members 0 to 2 and curActionPtr 1,
// completing 1 starts 2, and completing 2 brings the pointer to 3 and finishes the sequence. A
// member that already finished within its Start is passed over by the state check in
// GameAction::Complete.
void ActionSequence::Complete() {
    ferrox::Ref<ActionSequence> keep(this);
    for (std::int32_t i = curActionPtr; i < actions->Count(); ++i)
        Member(*actions, i)->Complete();
}

// Passes the call to the current and the waiting members; the sequence's own _state stays as it
// is.
void ActionSequence::Pause() {
    EachMember(*this, curActionPtr, &GameAction::Pause);
}
void ActionSequence::Resume() {
    EachMember(*this, curActionPtr, &GameAction::Resume);
}

// ActionAccord

FERROX_DESCRIBE(ActionAccord) {
    VORN_ACTIONACCORD_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ActionDone);
}

ferrox::Ref<ActionAccord> ActionAccord::New() {
    return MakeGroup<ActionAccord>({});
}
ferrox::Ref<ActionAccord> ActionAccord::New(std::initializer_list<ferrox::Ref<GameAction>> list) {
    return MakeGroup<ActionAccord>(ListOf(list));
}
ferrox::Ref<ActionAccord> ActionAccord::New(ferrox::Ref<GameActionList> list) {
    return MakeGroup<ActionAccord>(std::move(list));
}

void ActionAccord::Add(ferrox::Ref<GameAction> action) {
    AddMember(*this, std::move(action));
}

void ActionAccord::Start() {
    GameAction::Start();
    if (actions->Count() == 0) {
        Finish();
        return;
    }
    StartTogether(*this);
}

// Counts finished members, in whatever order they report. Members that finish during StartTogether
// count as well, but the total is the whole list, so the accord cannot finish before its last
// member was started.
void ActionAccord::ActionDone(ferrox::Ref<GameAction> member) {
    if (_state == ActionState::Terminated)
        return;
    ferrox::Ref<ActionAccord> keep(this);
    member->remove_OnFinish(_memberFinished);
    ++actionsDone;
    if (actionsDone == actions->Count() && _state == ActionState::Started)
        Finish();
}

// Members go first, then the accord's own state and OnTerminate handlers. GameAction::Terminate
// does not raise _OnFinish, so terminated members are not counted by ActionDone.
void ActionAccord::Terminate() {
    ferrox::Ref<ActionAccord> keep(this);
    EachMember(*this, 0, &GameAction::Terminate);
    GameAction::Terminate();
}

// Finishing is left to ActionDone: with three members of which one is done, completing the other
// two takes actionsDone from 1 to 3, and the last report finishes the accord.
void ActionAccord::Complete() {
    ferrox::Ref<ActionAccord> keep(this);
    EachMember(*this, 0, &GameAction::Complete);
}

void ActionAccord::Pause() {
    EachMember(*this, 0, &GameAction::Pause);
}
void ActionAccord::Resume() {
    EachMember(*this, 0, &GameAction::Resume);
}

// ActionAny, ActionWaitFirst

#define VORN_FIRST_FINISH_GROUP(G)                                                                 \
    FERROX_DESCRIBE(G) {                                                                           \
        VORN_ACTIONANY_FIELDS(FERROX_RECORD_FIELD)                                                 \
        FERROX_METHOD(builder, ActionDone);                                                        \
    }                                                                                              \
    ferrox::Ref<G> G::New() {                                                                      \
        return MakeGroup<G>({});                                                                   \
    }                                                                                              \
    ferrox::Ref<G> G::New(std::initializer_list<ferrox::Ref<GameAction>> list) {                   \
        return MakeGroup<G>(ListOf(list));                                                         \
    }                                                                                              \
    ferrox::Ref<G> G::New(ferrox::Ref<GameActionList> list) {                                      \
        return MakeGroup<G>(std::move(list));                                                      \
    }                                                                                              \
    void G::Add(ferrox::Ref<GameAction> action) {                                                  \
        AddMember(*this, std::move(action));                                                       \
    }                                                                                              \
    void G::Start() {                                                                              \
        GameAction::Start();                                                                       \
        if (actions->Count() == 0) {                                                               \
            Finish();                                                                              \
            return;                                                                                \
        }                                                                                          \
        StartTogether(*this);                                                                      \
    }                                                                                              \
    void G::ActionDone(ferrox::Ref<GameAction> member) {                                           \
        ferrox::Ref<G> keep(this);                                                                 \
        if (FirstDone(*this, member))                                                              \
            Finish();                                                                              \
    }                                                                                              \
    void G::Terminate() {                                                                          \
        ferrox::Ref<G> keep(this);                                                                 \
        EachMember(*this, 0, &GameAction::Terminate);                                              \
        GameAction::Terminate();                                                                   \
    }                                                                                              \
    void G::Pause() {                                                                              \
        EachMember(*this, 0, &GameAction::Pause);                                                  \
    }                                                                                              \
    void G::Resume() {                                                                             \
        EachMember(*this, 0, &GameAction::Resume);                                                 \
    }

// Both classes get identical bodies, so a change in the macro affects both. Neither overrides
// Complete: the inherited version works on _childActions, while the members here sit in actions,
// so it finishes the group without completing them.
VORN_FIRST_FINISH_GROUP(ActionAny)
VORN_FIRST_FINISH_GROUP(ActionWaitFirst)
#undef VORN_FIRST_FINISH_GROUP

} // namespace Vorn::UI::GameActions
