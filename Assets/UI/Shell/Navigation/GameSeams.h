// What the root machine needs of the main bar, the start-up screens and the screens of the
// game, declared here until their own libraries land and take these declarations over: the
// main bar's commands, the state factories (each returns a new state object; the callback
// argument is what the state calls to be left) and the start events the machine builds.
#pragma once

#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Navigation/NavigationEvents.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

// The values run from 0 to 6 without a gap and are written out, so reordering the names does not
// change the numbers. A zero-initialised mode is Home, not NoButton; to show no button, NoButton
// must be set explicitly. SetMainBarMode takes this type.
enum class MainBarMode : std::int32_t {
    Home = 0,
    Mail = 1,
    Alliance = 2,
    Store = 3,
    Goals = 4,
    More = 5,
    NoButton = 6
};
FERROX_ENUM(MainBarMode);

// Handed to PvpBattleUIStateFactory ahead of the close callback. Zero is SOLO, so a value left at
// its zero default reads as a solo battle.
enum class PvpType : std::int32_t { SOLO = 0, SOCIAL = 1 };
FERROX_ENUM(PvpType);

using StateRef = ferrox::Ref<System::Object>;
using CloseAction = ferrox::Ref<System::Action<>>;

// One row is a delegate: name, result, then the argument types. The enum is written with its full
// path from the global namespace, so the list can be expanded in any namespace.
// SetMainBarVisibility takes two bools that have no names here, so a caller that swaps them still
// compiles.
#define VORN_MAINBAR_COMMANDS(X)                                                                   \
    X(SetMainBarMode, void, ::Vorn::Tarnwick::UIIoC::Game::Common::MainBarMode)                    \
    X(SetMainBarVisibility, void, bool, bool)                                                      \
    X(EnableNotifications, void, bool)                                                             \
    X(SetMainbarTitle, void, ferrox::StringRef)

// (factory, result, arguments...)
#define VORN_STATE_FACTORIES(X)                                                                    \
    X(StartupUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)                      \
    X(StartupDownloadingDialogUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,     \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(DownloadingDialogUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,            \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(FactionSelectionUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)             \
    X(PvpMatchmakingUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)               \
    X(PvpBattleUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,                    \
      ::Vorn::Tarnwick::UIIoC::Game::Common::PvpType,                                              \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(PveMissionUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,                   \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(PveSecretOperationUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,           \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(APDistributionUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,               \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(AgentsScreenUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)                 \
    X(GearShopScreenUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)               \
    X(CraftLaboratoryViewUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)          \
    X(BossScreenUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)                   \
    X(BossFightUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)                    \
    X(AllianceLeaderboardUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)          \
    X(ClassShopUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,                    \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(MysteryBoxUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,                   \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(PveEnergyRefillUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,              \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(PvpEnergyRefillUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,              \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(HPRestorationUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,                \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(APInGameDistributionUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,         \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(AgentLvlUpNotificationUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)       \
    X(AllianceWarRewardNotificationUIStateFactory,                                                 \
      ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)                                             \
    X(SecretOperationResultUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,        \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(AgentsCheckUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,                  \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)                                          \
    X(SpendMoneyUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)                   \
    X(NotEnoughGoldNotificationUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef)    \
    X(HelpUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,                         \
      ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)

// Turns the rows into delegate types, here the four main bar commands and on the next line the
// state factories. The expansion has to stand below MainBarMode, PvpType, StateRef and
// CloseAction, because the rows name them. A new row in either list is declared here without
// further editing, and a factory whose row lacks CloseAction gives its caller no way to pass a
// close callback.
VORN_MAINBAR_COMMANDS(VORN_SHELL_DELEGATE)
VORN_STATE_FACTORIES(VORN_SHELL_DELEGATE)

// The named states the machines resolve.
#define VORN_NAMED_SCREEN_STATES(X)                                                                \
    X("MainBarUIState")                                                                            \
    X("HomeUIState")                                                                               \
    X("GlobeUIState")                                                                              \
    X("FactionsUIState")                                                                           \
    X("FacilitiesUIState")                                                                         \
    X("AllianceScreenUIState")                                                                     \
    X("AllianceNonMemberUIState")                                                                  \
    X("MapUIState")                                                                                \
    X("CreateAllianceUIState")                                                                     \
    X("SearchAllianceUIState")                                                                     \
    X("DonateScreenUIState")                                                                       \
    X("AllianceMemberListUIState")                                                                 \
    X("EditSummaryUIState")                                                                        \
    X("EditAllianceNameUIState")                                                                   \
    X("StoreUIState")                                                                              \
    X("AllianceBastionUIState")                                                                    \
    X("StructureDeploymentUIState")                                                                \
    X("HQDeploymentUIState")                                                                       \
    X("StructureAttackUIState")                                                                    \
    X("MailboxUIState")                                                                            \
    X("MoreMenuUIState")                                                                           \
    X("ObjectivesUIState")                                                                         \
    X("ChatUIState")                                                                               \
    X("MoneyProtectionUIState")                                                                    \
    X("NicknameUIState")                                                                           \
    X("SettingsUIState")

// The states and factories the running game still stands in for with an empty state, because
// their screens are not built yet (UINavigationRegistration::RegisterScreenStandIns). When a
// screen's own registration lands, its names leave these lists.
#define VORN_STOOD_IN_SCREEN_STATES(X)

#define VORN_STOOD_IN_STATE_FACTORIES(X)

// Start events of the screens: the machine builds the first four from navigation events.
#define VORN_EVTSHOWPVPBATTLE_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, opponent, ferrox::kFieldPublic)
class EvtShowPvpBattle final : public System::Object {
    // Repeats the class and its base from the declaration above; the two must be kept the same
    // when either changes.
    FERROX_CLASS(EvtShowPvpBattle, System::Object)
public:
    // Expands the field list into members, here just opponent. It is held as a plain
    // System::Object, so the compiler does not check what kind of opponent is stored, and whoever
    // reads it has to cast.
    VORN_EVTSHOWPVPBATTLE_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowPvpBattle() = default;
};

// One F row is type, name and access flag. The list stands apart from the class so that another
// macro can walk the same fields; adding a field means adding a row, not a member in the class
// body.
#define VORN_EVTSHOWPVE_FIELDS(F)                                                                  \
    F(ferrox::Ref<System::Object>, mission, ferrox::kFieldPublic)                                  \
    F(bool, isSpecial, ferrox::kFieldPublic)
// Carries a mission together with a flag that qualifies it. The constructor takes no arguments, so
// the sender creates the event first and then fills the public fields, and must do so before
// dispatching it.
class EvtShowPve final : public System::Object {
    FERROX_CLASS(EvtShowPve, System::Object)
public:
    // Gives the two members mission and isSpecial. Neither row states a starting value, so a
    // sender should set isSpecial explicitly for ordinary missions as well.
    VORN_EVTSHOWPVE_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowPve() = default;
};

// A single row, so the event says which operation is meant and nothing more. Its type is
// System::Object, which keeps the operation's own model class out of this header.
#define VORN_EVTSHOWPVESECRETOPERATION_FIELDS(F)                                                   \
    F(ferrox::Ref<System::Object>, secretOperation, ferrox::kFieldPublic)
// A type of its own and not an EvtShowPve with another flag: the two are unrelated classes, so a
// handler for one does not receive the other through a cast.
class EvtShowPveSecretOperation final : public System::Object {
    FERROX_CLASS(EvtShowPveSecretOperation, System::Object)
public:
    // Expands to the one member secretOperation, which the sender fills after construction.
    VORN_EVTSHOWPVESECRETOPERATION_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowPveSecretOperation() = default;
};

// Events whose row is only a name: the type itself is the message. A dialog that needs data does
// not belong here but needs a field list, as the events above have. EvtShowAgentsCheck is the one
// the command runner dispatches for "ShowAgentsCheck", which is why that name accepts no argument.
#define VORN_PLAIN_GAME_EVENTS(X)                                                                  \
    X(EvtShowClassShop)                                                                            \
    X(EvtShowMoneyProtection)                                                                      \
    X(EvtShowSecretOperationResult)                                                                \
    X(EvtShowAgentsCheck)

// Applies the navigation event macro to the four names, so a name added to the list becomes a
// class here with no other change in this header.
VORN_PLAIN_GAME_EVENTS(VORN_NAVIGATION_EVENT)

// The dialogs of a notification: digest, the INotificationDigest; notification, the
// INotification it shows.
#define VORN_NOTIFICATIONDIALOGEVENT_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, digest, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<System::Object>, notification, ferrox::kFieldPublic)

#define VORN_NOTIFICATION_DIALOG_EVENT(Name_)                                                      \
    class Name_ final : public System::Object {                                                    \
        FERROX_CLASS(Name_, System::Object)                                                        \
    public:                                                                                        \
        VORN_NOTIFICATIONDIALOGEVENT_FIELDS(FERROX_DECLARE_FIELD)                                  \
        Name_() = default;                                                                         \
    };

#define VORN_NOTIFICATION_DIALOG_EVENTS(X)                                                         \
    X(EvtShowAgentLvlUpNotification)                                                               \
    X(EvtShowAllianceWarRewardNotification)

VORN_NOTIFICATION_DIALOG_EVENTS(VORN_NOTIFICATION_DIALOG_EVENT)

// A price in money the player lacks: amount, the whole price; onClose and onPurchase, the
// caller's continuations; itemForPurchase, the AnalyticSinkInfo of the spend.
#define VORN_EVTSHOWNOTENOUGHMONEY_FIELDS(F)                                                       \
    F(std::int32_t, amount, ferrox::kFieldPublic)                                                  \
    F(ferrox::Ref<System::Action<>>, onClose, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<System::Action<>>, onPurchase, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<System::Object>, itemForPurchase, ferrox::kFieldPublic)

class EvtShowNotEnoughMoney final : public System::Object {
    // The event derives directly from System::Object and shares no base with the notification
    // dialogs above, so code that handles those by their digest and notification fields cannot
    // take this one.
    FERROX_CLASS(EvtShowNotEnoughMoney, System::Object)
public:
    // Expands to four members. The two continuations have the same type, so exchanging onClose and
    // onPurchase compiles and would run the wrong one. The amount is a signed 32-bit number, at
    // most 2147483647, and itemForPurchase is untyped, so its reader has to cast.
    VORN_EVTSHOWNOTENOUGHMONEY_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowNotEnoughMoney() = default;
};

// The image is passed by reference and stays the caller's. Nothing is returned, so a caller gets
// no result to test.
void RegisterGameSeamClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
