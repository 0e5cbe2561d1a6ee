// The main bar's view model. Every shown value is cached and read again when the rules, the
// resources or the mailbox change, when the mode is set, and after the commands that navigate;
// nothing of the bar is read per frame. The bar reaches other screens only through the
// navigation actions its registration hands it, and fires two advertising placements (going
// home by the home button every time, coming back home from another mode once) and the
// cross-promotion game-launch trigger (on construction and on every resume).
#pragma once

#include "UI/Screens/MainBar/IMainBar.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"

#include <cstdint>
#include <vector>

namespace ferrox {
// A forward declaration is enough here, since this header takes Image only by reference, in the
// registration function at its end. A source file that uses its members needs the full header.
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
// PlayRules, GameMail, CombinedMail and HelpShiftService appear below only as arguments of
// ferrox::Ref, so their headers stay out of this one. Code that reaches through such a reference
// must include the type's own header.
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Mailing {
class GameMail;
}
namespace Vorn::Tarnwick::Services {
class CombinedMail;
class HelpShiftService;
} // namespace Vorn::Tarnwick::Services

namespace Vorn::Tarnwick::UIIoC::Game::MainBar {

using ChatFactory = System::Func<ferrox::Ref<Chat::IMiniChatViewModel>>;
using AdRequest = System::Func<bool, ferrox::StringRef>;

// The list of the bar's fields, each entry giving F a type, a name and an access flag, so that one
// list can serve every expansion. The preprocessor splits arguments at commas outside parentheses,
// angle brackets notwithstanding: System::Func<bool, ferrox::StringRef> written out here would
// hand F one argument too many. That is why such a type must go in through an alias, as AdRequest
// does. The names are qualified from the global namespace so that they mean the same wherever the
// list is expanded.
#define VORN_MAINBAR_FIELDS(F)                                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::Holder<bool>>, _visibleTop,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::Holder<bool>>, _visibleBottom,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::Holder<                                  \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Chat::IMiniChatViewModel>>>,                  \
      _chat, ferrox::kFieldPrivate)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::Holder<ferrox::Ref<                      \
          ::Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications::INotificationCenterViewModel>>>,  \
      _notificationCenter, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _mailbox, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::CombinedMail>, _combinedMail, ferrox::kFieldPrivate) \
    F(ferrox::Ref<System::Object>, _playerPrefs, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Action<>>, _showShop, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, _showObjectives, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Action<>>, _showLair, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, _showAlliance, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, _showMailbox, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, _showBank, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, _showMoneyProtection, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Action<>>, _showPveEnergy, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Action<>>, _showPvpEnergy, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Action<>>, _showHP, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _showPlayerProfile, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<System::Action<>>, _showAgents, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Action<>>, _openChat, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::ChatFactory>, _chatFactory,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _moreClick, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Action<>>, _goBack, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _changeNickname, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _showMessage,      \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::MainBarMode, _mode, ferrox::kFieldPrivate)            \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::MainBarMode, _prevMode, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::AdRequest>, _moPubRequest,               \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _playHavenGameLaunch, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::HelpShiftService>, _helpShift,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::Holder<ferrox::StringRef>>, _title,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Func<bool>>, _canGoBack, ferrox::kFieldPrivate)

// Its state is of three sorts. The holders (_visibleTop, _visibleBottom, _chat,
// _notificationCenter, _title) carry values of their own; _mode and _prevMode say where the player
// is and was; the remaining references are collaborators that the Read methods ask or the commands
// call. A new shown value needs both a Readable accessor and a Read getter, and must depend on
// something whose change ends in a signal, or the screen keeps the old value.
class MainBar final : public IMainBar {
    FERROX_CLASS(MainBar, IMainBar)
public:
    // Only the members of the list are declared by this expansion. The store badge's fields
    // further down are plain C++ members, so anything else generated from the list does not
    // include them.
    VORN_MAINBAR_FIELDS(FERROX_DECLARE_FIELD)
    MainBar() = default;

    using Action = ferrox::Ref<System::Action<>>;
    // The constructor's arguments, in its order. The rules, the order facade (IPlayOrders),
    // the mailbox (IMailbox), the combined mail, the player preferences (IPlayerPrefsWrapper),
    // the message dialog and the timer (ITimer) must be given; a missing navigation action
    // does nothing when its command runs; the advertising request and the game-launch
    // trigger may be absent.
    struct Args {
        ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules> playInfo;
        // Passed as System::Object, so the compiler does not check that they implement the faces
        // named above; handing over the wrong object still compiles.
        ferrox::Ref<System::Object> playOrders, mailbox;
        ferrox::Ref<Services::CombinedMail> combinedMail;
        // Fifteen neighbours of one type: with positional initialisation two of them can be
        // swapped without a compile error. Their order also differs from that of the fields, which
        // begin with _showShop, _showObjectives, _showLair, while these begin with showLair,
        // showObjectives, showShop. Assign by name when copying one to the other.
        Action showLair, showObjectives, showShop, showAlliance, showMailbox, showBank,
            showMoneyProtection, showPveEnergy, showPvpEnergy, showHP, showPlayerProfile,
            showAgents, openChat, goBack, changeNickname;
        ferrox::Ref<ChatFactory> chatFactory;
        ferrox::Ref<Notifications::INotificationCenterViewModel> notificationCenter;
        Action moreClick;
        ferrox::Ref<System::Object> playerPrefs;
        ferrox::Ref<Common::MessageDialogCommand> showMessage;
        // Takes a string and answers with a bool. As it may be absent, it has to be tested before
        // each call, and so does playHavenGameLaunch.
        ferrox::Ref<AdRequest> moPubRequest;
        Action playHavenGameLaunch;
        ferrox::Ref<Services::HelpShiftService> helpShift;
        // None of the fields listed above keeps the timer.
        ferrox::Ref<System::Object> timer;
        // Whether the history has a place behind the current one (absent: always).
        ferrox::Ref<System::Func<bool>> canGoBack;
    };
    // The way to get a working bar: the defaulted constructor alone sets none of the
    // collaborators. Args is taken by value, so a caller can fill the struct and move it in.
    static ferrox::Ref<MainBar> New(Args args);

    // The visibility flags are given out as the Holder itself, unlike title(), which narrows its
    // holder to a Readable. Callers therefore share the very object that the field refers to.
    ferrox::Ref<Holder<bool>> isTopVisible() override { return _visibleTop; }
    ferrox::Ref<Holder<bool>> isBottomVisible() override { return _visibleBottom; }
    Readable<ferrox::StringRef> title() override { return _title; }
    // From here on a Readable accessor has a getter of matching name below: money() goes with
    // ReadMoney(), isAnySale() with ReadAnySale(). The exceptions are chat() and
    // notificationCenter(), which return their holders and compute nothing.
    Readable<std::int32_t> money() override;
    Readable<std::int32_t> gold() override;
    Readable<std::int32_t> pveEnergy() override;
    Readable<std::int32_t> maxPveEnergy() override;
    Readable<std::int32_t> pvpEnergy() override;
    Readable<std::int32_t> maxPvpEnergy() override;
    Readable<std::int32_t> hp() override;
    Readable<std::int32_t> maxHP() override;
    Readable<std::int32_t> playerLevel() override;
    Readable<std::int32_t> currentXp() override;
    Readable<std::int32_t> maxXp() override;
    Readable<bool> isHomeSelected() override;
    Readable<bool> isMailSelected() override;
    Readable<bool> isAllianceSelected() override;
    Readable<bool> isStoreSelected() override;
    Readable<bool> isMoreSelected() override;
    Readable<bool> isGoalsSelected() override;
    Readable<std::int32_t> storeCountBadge() override;
    Readable<bool> isAnySale() override;
    Readable<bool> isEnabled() override;
    Readable<bool> isGoalsButtonEnabled() override;
    Readable<bool> isHomeButtonEnabled() override;
    Readable<bool> isBackButtonEnabled() override;
    Readable<bool> isBackButtonShown() override;
    void ShowLair() override;
    void ShowAlliance() override;
    Readable<std::int32_t> completedObjectivesCount() override;
    Readable<std::int32_t> helpShiftNotificationsCount() override;
    Readable<std::int32_t> unreadMailCount() override;
    void ShowMailbox() override;
    void ShowStore() override;
    void ShowObjectives() override;
    void ShowMore() override;
    Readable<std::int32_t> leaderTrainingLevel() override;
    Readable<ferrox::StringRef> leaderIconId() override;
    void ShowAgents() override;
    void ShowBank() override;
    void ShowMoneyProtection() override;
    void ShowPveEnergy() override;
    void ShowPvpEnergy() override;
    void ShowHP() override;
    void ShowPlayerProfile() override;
    void ShowChat() override;
    void GoBack() override;
    void ChangeNickname() override;
    // The selected flags are worked out from the mode, so a mode change has to go through here,
    // where the cached values are also refreshed.
    void SetMode(MainBarMode mode) override;
    void SetTitle(ferrox::StringRef title) override;
    Readable<ferrox::Ref<Chat::IMiniChatViewModel>> chat() override { return _chat; }
    Readable<ferrox::Ref<Notifications::INotificationCenterViewModel>>
    notificationCenter() override {
        return _notificationCenter;
    }

    // mode() and previousMode() read the fields directly and bypass the cache, so they are current
    // even before the next signal.
    MainBarMode mode() const { return _mode; }
    MainBarMode previousMode() const { return _prevMode; }

    // The getters behind the cached values, and the event handlers.
    std::int32_t ReadMoney();
    std::int32_t ReadGold();
    std::int32_t ReadPveEnergy();
    std::int32_t ReadMaxPveEnergy();
    std::int32_t ReadPvpEnergy();
    std::int32_t ReadMaxPvpEnergy();
    std::int32_t ReadHP();
    std::int32_t ReadMaxHP();
    std::int32_t ReadPlayerLevel();
    std::int32_t ReadCurrentXp();
    std::int32_t ReadMaxXp();
    // The six selected getters each compare _mode with one value and look at nothing else. With
    // _mode at Mail, ReadMailSelected() gives true and ReadHomeSelected() false; a mode that none
    // of them names leaves every tab unselected.
    bool ReadHomeSelected() { return _mode == MainBarMode::Home; }
    bool ReadMailSelected() { return _mode == MainBarMode::Mail; }
    bool ReadAllianceSelected() { return _mode == MainBarMode::Alliance; }
    bool ReadStoreSelected() { return _mode == MainBarMode::Store; }
    bool ReadMoreSelected() { return _mode == MainBarMode::More; }
    bool ReadGoalsSelected() { return _mode == MainBarMode::Goals; }
    std::int32_t ReadStoreCountBadge();
    bool ReadAnySale();
    bool ReadEnabled();
    bool ReadGoalsButtonEnabled();
    bool ReadHomeButtonEnabled();
    bool ReadBackButtonEnabled();
    bool ReadBackButtonShown();
    std::int32_t ReadCompletedObjectivesCount();
    std::int32_t ReadHelpShiftNotificationsCount();
    std::int32_t ReadUnreadMailCount();
    std::int32_t ReadLeaderTrainingLevel();
    ferrox::StringRef ReadLeaderIconId();
    // Makes no attempt to find out what changed: one signal covers all cached values. It takes no
    // arguments, so it fits events that carry none.
    void HandleStateChanged() { SignalStuffThatChanged(); }
    // Has a handler of its own because this event passes the mail concerned, which
    // HandleStateChanged could not accept.
    void HandleMailStatusChanged(ferrox::Ref<Tarnwick::Game::Model::Mailing::GameMail> mail);
    // Called with true on pausing and with false on resuming; the resume is the case that fires
    // the game-launch trigger.
    void OnPause(bool paused);

protected:
    void OnDestroyed() override;

private:
    void GameLaunch();
    // What was added with true has to be taken off again with false before the bar goes away. A
    // handler added to one branch needs its counterpart in the other.
    void Subscribe(bool add);

    // The store badge's reading of the rules, for the store offers revision it was made at:
    // the ids of the boxes in store not locked for purchase, and the boxes and products on sale.
    std::vector<ferrox::StringRef> _purchasableBoxIds;
    // Belongs to the same reading as the box ids above: the two must be replaced together, or the
    // badge would mix two revisions of the offers.
    std::int32_t _storeSalesCount = 0;
    // The revision alone cannot tell whether a reading exists, since 0 may also be a real
    // revision.
    std::uint64_t _storeOffersRevision = 0;
    // Settles the first reading. With the rules at revision 0 the stored 0 would already match,
    // and the empty id list and zero count would pass for a finished reading; false here forces
    // the reading to be made once.
    bool _storeOffersRead = false;
    // Calls the onPressed of the first "element pressed" exclusion that names the element.
    void ReportPressed(std::int32_t element);
    bool HasEnabledElement(std::int32_t element);
    // The action may be null, as with any navigation action in Args. The flag says whether the
    // cached values are to be read again as part of the command.
    void Run(const Action& action, bool signal);
};

void RegisterMainBarViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar
