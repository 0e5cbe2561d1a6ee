// The game-event hub: one object in the container holding a multicast callback per thing that
// happens in the game, raised by screens, digests and services and heard by analytics and a few
// services. It has no logic: a raiser invokes a field after checking that it is not empty (the
// twelve content-delivery, intro and client-load events start with a callback that does
// nothing, so they never are); a listener appends a callback with Combine and removes the same
// object with Remove. Main thread only.
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <utility>

namespace ferrox {
// Used only as a reference parameter of the registration function, so a declaration is enough.
class Image;
}
namespace System {
// Three delegate signatures carry an exception, always through a Ref, so the full class is not
// needed here. In the two that start with two texts the error is the third argument, and in the
// text-and-error one it is the second.
class Exception;
}
namespace Vorn::Vornon {
// The fixed underlying type makes this declaration enough to pass the enumeration by value in
// OnIAPFailed without including the protocol header. It must stay the same as in the definition,
// or the two declarations conflict.
enum class ErrorType : std::int32_t;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
// The single argument of OnLoadComplete.
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Chat {
// Passed by value in OnChatOpened and OnChatSent, which the fixed underlying type allows without
// the chat header.
enum class RoomType : std::int32_t;
}
namespace Vorn::Tarnwick::Game::Model::State::Pve {
// Goes with a text in the forfeit and action events of a PvE mission. The enter and complete
// events carry the text alone, so a listener to those gets no mission state.
class PveMissionState;
}
namespace Vorn::Tarnwick::Game::Model::State::Pvp {
// The enter and action events pair this state with the opponent, and the execution event pairs it
// with a bool instead. OnPvPMissionForfeit has no arguments at all, so its listeners must get the
// mission from elsewhere.
class PvpMissionState;
class PvpOpponent;
} // namespace Vorn::Tarnwick::Game::Model::State::Pvp
namespace Vorn::Tarnwick::Game::Model::State::Infusions {
// The only argument of OnBossDefeated and OnBossTimeout, and the second one of
// OnBossMissionAction, after the array of outcomes.
class InfusionState;
// Travels as an array in OnBossActiveListChanged, so one call hands over a whole list and not a
// single changed entry.
class InfusionInfo;
} // namespace Vorn::Tarnwick::Game::Model::State::Infusions
namespace Vorn::Tarnwick::Game::Model::Infusions {
// Lives in Model::Infusions, not in Model::State::Infusions like the two classes above, so the
// aliases have to spell a different namespace for it.
class InfusionOutcome;
}
namespace Vorn::Tarnwick::Game::Model::Warfare {
// The first of four arguments of OnAWMissionAction, followed by a bool, a text and another bool.
// The two bools have the same type, so the compiler will not notice if a raiser swaps them.
class HitSoldierResult;
// Handed over when a war ends. The matching start event carries only a bool.
class PreviousWarResult;
// Used by the specialization event, while the upgrade event takes the rank class below. Both put a
// text first.
class StructureRef;
class StructureUpgradeRankRef;
} // namespace Vorn::Tarnwick::Game::Model::Warfare
namespace Vorn::Tarnwick::Game::Model::Reference::Items {
// Only the purchase click carries this object. The cancel and success events pass two texts, and
// the failure event adds a number and an error type to them, so a listener that follows a purchase
// through has to match it up by text.
class IAPRef;
}
namespace Vorn::Tarnwick::Game::Model::Enums {
// A class in spite of the Enums namespace, so it is passed through a Ref. OnFundsAcquired and
// OnSpeedUp share it.
class AnalyticItemInfo;
}

namespace Vorn::Tarnwick::Services::Analytics {

// The game features whose screens analytics times.
enum class GameFeature : std::int32_t {
    // The numbers are written out because registration repeats them next to the names. Inserting a
    // value in the middle would mean renumbering both lists, whereas a new one placed after the
    // last takes 19 and leaves the others alone.
    SinglePVE = 0,
    SinglePVP = 1,
    AW = 2,
    Boss = 3,
    Alliance = 4,
    Facilities = 5,
    Agents = 6,
    Gear = 7,
    Reputation = 8,
    Q = 9,
    IAP_Shop = 10,
    MB_Shop = 11,
    Special_Shop = 12,
    Events_Shop = 13,
    Class_Shop = 14,
    // The three chat values are features of their own, separate from the RoomType that the chat
    // events carry.
    Guild_Chat = 15,
    Private_Chat = 16,
    Global_Chat = 17,
    // An ordinary value and not a count: the enumeration has 19 values, 0 to 18, so a loop that
    // stops before this one misses it.
    Other = 18
};
// Stands after the full definition and before the delegate aliases, one of which takes the
// enumeration by value.
FERROX_ENUM(GameFeature);

// Where an add-currency click came from.
enum class IAPOrigin : std::int32_t { GAME = 0, STORE = 1 };
// Carried by OnAddCurrencyButtonClicked. Its two constants are repeated by name and number in the
// registration function, as with the features.
FERROX_ENUM(IAPOrigin);

namespace GameEventTypes {
namespace M = ::Vorn::Tarnwick::Game::Model;
using Text = ferrox::StringRef;
using Error = ferrox::Ref<::System::Exception>;
using None = System::Action<>;
using OnText = System::Action<Text>;
using OnTwoTexts = System::Action<Text, Text>;
using OnBool = System::Action<bool>;
using OnInt = System::Action<std::int32_t>;
using OnPlayRules = System::Action<ferrox::Ref<M::Rules::PlayRules>>;
// (the object implementing IPlayerAllianceDigest, the one implementing IWarfareDigest): script
// interface references travel as their objects.
using OnAllianceInfo = System::Action<ferrox::Ref<System::Object>, ferrox::Ref<System::Object>>;
using OnPveState = System::Action<Text, ferrox::Ref<M::State::Pve::PveMissionState>>;
using OnPvpEnter = System::Action<ferrox::Ref<M::State::Pvp::PvpMissionState>,
                                  ferrox::Ref<M::State::Pvp::PvpOpponent>>;
using OnPvpAction = System::Action<ferrox::Ref<M::State::Pvp::PvpMissionState>,
                                   ferrox::Ref<M::State::Pvp::PvpOpponent>, bool>;
using OnPvpExecution = System::Action<ferrox::Ref<M::State::Pvp::PvpMissionState>, bool>;
using OnBossAction = System::Action<ferrox::ArrayRef<ferrox::Ref<M::Infusions::InfusionOutcome>>,
                                    ferrox::Ref<M::State::Infusions::InfusionState>>;
using OnInfusionState = System::Action<ferrox::Ref<M::State::Infusions::InfusionState>>;
using OnInfusionList =
    System::Action<ferrox::ArrayRef<ferrox::Ref<M::State::Infusions::InfusionInfo>>>;
using OnAWMission = System::Action<ferrox::Ref<M::Warfare::HitSoldierResult>, bool, Text, bool>;
using OnWarEnded = System::Action<ferrox::Ref<M::Warfare::PreviousWarResult>>;
using OnItemInfo = System::Action<ferrox::Ref<M::Enums::AnalyticItemInfo>>;
using OnUpgradeStarted = System::Action<Text, ferrox::Ref<M::Warfare::StructureUpgradeRankRef>>;
using OnSpecializationStarted = System::Action<Text, ferrox::Ref<M::Warfare::StructureRef>>;
using OnFeature = System::Action<GameFeature>;
using OnOrigin = System::Action<IAPOrigin>;
using OnIAPRef = System::Action<ferrox::Ref<M::Reference::Items::IAPRef>>;
using OnIAPFailed = System::Action<Text, Text, std::int32_t, ::Vorn::Vornon::ErrorType>;
using OnRoom = System::Action<M::Chat::RoomType>;
using OnTwoTextsError = System::Action<Text, Text, Error>;
using OnTextError = System::Action<Text, Error>;
using OnTwoTextsInt = System::Action<Text, Text, std::int32_t>;
using OnTwoTextsErrorInt = System::Action<Text, Text, Error, std::int32_t>;
} // namespace GameEventTypes

// Turns one list entry into a call of F with the field's type, its name and the public flag. For
// example, the entry (OnBool, OnAllianceLeft) gives F a Ref to GameEventTypes::OnBool, the name
// OnAllianceLeft and kFieldPublic. Types are given by alias because a comma inside a template
// argument list, as in Action<Text, Text>, would split the macro argument. The full path from the
// global namespace lets the list expand in any scope. An event with a new signature needs an alias
// first.
#define VORN_GAMEEVENT_FIELD(F, Type_, Name_)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEventTypes::Type_>, Name_,            \
      ferrox::kFieldPublic)

// The events in field order.
#define VORN_GAMEEVENTS_FIELDS(F)                                                                  \
    VORN_GAMEEVENT_FIELD(F, None, OnResume)                                                        \
    VORN_GAMEEVENT_FIELD(F, OnPlayRules, OnLoadComplete)                                           \
    VORN_GAMEEVENT_FIELD(F, OnAllianceInfo, OnAllianceInfoRecieved)                                \
    VORN_GAMEEVENT_FIELD(F, None, OnResetUser)                                                     \
    VORN_GAMEEVENT_FIELD(F, None, OnClientLoaded)                                                  \
    VORN_GAMEEVENT_FIELD(F, None, OnMaintenance)                                                   \
    VORN_GAMEEVENT_FIELD(F, OnText, OnNetworkError)                                                \
    VORN_GAMEEVENT_FIELD(F, OnBool, OnForceUpdateProcessed)                                        \
    VORN_GAMEEVENT_FIELD(F, None, OnIntroShown)                                                    \
    VORN_GAMEEVENT_FIELD(F, OnText, OnPvEMissionEnter)                                             \
    VORN_GAMEEVENT_FIELD(F, OnPveState, OnPvEMissionForfeit)                                       \
    VORN_GAMEEVENT_FIELD(F, OnText, OnPvEMissionComplete)                                          \
    VORN_GAMEEVENT_FIELD(F, OnPveState, OnPvEMissionAction)                                        \
    VORN_GAMEEVENT_FIELD(F, OnPvpEnter, OnPvPMissionEnter)                                         \
    VORN_GAMEEVENT_FIELD(F, None, OnPvPMissionForfeit)                                             \
    VORN_GAMEEVENT_FIELD(F, OnPvpAction, OnPvPMissionAction)                                       \
    VORN_GAMEEVENT_FIELD(F, OnPvpExecution, OnPvPMissionExecution)                                 \
    VORN_GAMEEVENT_FIELD(F, None, OnPvpMatchmakingStarted)                                         \
    VORN_GAMEEVENT_FIELD(F, OnText, OnPvpMatchmakingFailed)                                        \
    VORN_GAMEEVENT_FIELD(F, OnBossAction, OnBossMissionAction)                                     \
    VORN_GAMEEVENT_FIELD(F, None, OnBossScreenLeft)                                                \
    VORN_GAMEEVENT_FIELD(F, OnInfusionState, OnBossDefeated)                                       \
    VORN_GAMEEVENT_FIELD(F, OnInfusionState, OnBossTimeout)                                        \
    VORN_GAMEEVENT_FIELD(F, OnInfusionList, OnBossActiveListChanged)                               \
    VORN_GAMEEVENT_FIELD(F, OnAWMission, OnAWMissionAction)                                        \
    VORN_GAMEEVENT_FIELD(F, OnBool, OnAWWarStarted)                                                \
    VORN_GAMEEVENT_FIELD(F, OnWarEnded, OnAWWarEnded)                                              \
    VORN_GAMEEVENT_FIELD(F, OnInt, OnAWWarParticipatedChanged)                                     \
    VORN_GAMEEVENT_FIELD(F, OnText, OnAWMatchmakingFailed)                                         \
    VORN_GAMEEVENT_FIELD(F, OnItemInfo, OnFundsAcquired)                                           \
    VORN_GAMEEVENT_FIELD(F, OnUpgradeStarted, OnBastionStructureUpgradeStarted)                    \
    VORN_GAMEEVENT_FIELD(F, OnSpecializationStarted, OnBastionStructureSpecializationStarted)      \
    VORN_GAMEEVENT_FIELD(F, OnText, OnSlotOccupied)                                                \
    VORN_GAMEEVENT_FIELD(F, OnText, OnSlotCleared)                                                 \
    VORN_GAMEEVENT_FIELD(F, OnText, OnKeycardPlaced)                                               \
    VORN_GAMEEVENT_FIELD(F, OnText, OnKeycardRemoved)                                              \
    VORN_GAMEEVENT_FIELD(F, OnFeature, OnFeatureStarted)                                           \
    VORN_GAMEEVENT_FIELD(F, None, OnCurrentFeatureEnded)                                           \
    VORN_GAMEEVENT_FIELD(F, OnItemInfo, OnSpeedUp)                                                 \
    VORN_GAMEEVENT_FIELD(F, OnOrigin, OnAddCurrencyButtonClicked)                                  \
    VORN_GAMEEVENT_FIELD(F, OnIAPRef, OnIAPPurchaseClicked)                                        \
    VORN_GAMEEVENT_FIELD(F, OnTwoTexts, OnIAPCancelClicked)                                        \
    VORN_GAMEEVENT_FIELD(F, OnIAPFailed, OnIAPFail)                                                \
    VORN_GAMEEVENT_FIELD(F, OnTwoTexts, OnIAPSuccess)                                              \
    VORN_GAMEEVENT_FIELD(F, OnRoom, OnChatOpened)                                                  \
    VORN_GAMEEVENT_FIELD(F, OnRoom, OnChatSent)                                                    \
    VORN_GAMEEVENT_FIELD(F, None, OnAllianceCreated)                                               \
    VORN_GAMEEVENT_FIELD(F, None, OnAllianceApplied)                                               \
    VORN_GAMEEVENT_FIELD(F, None, OnAllianceJoined)                                                \
    VORN_GAMEEVENT_FIELD(F, None, OnAllianceDeclineInvite)                                         \
    VORN_GAMEEVENT_FIELD(F, None, OnAllianceDeclineApply)                                          \
    VORN_GAMEEVENT_FIELD(F, OnBool, OnAllianceLeft)                                                \
    VORN_GAMEEVENT_FIELD(F, OnText, OnAlliancePromoted)                                            \
    VORN_GAMEEVENT_FIELD(F, OnText, OnAllianceDemoted)                                             \
    VORN_GAMEEVENT_FIELD(F, None, OnAllianceInvite)                                                \
    VORN_GAMEEVENT_FIELD(F, None, OnAllianceDisband)                                               \
    VORN_GAMEEVENT_FIELD(F, None, OnTutorialStarted)                                               \
    VORN_GAMEEVENT_FIELD(F, None, OnFactionSelected)                                               \
    VORN_GAMEEVENT_FIELD(F, OnText, OnADDisplay)                                                   \
    VORN_GAMEEVENT_FIELD(F, OnText, OnADClicked)                                                   \
    VORN_GAMEEVENT_FIELD(F, OnText, OnADTypeChanged)                                               \
    VORN_GAMEEVENT_FIELD(F, OnTwoTexts, OnConfigLoadStarted)                                       \
    VORN_GAMEEVENT_FIELD(F, OnTwoTexts, OnConfigLoadFinished)                                      \
    VORN_GAMEEVENT_FIELD(F, OnTwoTextsError, OnConfigLoadFinishedWithError)                        \
    VORN_GAMEEVENT_FIELD(F, OnText, OnABTestingResolutionStarted)                                  \
    VORN_GAMEEVENT_FIELD(F, OnTwoTexts, OnABTestingResolutionFinished)                             \
    VORN_GAMEEVENT_FIELD(F, OnTextError, OnABTestingResolutionFinishedWithError)                   \
    VORN_GAMEEVENT_FIELD(F, OnTwoTexts, OnRequestStarted)                                          \
    VORN_GAMEEVENT_FIELD(F, OnTwoTextsInt, OnRequestFinished)                                      \
    VORN_GAMEEVENT_FIELD(F, OnTwoTextsErrorInt, OnRequestFinishedWithError)

// Vorn.Tarnwick.Services.Analytics.GameEvents.
class GameEvents final : public System::Object {
    // Names the class and its base again for the runtime, so a change to the class head must be
    // made here as well.
    FERROX_CLASS(GameEvents, System::Object)
public:
    // Expands the list above into one public member per entry. The source file expands the same
    // list to describe the fields, so a new event is added in one place and the two cannot drift
    // apart. The constructor does assign twelve of them by name, so renaming or removing one of
    // those also means changing it. Being public, the fields are read, combined and replaced
    // directly by raisers and listeners.
    VORN_GAMEEVENTS_FIELDS(FERROX_DECLARE_FIELD)
    // Sets the twelve pre-set events to a callback that does nothing.
    GameEvents();
    // Creates the hub through the runtime's own allocation and returns a counted or tracked
    // reference of the runtime, so callers hold it as a Ref and not as a raw pointer. Each call
    // makes a separate hub: a listener added to one does not hear events raised on another.
    static ferrox::Ref<GameEvents> New();
};

// Raises an event: invokes it with the arguments when it is not empty.
template <class D, class... A> void Raise(const ferrox::Ref<D>& event, A&&... args) {
    // An event nobody listens to may be empty, and this check turns raising it into no action.
    // Raise(hub->OnAllianceLeft, true) calls the listeners with true if there are some and
    // otherwise does nothing. The arguments are evaluated by the caller in both cases, so costly
    // ones are paid for even when the event is empty. Their types are deduced apart from the
    // delegate's signature, so a wrong number or an unsuitable type shows up as a compile error at
    // the Invoke call.
    if (event)
        event->Invoke(std::forward<A>(args)...);
}

// GameEvents and its two enumerations.
void RegisterGameEventsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services::Analytics
