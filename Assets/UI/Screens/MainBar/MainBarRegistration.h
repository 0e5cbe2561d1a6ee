// The main bar's registration: the delegates through which the shell and the screens drive the
// bar (mode, strips' visibility, title, notification switch, forgetting the bar at a client
// restart), the state "MainBarUIState" that shows it, the prefab instance "MainBar" and its
// appearance, the bar itself (one remembered bar until it is forgotten or destroyed), the
// notification centre, the mini chat's factory and the bar's layout heights.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/MainBar/Chat/MiniChat.h"
#include "UI/Shell/Common/ShellDelegate.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::MainBar {

inline constexpr const char* kMainBarUIState = "MainBarUIState";
inline constexpr const char* kMainBarPrefab = "MainBar";
inline constexpr const char* kMainBarAppearanceFactory = "MainBarAppearanceFactory";
inline constexpr const char* kMainBarTopHeight = "MAIN_BAR_TOP_HEIGHT";
inline constexpr const char* kMainBarBottomHeight = "MAIN_BAR_BOTTOM_HEIGHT";
inline constexpr const char* kPveHeaderHeight = "PVE_HEADER_HEIGHT";
inline constexpr std::int32_t kMainBarTopHeightValue = 371;
inline constexpr std::int32_t kMainBarBottomHeightValue = 196;
inline constexpr std::int32_t kPveHeaderHeightValue = 178;
// The advertising request the services register (a function from a placement name to bool).
inline constexpr const char* kAdRequest = "MoPubRequest";

// Drops the remembered bar: the next resolution of IMainBar builds a new one.
VORN_SHELL_DELEGATE(ForgetMainBarDelegate, void)
// A new mini chat view model for a new bar.
VORN_SHELL_DELEGATE(MiniChatViewModelFactory, ferrox::Ref<Chat::IMiniChatViewModel>)
// Opens the full chat, and money protection: the chat and store screens register these; until
// then the bar's buttons for them log that nothing is there.
VORN_SHELL_DELEGATE(ShowChat, void)
VORN_SHELL_DELEGATE(ShowMoneyProtection, void)

// Everything above, over the container's rules, orders, mailbox, combined mail, player
// preferences, message dialog, support desk, timer and navigation commands (each resolved
// when it is used).
void RegisterMainBar(const ferrox::Ref<DI::Container>& container);

// EnableNotifications, the one centre of the container hierarchy (INotificationCenterViewModel)
// and the banners' NotificationFactory.
void RegisterNotificationCenter(const ferrox::Ref<DI::Container>& container);

// The registration class the composition root runs (a default registrator); put after the
// shell's registration classes, so that its registrations replace the shell's stand-ins for
// the bar (image order).
// It runs RegisterMainBar and RegisterNotificationCenter.
class MainBarRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(MainBarRegistration, System::Object)
public:
    MainBarRegistration() = default;
    void Register(DI::Container* container) override;
};

// The bar's view models, registration and delegates (the views: RegisterMainBarViewClasses).
void RegisterMainBarClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar
