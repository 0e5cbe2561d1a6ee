// The main bar with its badges counting, for its picture.
#pragma once

#include <functional>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::UIIoC::Game::MainBar {
class MainBarView;
}

namespace Screenshots {

// The test classes the variant uses, into the program's image.
void RegisterMainBarVariantClasses(ferrox::Image& image);

// The main bar at home over the real rules of its tests' world with every badge counting: two
// objectives done and not claimed, three unread notes of four in the mailbox, the store's two
// (the world's unopened box on sale), the support desk's five unread answers. Returns what
// unbinds the view.
std::function<void()> ShowMainBarBadges(Vorn::Tarnwick::UIIoC::Game::MainBar::MainBarView& view);

} // namespace Screenshots
