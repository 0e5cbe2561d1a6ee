// Whether the game runs without a backend ("useOfflineEmulation"). On by default: the player
// starts offline unless its host turns it off (the option -online, or the sample folder's own
// setting) before the container is first used.
#pragma once

namespace Vorn::Tarnwick::Registry {

bool UseOfflineEmulation() noexcept;
void SetUseOfflineEmulation(bool offline) noexcept;

} // namespace Vorn::Tarnwick::Registry
