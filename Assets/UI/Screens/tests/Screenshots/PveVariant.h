// The mission and objectives screens wired to their view models over the real play rules, for
// their pictures.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Pve {
class PveView;
}
namespace Vorn::Tarnwick::UIIoC::Game::Pve::StepCards {
class StepCardView;
}
namespace Vorn::Tarnwick::UIIoC::Game::Objectives {
class ObjectivesView;
}

namespace Screenshots {

// A new player's first mission of the sample's first location, started by the player's first
// agent, on its first step; its requirement rows from their sample prefabs. The view fits
// itself to the screen's shape. Returns what unbinds the view.
std::function<void()> ShowSampleMission(Vorn::Tarnwick::UIIoC::Game::Pve::PveView& view,
                                        SpawnView spawn);

// The step card of an outcome (+15 XP, -3 energy, +40 money) with the card's shade material over
// its widgets at `shade` (1 lit, lower darker), as the mission screen plays it.
void ShowShadedStepCard(Vorn::Tarnwick::UIIoC::Game::Pve::StepCards::StepCardView& card,
                        float shade);

// A new player's objectives on the sample catalogue over the real rules, a row per objective
// from its sample prefab. Returns what unbinds the view.
std::function<void()>
ShowSampleObjectives(Vorn::Tarnwick::UIIoC::Game::Objectives::ObjectivesView& view,
                     SpawnView spawn);

} // namespace Screenshots
