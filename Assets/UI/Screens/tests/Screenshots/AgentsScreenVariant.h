// The agents screen wired through its own registration over the real play rules, for its
// picture.
#pragma once

#include "ferrox/runtime/Ref.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Agents {
class AgentsScreenView;
class AgentsDossierView;
class HealAgentView;
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
namespace OndraEngine {
class GameObject;
}
namespace ferrox {
class Image;
}

namespace Screenshots {

// The test classes the variant uses, into the program's image.
void RegisterAgentsScreenVariantClasses(ferrox::Image& image);

// Makes a new instance of a sample prefab by its path (null if there is none).
using SpawnPrefab = std::function<ferrox::Ref<OndraEngine::GameObject>(const char* path)>;

// A new player's agents screen on the sample catalogue with three more agents for sale (one
// locked), in its buy and assign tab: the agents screen's registration makes the tab, its
// preset and its two rows of cards from the sample prefabs through `spawn`; orders do nothing.
// Returns what unbinds the view.
std::function<void()>
ShowSampleAgentsScreen(Vorn::Tarnwick::UIIoC::Game::Agents::AgentsScreenView& view,
                       SpawnPrefab spawn);

// A new player's dossier of the agent the player starts with (in the list's default mode), its
// gear items from the sample prefab through `spawn`; with English texts. Returns what unbinds
// the view.
std::function<void()>
ShowSampleDossier(Vorn::Tarnwick::UIIoC::Game::Agents::AgentsDossierView& view, SpawnPrefab spawn);

// The heal dialog of a new player's first agent, injured on a clock that stands still (so the
// countdown and the price it follows stay as they are), with English texts. Returns what
// unbinds the view.
std::function<void()>
ShowSampleHealDialog(Vorn::Tarnwick::UIIoC::Game::Agents::HealAgentView& view);

} // namespace Screenshots
