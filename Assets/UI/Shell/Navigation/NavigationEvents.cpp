/*
 * Describes the navigation and screen events, the boss digest interface and the validity
 * predicates to the runtime, and registers them in the namespaces where scripts look them up.
 * Descriptions are expanded at namespace scope from the same field macros that declare the
 * members, so the two cannot drift apart. The two registration functions then add the types to an
 * image, one for the navigation's own events and enums, the other for the types of the screens. An
 * event in one of the lists is described and registered through its list; the others are named one
 * by one in both steps.
 */
#include "UI/Shell/Navigation/NavigationEvents.h"

#include "UI/Shell/Navigation/History.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <type_traits>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

#define VORN_DESCRIBE_PLAIN(Name_)                                                                 \
    FERROX_DESCRIBE(Name_) {}
// The battles define their own Equals, so it is recorded as a method next to the opponent field.
// The name builder is supplied by FERROX_DESCRIBE.
#define VORN_DESCRIBE_BATTLE(Name_)                                                                \
    FERROX_DESCRIBE(Name_) {                                                                       \
        VORN_PVPBATTLEEVENT_FIELDS(FERROX_RECORD_FIELD)                                            \
        FERROX_METHOD(builder, Equals);                                                            \
    }
#define VORN_DESCRIBE_ALLIANCE(Name_)                                                              \
    FERROX_DESCRIBE(Name_) {                                                                       \
        VORN_ALLIANCEEVENT_FIELDS(FERROX_RECORD_FIELD)                                             \
    }
// Uses the parameter image of the function it is expanded in, so that parameter must keep its
// name. The semicolon is part of the macro because the lists put no separator between entries.
#define VORN_REGISTER_EVENT(Name_) ferrox::RegisterClass<Name_>(image, kNavigationNamespace);

VORN_PLAIN_NAVIGATION_EVENTS(VORN_DESCRIBE_PLAIN)
VORN_PVP_BATTLE_EVENTS(VORN_DESCRIBE_BATTLE)
VORN_PLAIN_SCREEN_EVENTS(VORN_DESCRIBE_PLAIN)
VORN_ALLIANCE_EVENTS(VORN_DESCRIBE_ALLIANCE)
FERROX_DESCRIBE(EvtShowMemberList) {
    // The same fields as the other alliance events, but with an Equals to record, which is why
    // this event is kept out of the alliance list.
    VORN_ALLIANCEEVENT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Equals);
}
FERROX_DESCRIBE(EvtShowMysteryBox){VORN_EVTSHOWMYSTERYBOX_FIELDS(FERROX_RECORD_FIELD)}

// The events from here on have differing fields, so each is described by hand with its own field
// macro. A field added to such a macro is declared and recorded together.
FERROX_DESCRIBE(EvtShowStore){
    VORN_EVTSHOWSTORE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtNavigateToMap){
    VORN_EVTNAVIGATETOMAP_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtNavigateToPve){
    VORN_EVTNAVIGATETOPVE_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtNavigateToPveSecretOperation){
    VORN_EVTNAVIGATETOPVESECRETOPERATION_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtNavigateToBossFight){
    VORN_EVTNAVIGATETOBOSSFIGHT_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtShowInGameDistributeAp){
    VORN_EVTSHOWINGAMEDISTRIBUTEAP_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtNavigateToStructureDeployment) {
    VORN_STRUCTUREEVENT_FIELDS(FERROX_RECORD_FIELD) FERROX_METHOD(builder, Equals);
}
// The HQ event shares its field list with the structure event but stays a separate class, since
// the class is what tells the two destinations apart.
FERROX_DESCRIBE(EvtNavigateToHQDeployment) {
    VORN_STRUCTUREEVENT_FIELDS(FERROX_RECORD_FIELD) FERROX_METHOD(builder, Equals);
}
FERROX_DESCRIBE(EvtNavigateToStructureAttack){VORN_EVTNAVIGATETOSTRUCTUREATTACK_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtShowNotEnoughGoldNotification){
    VORN_EVTSHOWNOTENOUGHGOLDNOTIFICATION_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtStartHelp){
    VORN_EVTSTARTHELP_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtStartDownloadingDialog){
    VORN_EVTSTARTDOWNLOADINGDIALOG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IBossDigest) {}

// Scripts know each alliance predicate in the namespace of the screen it guards; the shell
// declares them only because its navigation commands resolve them.
namespace {
constexpr const char* kAllianceNewNamespace = "Vorn.Tarnwick.UIIoC.Game.AllianceNew";
constexpr const char* kLeaderboardsNamespace = "Vorn.Tarnwick.UIIoC.Game.AllianceNew.Leaderboards";
constexpr const char* kMemberListNamespace = "Vorn.Tarnwick.UIIoC.Game.AllianceNew.MemberList";
constexpr const char* kSearchAllianceNamespace =
    "Vorn.Tarnwick.UIIoC.Game.AllianceNew.SearchAlliance";

// Picks the namespace at compile time from the predicate's type.
// AllianceMemberListValidityPredicate gives the member list's namespace, for example, and
// CreateAllianceValidityPredicate the general alliance one. A predicate without a branch falls
// through to the navigation namespace with no error, so a new screen predicate needs a branch here
// to be found beside its screen.
template <class P> constexpr const char* PredicateNamespace() {
    if constexpr (std::is_same_v<P, AllianceLeaderboardValidityPredicate>)
        return kLeaderboardsNamespace;
    else if constexpr (std::is_same_v<P, AllianceMemberListValidityPredicate>)
        return kMemberListNamespace;
    else if constexpr (std::is_same_v<P, SearchAllianceValidityPredicate>)
        return kSearchAllianceNamespace;
    else if constexpr (std::is_same_v<P, AllianceValidityPredicate> ||
                       std::is_same_v<P, AllianceNonMemberValidityPredicate> ||
                       std::is_same_v<P, CreateAllianceValidityPredicate> ||
                       std::is_same_v<P, AllianceDonateValidityPredicate> ||
                       std::is_same_v<P, AllianceEditNameValidityPredicate> ||
                       std::is_same_v<P, AllianceEditSummaryValidityPredicate>)
        return kAllianceNewNamespace;
    else
        return kNavigationNamespace;
}
} // namespace

// The predicate list passes more than a name for each entry; the variadic part takes the rest,
// which registration does not need.
#define VORN_REGISTER_PREDICATE(Name_, ...)                                                        \
    ferrox::RegisterClass<Name_>(image, PredicateNamespace<Name_>());
VORN_VALIDITY_PREDICATES(VORN_DESCRIBE_SHELL_DELEGATE)

void RegisterNavigationEventClasses(ferrox::Image& image) {
    // Both enums are field types of EvtShowStore, which is registered further down.
    ferrox::RegisterEnum<UIShopTab>(image, kNavigationNamespace);
    ferrox::RegisterEnum<StoreFocusItem>(image, kNavigationNamespace);
    VORN_PLAIN_NAVIGATION_EVENTS(VORN_REGISTER_EVENT)
    VORN_PVP_BATTLE_EVENTS(VORN_REGISTER_EVENT)
    VORN_REGISTER_EVENT(EvtShowStore)
    VORN_REGISTER_EVENT(EvtNavigateToMap)
    VORN_REGISTER_EVENT(EvtNavigateToPve)
    VORN_REGISTER_EVENT(EvtNavigateToPveSecretOperation)
    VORN_REGISTER_EVENT(EvtNavigateToBossFight)
    VORN_REGISTER_EVENT(EvtShowInGameDistributeAp)
}

void RegisterScreenSeamClasses(ferrox::Image& image) {
    // These go into the navigation namespace although they belong to screens; the member list
    // event below is the exception and so bypasses the macro.
    VORN_PLAIN_SCREEN_EVENTS(VORN_REGISTER_EVENT)
    VORN_ALLIANCE_EVENTS(VORN_REGISTER_EVENT)
    // The member list's start event belongs to the list's own namespace; the shell declares it
    // because its navigation commands dispatch it.
    ferrox::RegisterClass<EvtShowMemberList>(image,
                                             "Vorn.Tarnwick.UIIoC.Game.AllianceNew.MemberList");
    VORN_REGISTER_EVENT(EvtShowMysteryBox)
    VORN_REGISTER_EVENT(EvtNavigateToStructureDeployment)
    VORN_REGISTER_EVENT(EvtNavigateToHQDeployment)
    VORN_REGISTER_EVENT(EvtNavigateToStructureAttack)
    VORN_REGISTER_EVENT(EvtShowNotEnoughGoldNotification)
    VORN_REGISTER_EVENT(EvtStartHelp)
    VORN_REGISTER_EVENT(EvtStartDownloadingDialog)
    VORN_VALIDITY_PREDICATES(VORN_REGISTER_PREDICATE)
    ferrox::RegisterInterface<IBossDigest>(image, kNavigationNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
