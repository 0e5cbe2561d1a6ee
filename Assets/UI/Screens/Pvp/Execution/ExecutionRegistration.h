// The finishing-move dialog's registration: the execution state factory (the dialog
// "ExecutionDialog" with its cards "ExecutionItem", and under it a small machine that opens the
// result dialog on EvtStartExecutionResult and goes back on EvtExitResult) and the move factory.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Navigation/GameSeams.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution {

// Closes the result dialog: its machine goes back to idle under the open execution dialog.
class EvtExitResult final : public System::Object {
    FERROX_CLASS(EvtExitResult, System::Object)
public:
    EvtExitResult() = default;
};

// (close) → the execution state: the dialog and its result machine.
VORN_SHELL_DELEGATE(ExecutionUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)

class ExecutionRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(ExecutionRegistration, System::Object)
public:
    // The result dialog's exit event under the registration's own name for it.
    using EvtExitResult = ::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::EvtExitResult;
    ExecutionRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterExecutionRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution
