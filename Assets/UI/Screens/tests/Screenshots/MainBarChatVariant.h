// The main bar with its mini-chat strip showing the chat's latest lines, for its picture.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::MainBar {
class MainBarView;
}

namespace Screenshots {

// The main bar at home over the real rules of its tests' world, its mini chat made by the bar's
// own registration over a real chat service whose general room holds four texts (the strip keeps
// the rules' newest lines, two here), shown (the stored visibility 1); the entries from the
// sample prefab by `spawn`. Returns what unbinds the view.
std::function<void()> ShowMainBarChat(Vorn::Tarnwick::UIIoC::Game::MainBar::MainBarView& view,
                                      SpawnView spawn);

} // namespace Screenshots
