#include "UI/Screens/MainBar/Chat/MiniChat.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Chat {

FERROX_DESCRIBE(IMiniChatViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(NullMiniChatViewModel) {}

void RegisterMiniChatClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IMiniChatViewModel>(image, kChatNamespace);
    ferrox::RegisterClass<NullMiniChatViewModel>(image, kChatNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Chat
