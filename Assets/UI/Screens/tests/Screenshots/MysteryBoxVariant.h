// The mystery box dialog wired to its view model over the real play rules, for its picture.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog {
class MysteryBoxDialogView;
}
namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen {
class MysteryBoxOpenView;
}

namespace Screenshots {

// The sample catalogue's agent box "mbox_agents" (on sale; agents of three rarities) over the
// real rules of a new player on the sample catalogue: its rarity rows and agent tiles made from
// the sample prefabs by `spawn`, with English texts. Returns what unbinds the view.
std::function<void()> ShowSampleMysteryBox(
    Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::MysteryBoxDialogView& view,
    SpawnView spawn);

// The opening of that box after a purchase of three won its epic, rare and common agents, over
// the same rules, with the script random seeded so the tiles land alike on every run: the tiles
// and cards are copies of the prefab's own. Returns what unbinds the view and restores the
// random.
std::function<void()> ShowSampleMysteryBoxOpening(
    Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen::MysteryBoxOpenView& view);

} // namespace Screenshots
