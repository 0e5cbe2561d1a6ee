// The input commands screens and dialogs resolve from the container: blocking and releasing
// the screen and the input, switching the drag events, telling the sounds that a dialog opens
// and asking whether the interface has started. The scene's layout registration registers
// them.
#pragma once

#include "UI/Shell/Common/ShellDelegate.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

// (enabled): releases (true) or blocks (false) the screen blocker.
VORN_SHELL_DELEGATE(EnableScreenCommand, void, bool)
// (enabled): the same for the input blocker.
VORN_SHELL_DELEGATE(EnableInputCommand, void, bool)
VORN_SHELL_DELEGATE(EnableDragEvents, void)
VORN_SHELL_DELEGATE(DisableDragEvents, void)
// A dialog is opening (its sound).
VORN_SHELL_DELEGATE(OnDialogAppearing, void)
// Whether "UINavigation" has been entered.
VORN_SHELL_DELEGATE(IsUIStartedDelegate, bool)

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
