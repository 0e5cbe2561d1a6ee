// The main bar's view-model face: the player's resources against their maxima, level and
// experience, the team leader, the screen title, which navigation button is selected, the
// counters and badges, what the tutorial leaves enabled, and the bar's commands. The view binds
// these; the shell drives the mode, the strips' visibility and the title through the bar's
// delegates (MainBarRegistration.h).
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/MainBar/Chat/MiniChat.h"
#include "UI/Screens/MainBar/Notifications/INotificationCenter.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::MainBar {

inline constexpr const char* kMainBarNamespace = "Vorn.Tarnwick.UIIoC.Game.MainBar";
inline constexpr const char* kTitleNotSet = "TITLE NOT SET";

// The shell declares the mode with the bar's commands; the bar uses that one.
using MainBarMode = UIIoC::Game::Common::MainBarMode;

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
template <class T> using Holder = UIIoC::Common::ViewModels::ValueHolder<T>;

class IMainBar : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMainBar, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMainBar() = default;

    virtual ferrox::Ref<Holder<bool>> isTopVisible() = 0;
    virtual ferrox::Ref<Holder<bool>> isBottomVisible() = 0;
    virtual Readable<ferrox::StringRef> title() = 0;
    virtual Readable<std::int32_t> money() = 0;
    virtual Readable<std::int32_t> gold() = 0;
    virtual Readable<std::int32_t> pveEnergy() = 0;
    virtual Readable<std::int32_t> maxPveEnergy() = 0;
    virtual Readable<std::int32_t> pvpEnergy() = 0;
    virtual Readable<std::int32_t> maxPvpEnergy() = 0;
    virtual Readable<std::int32_t> hp() = 0;
    virtual Readable<std::int32_t> maxHP() = 0;
    virtual Readable<std::int32_t> playerLevel() = 0;
    virtual Readable<std::int32_t> currentXp() = 0;
    virtual Readable<std::int32_t> maxXp() = 0;
    virtual Readable<bool> isHomeSelected() = 0;
    virtual Readable<bool> isMailSelected() = 0;
    virtual Readable<bool> isAllianceSelected() = 0;
    virtual Readable<bool> isStoreSelected() = 0;
    virtual Readable<bool> isMoreSelected() = 0;
    virtual Readable<bool> isGoalsSelected() = 0;
    virtual Readable<std::int32_t> storeCountBadge() = 0;
    virtual Readable<bool> isAnySale() = 0;
    virtual Readable<bool> isEnabled() = 0;
    virtual Readable<bool> isGoalsButtonEnabled() = 0;
    virtual Readable<bool> isHomeButtonEnabled() = 0;
    virtual Readable<bool> isBackButtonEnabled() = 0;
    // Whether the back button leads anywhere: false while the history has no place behind the
    // screen shown (home as the game starts on it), where a back button would go nowhere.
    virtual Readable<bool> isBackButtonShown() = 0;
    virtual void ShowLair() = 0;
    virtual void ShowAlliance() = 0;
    virtual Readable<std::int32_t> completedObjectivesCount() = 0;
    virtual Readable<std::int32_t> helpShiftNotificationsCount() = 0;
    virtual Readable<std::int32_t> unreadMailCount() = 0;
    virtual void ShowMailbox() = 0;
    virtual void ShowStore() = 0;
    virtual void ShowObjectives() = 0;
    virtual void ShowMore() = 0;
    virtual Readable<std::int32_t> leaderTrainingLevel() = 0;
    virtual Readable<ferrox::StringRef> leaderIconId() = 0;
    virtual void ShowAgents() = 0;
    virtual void ShowBank() = 0;
    virtual void ShowMoneyProtection() = 0;
    virtual void ShowPveEnergy() = 0;
    virtual void ShowPvpEnergy() = 0;
    virtual void ShowHP() = 0;
    virtual void ShowPlayerProfile() = 0;
    virtual void ShowChat() = 0;
    virtual void GoBack() = 0;
    virtual void ChangeNickname() = 0;
    virtual void SetMode(MainBarMode mode) = 0;
    virtual void SetTitle(ferrox::StringRef title) = 0;
    virtual Readable<ferrox::Ref<Chat::IMiniChatViewModel>> chat() = 0;
    virtual Readable<ferrox::Ref<Notifications::INotificationCenterViewModel>>
    notificationCenter() = 0;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar
