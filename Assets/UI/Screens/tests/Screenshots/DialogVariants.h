// The shared dialogs wired to their view models over the real play rules, for their pictures.
#pragma once

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification {
class AgentLvlUpNotificationView;
}

namespace Screenshots {

// The level-up dialog of an agent raised to level 2 of 3 (defence 12 +3, offence 20 +4, 50 XP
// to the next level) over the real rules and notification digest, with English texts. Returns
// what unbinds the view and drops the texts.
std::function<void()> ShowAgentLevelUp(
    Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification::AgentLvlUpNotificationView& view);

} // namespace Screenshots
