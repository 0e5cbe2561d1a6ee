// The home screen wired to its view model over the real play rules, for its picture.
#pragma once

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Home {
class HomeView;
}

namespace Screenshots {

// A new player's home on the sample catalogue over the real rules: its nine tiles and the
// plates of the catalogue's banners, made from their resource prefabs, with English texts.
// Returns what unbinds the view.
std::function<void()> ShowSampleHome(Vorn::Tarnwick::UIIoC::Game::Home::HomeView& view);

} // namespace Screenshots
