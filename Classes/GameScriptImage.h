// The game's script image ("Tarnwick", file "Tarnwick.dll"), started after the engine's: the
// game classes the player's data and the engine-facing game code need (the build tag behaviour
// of the first level, the host that carries the client kit's timer and GUI behaviours, the
// coroutine hosts of the asynchronous operations, the post-processing's behaviours).
#pragma once

namespace ferrox {
class Image;
}

inline constexpr const char* kGameScriptImageName = "Tarnwick";

void RegisterGameScriptClasses(ferrox::Image& image);
