// The navigation events: plain objects whose class says where to go and whose public fields
// carry the place's parameters. The machines react to the class; the back stack tells places
// apart by class, except the four PvP battles, which are the same place only against the very
// same opponent object. Events of the screens (declared with them) are in ScreenEvents.h.
// Parameters the navigation only carries (map locations, missions, opponents, digests) are
// held as objects.
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough, because this header only passes Image by reference.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

// The store's tabs and the items it can open on.
enum class UIShopTab : std::int32_t { Gold = 0, Specials = 1, MystBoxes = 2, Events = 3 };
FERROX_ENUM(UIShopTab);
// The values are fixed explicitly, so inserting an item must not renumber the others. None is
// zero, so a value-initialized StoreFocusItem asks for no particular item.
enum class StoreFocusItem : std::int32_t {
    None = 0,
    EnergyRefill = 1,
    MoneyRefill = 2,
    IntelRefill = 3
};
FERROX_ENUM(StoreFocusItem);

// Defines a complete event class with no members of its own: its type is the whole message. The
// kind used for dispatch is derived from that static type through EventKindOf, so two destinations
// cannot share one class. The trailing semicolon lets the list below apply the macro without
// separators.
#define VORN_NAVIGATION_EVENT(Name_)                                                               \
    class Name_ final : public System::Object {                                                    \
        FERROX_CLASS(Name_, System::Object)                                                        \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };

// Events without fields, in the shell's order.
#define VORN_PLAIN_NAVIGATION_EVENTS(X)                                                            \
    X(EvtShowStartup)                                                                              \
    X(EvtShowStartupDownloading)                                                                   \
    X(EvtShowFactionSelection)                                                                     \
    X(EvtShowGame)                                                                                 \
    X(EvtNavigateToHome)                                                                           \
    X(EvtNavigateToGlobe)                                                                          \
    X(EvtNavigateToFactions)                                                                       \
    X(EvtNavigateToFacilities)                                                                     \
    X(EvtNavigateToMysteryBoxStore)                                                                \
    X(EvtNavigateToSpecialStore)                                                                   \
    X(EvtNavigateToEventsStore)                                                                    \
    X(EvtNavigateToAllianceNonMember)                                                              \
    X(ExtNavigateToClassShop)                                                                      \
    X(EvtShowDistributeAp)                                                                         \
    X(EvtNavigateToPvpMatchmaking)                                                                 \
    X(EvtNavigateToGearShopScreen)                                                                 \
    X(EvtNavigateToCraftLaboratoryScreen)                                                          \
    X(EvtNavigateToBossScreen)                                                                     \
    X(EvtNavigateToCreateAlliance)                                                                 \
    X(EvtNavigateToSearchAlliance)                                                                 \
    X(EvtNavigateToAllianceDonateScreen)                                                           \
    X(EvtNavigateToAllianceBastion)                                                                \
    X(EvtShowMoreMenu)                                                                             \
    X(EvtShowChangeNickname)                                                                       \
    X(EvtShowRefillPveEnergy)                                                                      \
    X(EvtShowRefillPvpEnergy)                                                                      \
    X(EvtShowRestoreHP)                                                                            \
    X(EvtHideMainbarDialog)                                                                        \
    X(EvtHideSuperDialog)

VORN_PLAIN_NAVIGATION_EVENTS(VORN_NAVIGATION_EVENT)

#define VORN_EVTSHOWSTORE_FIELDS(F)                                                                \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::UIShopTab, shopTab, ferrox::kFieldPublic)             \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::StoreFocusItem, focusItem, ferrox::kFieldPublic)

class EvtShowStore final : public System::Object {
    // The store commands take a StoreFocusItem but no tab, so shopTab has to be set by the code
    // that builds the event.
    FERROX_CLASS(EvtShowStore, System::Object)
public:
    // The field macro is expanded here to declare members and in NavigationEvents.cpp to record
    // them. Its types are written with full qualification so that they mean the same wherever it
    // is expanded.
    VORN_EVTSHOWSTORE_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowStore() = default;
};

// location: the map's LocationRef.
#define VORN_EVTNAVIGATETOMAP_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, location, ferrox::kFieldPublic)

// Has no Equals, unlike the battle events, so the location plays no part in telling places apart:
// map events for two different locations count as the same place.
class EvtNavigateToMap final : public System::Object {
    FERROX_CLASS(EvtNavigateToMap, System::Object)
public:
    VORN_EVTNAVIGATETOMAP_FIELDS(FERROX_DECLARE_FIELD)
    EvtNavigateToMap() = default;
};

// mission: the PveMissionRef.
#define VORN_EVTNAVIGATETOPVE_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, mission, ferrox::kFieldPublic)                                  \
    F(bool, isSpecial, ferrox::kFieldPublic)

// The fields match the arguments of the NavigateToPve command in type and order: the mission
// object, then the flag. The mission is held as a plain object, so code that reads it has to cast
// it back.
class EvtNavigateToPve final : public System::Object {
    FERROX_CLASS(EvtNavigateToPve, System::Object)
public:
    VORN_EVTNAVIGATETOPVE_FIELDS(FERROX_DECLARE_FIELD)
    EvtNavigateToPve() = default;
};

// secretOperation: the SecretOperationRef.
#define VORN_EVTNAVIGATETOPVESECRETOPERATION_FIELDS(F)                                             \
    F(ferrox::Ref<System::Object>, secretOperation, ferrox::kFieldPublic)                          \
    F(ferrox::StringRef, areaID, ferrox::kFieldPublic)

// A class separate from EvtNavigateToPve, so a machine can tell a secret operation from an
// ordinary mission without looking at the fields. The area travels as a string beside the
// operation object, as in the NavigateToPveSecretOperation command.
class EvtNavigateToPveSecretOperation final : public System::Object {
    FERROX_CLASS(EvtNavigateToPveSecretOperation, System::Object)
public:
    VORN_EVTNAVIGATETOPVESECRETOPERATION_FIELDS(FERROX_DECLARE_FIELD)
    EvtNavigateToPveSecretOperation() = default;
};

// opponent: the PvpOpponent, compared by identity.
#define VORN_PVPBATTLEEVENT_FIELDS(F) F(ferrox::Ref<System::Object>, opponent, ferrox::kFieldPublic)

// Each expansion compares against its own class, so a solo battle and a solo battle from mail are
// different places even with the same opponent. A null argument fails the dynamic_cast and gives
// false. Opponents are compared by pointer: two objects describing the same player differ, while
// two events that both have no opponent are equal. Recording a battle against a freshly loaded
// copy of an opponent therefore counts as a new place.
#define VORN_PVP_BATTLE_EVENT(Name_)                                                               \
    class Name_ final : public System::Object {                                                    \
        FERROX_CLASS(Name_, System::Object)                                                        \
    public:                                                                                        \
        VORN_PVPBATTLEEVENT_FIELDS(FERROX_DECLARE_FIELD)                                           \
        Name_() = default;                                                                         \
        /* The same battle: the same class and the very same opponent. */                          \
        bool Equals(ferrox::Ref<System::Object> other) {                                           \
            auto* battle = dynamic_cast<Name_*>(other.Get());                                      \
            return battle && battle->opponent.Get() == opponent.Get();                             \
        }                                                                                          \
    };

// The mail variants are classes of their own, not a flag on the event, so that the class alone
// still names the destination.
#define VORN_PVP_BATTLE_EVENTS(X)                                                                  \
    X(EvtNavigateToSoloPvpBattle)                                                                  \
    X(EvtNavigateToSoloPvpBattleFromMail)                                                          \
    X(EvtNavigateToSocialPvpBattle)                                                                \
    X(EvtNavigateToSocialPvpBattleFromMail)

// Must come after both macros above, since the expansion uses the list and the class template
// together.
VORN_PVP_BATTLE_EVENTS(VORN_PVP_BATTLE_EVENT)

// boss: the IBossDigest.
#define VORN_EVTNAVIGATETOBOSSFIGHT_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, boss, ferrox::kFieldPublic)

class EvtNavigateToBossFight final : public System::Object {
    // The digest is an interface in the runtime's terms, yet the field is typed as a plain object;
    // a reader has to cast it to IBossDigest before use.
    FERROX_CLASS(EvtNavigateToBossFight, System::Object)
public:
    VORN_EVTNAVIGATETOBOSSFIGHT_FIELDS(FERROX_DECLARE_FIELD)
    EvtNavigateToBossFight() = default;
};

// The event carries a callback instead of a place's data, matching the Action<> argument of the
// ShowInGameDistributeAp command.
#define VORN_EVTSHOWINGAMEDISTRIBUTEAP_FIELDS(F)                                                   \
    F(ferrox::Ref<System::Action<>>, onClose, ferrox::kFieldPublic)

// Distinct from the plain EvtShowDistributeAp, which has no fields and so cannot carry a callback.
class EvtShowInGameDistributeAp final : public System::Object {
    FERROX_CLASS(EvtShowInGameDistributeAp, System::Object)
public:
    VORN_EVTSHOWINGAMEDISTRIBUTEAP_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowInGameDistributeAp() = default;
};

// Covers the events declared in this header and the two store enums. The events declared with the
// screens are registered by RegisterScreenSeamClasses, so both calls are needed before all
// navigation events are known to an image.
void RegisterNavigationEventClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
