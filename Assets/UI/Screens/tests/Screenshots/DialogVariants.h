// The shared dialogs wired to their view models over the real play rules, for their pictures.
#pragma once

#include "ferrox/runtime/Ref.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification {
class AgentLvlUpNotificationView;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog {
class BundleDialogView;
}
namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker {
class AgentPickerView;
}
namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {
class DistributionView;
}
namespace ferrox {
class Image;
}
namespace System {
class Object;
}

namespace Screenshots {

// The test classes the variants use, into the program's image.
void RegisterDialogVariantClasses(ferrox::Image& image);

// An IPlayOrders whose orders do nothing (the pictures press no button).
ferrox::Ref<System::Object> NewNoOrders();

// Makes a new instance of a sample prefab and answers its view of the class (null if none).
using SpawnView = std::function<System::Object*(const char* prefab, const char* viewClass)>;

// The bundle dialog of the sample catalogue's "bundle_sample" over the real rules of a new
// player on the sample catalogue: its agent and gear tiles and its gain rows made from the
// sample prefabs by `spawn`, with English texts. With `offer`, its offer panel shows the same
// bundle too, its price part and its entry tiles made from their sample prefabs.
std::function<void()>
ShowSampleBundle(Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleDialogView& view,
                 SpawnView spawn, bool offer = false);

// The player profile of a new player on the sample catalogue over the real rules: its general
// information, five stat rows, statistics, rechargers and top inventory made from the sample
// prefabs by `spawn`. Returns what unbinds the view.
std::function<void()>
ShowSampleProfile(Vorn::Tarnwick::UIIoC::Game::APDistribution::DistributionView& view,
                  SpawnView spawn);

// The level-up dialog of an agent raised to level 2 of 3 (defence 12 +3, offence 20 +4, 50 XP
// to the next level) over the real rules and notification digest, with English texts. Returns
// what unbinds the view and drops the texts.
std::function<void()> ShowAgentLevelUp(
    Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification::AgentLvlUpNotificationView& view);

// The agent picker over a new player's agents on the sample catalogue, over the real rules:
// its rows made from the prefab's own row, the first agent marked, with English texts. Returns
// what unbinds the view and drops the texts.
std::function<void()>
ShowSamplePicker(Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::AgentPickerView& view);

} // namespace Screenshots
