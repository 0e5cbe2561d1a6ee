// The chat dialog wired to its view model over the real chat service and rooms, for its picture.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat {
class ChatView;
}

namespace Screenshots {

// The general room with texts of mixed lengths (one line, a paragraph that wraps, three lines,
// the player's own delivered one) and a notice, over the chat's test world (play rules over a
// small reference, a fixed clock at noon UTC): its rows made from the sample "ChatItem" prefab by
// `spawn`. Returns what unbinds the view and drops the world.
std::function<void()> ShowSampleChat(Vorn::Tarnwick::UIIoC::Game::Common::Chat::ChatView& view,
                                     SpawnView spawn);

} // namespace Screenshots
