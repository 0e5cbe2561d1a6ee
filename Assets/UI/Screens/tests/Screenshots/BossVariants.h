// The boss screen, the boss creation dialog and the boss fight wired to their view models over the
// real play rules on the sample catalogue, for their pictures.
#pragma once

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Boss {
class BossCreationView;
class BossFightView;
class BossScreenView;
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
namespace ferrox {
class Image;
}

namespace Screenshots {

// The test classes the boss variants use, into the program's image.
void RegisterBossVariantClasses(ferrox::Image& image);

// A new player's creation dialog of the sample boss (no level, mission or items asked), with
// English texts. Returns what unbinds the view.
std::function<void()>
ShowSampleBossCreation(Vorn::Tarnwick::UIIoC::Game::Boss::BossCreationView& view);

// A new player's fight on the sample boss just created: its first stage's guard aimed at, the
// player alone on the board, with English texts. Returns what unbinds the view.
std::function<void()> ShowSampleBossFight(Vorn::Tarnwick::UIIoC::Game::Boss::BossFightView& view);

// The boss screen of a new player who has just created the sample boss: the lobby answered with
// that boss, the active tab showing its entry. Returns what unbinds the view.
std::function<void()> ShowSampleBossScreen(Vorn::Tarnwick::UIIoC::Game::Boss::BossScreenView& view);

} // namespace Screenshots
