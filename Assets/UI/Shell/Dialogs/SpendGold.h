// The spend-gold commands: they check the player's hard currency before an action and, when
// it is short, show the not-enough-gold notification, whose close leads to the bank. None
// takes gold itself: spending is the caller's onConfirmed.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Shell/Common/ShellDelegate.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

// (hc, onConfirmed): onConfirmed when the balance covers hc, else the notification.
VORN_SHELL_DELEGATE(SpendGoldDialogCommand, void, std::int32_t, ferrox::Ref<System::Action<>>)
// (hc): always the notification; hc is not read.
VORN_SHELL_DELEGATE(SpendGoldDialogCommandShort, void, std::int32_t)
// (hc, onConfirmed, onNotEnoughGold): as the first, running onNotEnoughGold before the
// notification.
VORN_SHELL_DELEGATE(SpendGoldDialogCommandWithNoGoldAction, void, std::int32_t,
                    ferrox::Ref<System::Action<>>, ferrox::Ref<System::Action<>>)

namespace SpendGoldDialogRegistration {
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace SpendGoldDialogRegistration

void RegisterSpendGoldClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
