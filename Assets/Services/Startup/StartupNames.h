// The container names of the start-up: the level-start injection that starts everything and the
// action that (re)builds the start-up service.
#pragma once

namespace Vorn::Tarnwick::Services::Startup {

// Injection of the first scene's level-start behaviour: sets the asset provider and runs
// "restartClient".
inline constexpr const char* kEnvStart = "env.Start";
// Action: resets the UI and the content caches and resolves a new IStartupService.
inline constexpr const char* kRestartClient = "restartClient";

} // namespace Vorn::Tarnwick::Services::Startup
