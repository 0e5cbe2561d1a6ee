// The script namespace of the boss screens' classes.
#pragma once

namespace Vorn::Tarnwick::UIIoC::Game::Boss {
inline constexpr const char* kBossNamespace = "Vorn.Tarnwick.UIIoC.Game.Boss";
}
