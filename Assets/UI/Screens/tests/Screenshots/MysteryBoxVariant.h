// The mystery box dialog wired to its view model over the real play rules, for its picture.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog {
class MysteryBoxDialogView;
}

namespace Screenshots {

// The sample catalogue's agent box "mbox_agents" (on sale; agents of three rarities) over the
// real rules of a new player on the sample catalogue: its rarity rows and agent tiles made from
// the sample prefabs by `spawn`, with English texts. Returns what unbinds the view.
std::function<void()> ShowSampleMysteryBox(
    Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::MysteryBoxDialogView& view,
    SpawnView spawn);

} // namespace Screenshots
