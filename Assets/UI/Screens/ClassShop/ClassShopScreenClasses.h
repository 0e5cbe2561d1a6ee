// The class shop screen's classes for the script image, declared apart from the screen so the
// composition root does not take in the views' headers.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {

// The screen's view models, views, strip centring, events, factories and registration.
void RegisterClassShopScreenClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop
