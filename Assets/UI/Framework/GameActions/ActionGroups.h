// The groups of the game-action sequencer: a sequence runs its members one after another; an
// accord runs them together and finishes when all have finished; an any-group (ActionAny, and
// the same behaviour under the name ActionWaitFirst) runs them together, finishes when the first
// finishes and terminates the others. Members are added before the start only.
#pragma once

#include "UI/Framework/GameActions/GameAction.h"

#include <initializer_list>

namespace Vorn::UI::GameActions {

#define VORN_ACTIONSEQUENCE_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameActionList>, actions, ferrox::kFieldPublic)         \
    F(std::int32_t, curActionPtr, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameActionHandler>, _memberFinished,                    \
      ferrox::kFieldPrivate)

class ActionSequence final : public GameAction {
    FERROX_CLASS(ActionSequence, GameAction)
public:
    VORN_ACTIONSEQUENCE_FIELDS(FERROX_DECLARE_FIELD)
    ActionSequence() = default;
    // An empty list.
    static ferrox::Ref<ActionSequence> New();
    // A new list of the actions, in order.
    static ferrox::Ref<ActionSequence> New(std::initializer_list<ferrox::Ref<GameAction>> list);
    // That very list (not a copy).
    static ferrox::Ref<ActionSequence> New(ferrox::Ref<GameActionList> list);

    // Appends; after the start raises "Adding new actions to sequences once it started is not
    // supported currenly".
    void Add(ferrox::Ref<GameAction> action);
    void Add(const ferrox::Ref<GameActionList>& list);

    void Start() override;
    void Terminate() override;
    void Complete() override;
    void Pause() override;
    void Resume() override;
    void NextAction(ferrox::Ref<GameAction> member);
};

#define VORN_ACTIONACCORD_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameActionList>, actions, ferrox::kFieldPublic)         \
    F(std::int32_t, actionsDone, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameActionHandler>, _memberFinished,                    \
      ferrox::kFieldPrivate)

class ActionAccord final : public GameAction {
    FERROX_CLASS(ActionAccord, GameAction)
public:
    VORN_ACTIONACCORD_FIELDS(FERROX_DECLARE_FIELD)
    ActionAccord() = default;
    static ferrox::Ref<ActionAccord> New();
    static ferrox::Ref<ActionAccord> New(std::initializer_list<ferrox::Ref<GameAction>> list);
    static ferrox::Ref<ActionAccord> New(ferrox::Ref<GameActionList> list);
    void Add(ferrox::Ref<GameAction> action);

    void Start() override;
    void Terminate() override;
    void Complete() override;
    void Pause() override;
    void Resume() override;
    void ActionDone(ferrox::Ref<GameAction> member);
};

#define VORN_ACTIONANY_FIELDS(F)                                                                   \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameActionList>, actions, ferrox::kFieldPublic)         \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameActionHandler>, _memberFinished,                    \
      ferrox::kFieldPrivate)

// Members that report after the group has ended (late finishers after a Complete, or members
// started after one finished within its own Start) are ignored.
class ActionAny final : public GameAction {
    FERROX_CLASS(ActionAny, GameAction)
public:
    VORN_ACTIONANY_FIELDS(FERROX_DECLARE_FIELD)
    ActionAny() = default;
    static ferrox::Ref<ActionAny> New();
    static ferrox::Ref<ActionAny> New(std::initializer_list<ferrox::Ref<GameAction>> list);
    static ferrox::Ref<ActionAny> New(ferrox::Ref<GameActionList> list);
    void Add(ferrox::Ref<GameAction> action);

    void Start() override;
    void Terminate() override;
    void Pause() override;
    void Resume() override;
    void ActionDone(ferrox::Ref<GameAction> member);
};

class ActionWaitFirst final : public GameAction {
    FERROX_CLASS(ActionWaitFirst, GameAction)
public:
    VORN_ACTIONANY_FIELDS(FERROX_DECLARE_FIELD)
    ActionWaitFirst() = default;
    static ferrox::Ref<ActionWaitFirst> New();
    static ferrox::Ref<ActionWaitFirst> New(std::initializer_list<ferrox::Ref<GameAction>> list);
    static ferrox::Ref<ActionWaitFirst> New(ferrox::Ref<GameActionList> list);
    void Add(ferrox::Ref<GameAction> action);

    void Start() override;
    void Terminate() override;
    void Pause() override;
    void Resume() override;
    void ActionDone(ferrox::Ref<GameAction> member);
};

} // namespace Vorn::UI::GameActions
