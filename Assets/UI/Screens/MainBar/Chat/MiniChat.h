// The mini chat inside the main bar, as far as the bar needs it: the view model's type, the
// factory the bar calls once per bar, and an empty mini chat that shows nothing. The chat
// screens bring the real view model and view and replace the factory's registration.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Shell/Common/ShellDelegate.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Chat {

inline constexpr const char* kChatNamespace = "Vorn.Tarnwick.UIIoC.Game.Chat";

class IMiniChatViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMiniChatViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMiniChatViewModel() = default;
};

// No room, no messages: what the bar holds until the chat screens land.
class NullMiniChatViewModel final : public IMiniChatViewModel {
    FERROX_CLASS(NullMiniChatViewModel, IMiniChatViewModel)
public:
    NullMiniChatViewModel() = default;
};

void RegisterMiniChatClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Chat
