// Empty states under every screen state and factory the navigation names, and main-bar commands
// that do nothing: for tests that run the shell's machines without the screens behind them.
#pragma once

#include "Foundation/DI/Container.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::UINavigationRegistration {

void RegisterEmptyScreens(const ferrox::Ref<DI::Container>& container);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::UINavigationRegistration
