// The alliance war screens over a scripted war: the war digest and the war, alliance and play
// rules of the war screens' tests (alliance "abc", the player p1 in "str_1", against "xyz" with
// e1 in "str_4" and e2 in "str_5", p2 and e3 in the sides' "str_2"), every view model the real
// one, each item view made from its sample prefab.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {
class AllianceBastionScreenView;
class PostAttackDialog;
class StructureAttackView;
class StructureDeploymentView;
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion

namespace Screenshots {

// The scripted war's test classes, into the program's image.
void RegisterBastionWarVariantClasses(ferrox::Image& image);

// The base screen during the war: the war sub-view with both bastions, a marker made by `spawn`
// on each structure's anchor; the map as it opens (its smallest zoom) or pinched to its
// largest. Returns what unbinds the screen and ends the war's world.
std::function<void()> ShowWarBastionMap(
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::AllianceBastionScreenView& view,
    SpawnView spawn, bool zoomedIn);

// The deployment screen of the own "str_1" before the war, its soldier slots from `spawn`.
std::function<void()> ShowWarDeployment(
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureDeploymentView& view,
    SpawnView spawn);

// The attack screen on the opponent's "str_4" during the war, its slots from `spawn`.
std::function<void()>
ShowWarAttack(Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureAttackView& view,
              SpawnView spawn);

// The post-attack dialog its test host opened over the attack screen's chosen soldier e1 in
// "str_4" during the war: the predicted hit shown.
std::function<void()> ShowWarPostAttack(
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::PostAttackDialog& view);

} // namespace Screenshots
