// The mission view's outcome show: the step card flies in with the step's rewards, the
// follow-up cards flip in one after the other (wounded agent, special prizes, mission complete
// with its loyalty choice, level-ups, unlocked agents, missions and regions), then the card
// flies out and the view model is told. ActionCheckTerminate, placed after each follow-up,
// ends the cards early once the view model asked for it.
#pragma once

#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/ViewModels/ObservableValues.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

// Terminates its target sequence when the flag reads true on start; else finishes at once.
#define VORN_ACTIONCHECKTERMINATE_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::UI::GameActions::ActionSequence>, _target, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Object>, _terminateFlag, ferrox::kFieldPrivate)
class ActionCheckTerminate final : public ::Vorn::UI::GameActions::GameAction {
    FERROX_CLASS(ActionCheckTerminate, ::Vorn::UI::GameActions::GameAction)
public:
    VORN_ACTIONCHECKTERMINATE_FIELDS(FERROX_DECLARE_FIELD)
    ActionCheckTerminate() = default;
    static ferrox::Ref<ActionCheckTerminate>
    New(UIIoC::Common::ViewModels::ReadableRef<bool> terminateFlag,
        ferrox::Ref<::Vorn::UI::GameActions::ActionSequence> target);
    void Start() override;
};

void RegisterPveOutcomeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
