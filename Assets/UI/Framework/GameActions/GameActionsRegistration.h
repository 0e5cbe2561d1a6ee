// The game-action sequencer's script classes.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::UI::GameActions {

// ActionState, GameAction and every kind, in declaration order.
void RegisterGameActionClasses(ferrox::Image& image);

} // namespace Vorn::UI::GameActions
