// The help dialog wired to its view model over a small reference, for its picture.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Help {
class HelpView;
}

namespace Screenshots {

// The help dialog of two sections and three topics opened at the gear topic, which shows
// expanded; its sections and topics made from the sample prefabs by `spawn`. Returns what unbinds
// the view.
std::function<void()> ShowHelpAtTopic(Vorn::Tarnwick::UIIoC::Game::Help::HelpView& view,
                                      SpawnView spawn);

} // namespace Screenshots
