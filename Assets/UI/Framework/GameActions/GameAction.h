// GameAction: the base of the game-action sequencer. An action is started once, runs for a
// while (often over frames, on the client-kit timer's OnUpdate) and ends either Finished (it
// raises OnFinish) or Terminated (it raises OnTerminate). Groups, conditions and wrappers
// compose actions into trees; see GameActionKinds.h and ActionGroups.h.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace Vorn::UI::GameActions {

enum class ActionState : std::int32_t { Created = 1, Started = 2, Finished = 3, Terminated = 4 };
FERROX_ENUM(ActionState);

class GameAction;
using GameActionHandler = System::Action<ferrox::Ref<GameAction>>;
using GameActionList = System::Collections::Generic::List<ferrox::Ref<GameAction>>;

#define VORN_GAMEACTION_FIELDS(F)                                                                  \
    F(::Vorn::UI::GameActions::ActionState, _state, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameActionHandler>, _OnFinish, ferrox::kFieldPrivate)   \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameActionList>, _childActions, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameActionHandler>, OnTerminate, ferrox::kFieldPublic)

class GameAction : public System::Object {
    FERROX_CLASS(GameAction, System::Object)
public:
    VORN_GAMEACTION_FIELDS(FERROX_DECLARE_FIELD)

    ActionState actionState() const { return _state; }
    void add_OnFinish(ferrox::Ref<GameActionHandler> handler);
    void remove_OnFinish(ferrox::Ref<GameActionHandler> handler);
    void add_OnTerminate(ferrox::Ref<GameActionHandler> handler);
    void remove_OnTerminate(ferrox::Ref<GameActionHandler> handler);

    // Created → Started; a second start raises "Action '{0}' has been yet started." with the
    // class name. Every kind runs this first, then its own work.
    virtual void Start();
    // Passed to the children.
    virtual void Pause();
    virtual void Resume();
    // Terminates the children not yet finished or terminated, releases, becomes Terminated and
    // raises OnTerminate; whatever the action's own state.
    virtual void Terminate();
    // Completes the children not yet finished or terminated; then finishes when still Started.
    virtual void Complete();

    bool IsRunning() const { return _state == ActionState::Started; }

    // State Created, an empty child list (the base of every kind; never made on its own).
    GameAction();

protected:
    // Release, Finished, then OnFinish.
    void Finish();
    // Kinds that subscribed to the timer unsubscribe here; runs just before the state changes
    // to Finished or Terminated.
    virtual void Release() {}
    void AddChild(ferrox::Ref<GameAction> action);
    // True while the action is Created or Started (a child that Terminate and Complete reach).
    static bool NotEnded(const GameAction& action) {
        return action._state == ActionState::Created || action._state == ActionState::Started;
    }
};

} // namespace Vorn::UI::GameActions
