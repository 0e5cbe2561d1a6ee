/*
 * Describes the durable and activity classes to the ferrox runtime and computes what they report
 * about themselves. Durations and progress derive from the two stored timestamps on each call, so
 * nothing needs updating as time passes. Entity ids come from the reference an activity holds,
 * with a fallback in TimeDurable for kinds that have no override. RegisterDurableClasses then adds
 * all the types to an image.
 */
#include "Game/Model/State/Durables/Durables.h"

#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Leaderboards/LeaderboardRef.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::State::Durables::Abstracts {

FERROX_DESCRIBE(IActivity) {}
FERROX_DESCRIBE(Durable){VORN_DURABLE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TimeDurable){
    VORN_TIMEDURABLE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(CountDurable){
    VORN_COUNTDURABLE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Activity) {
    // The base class comes from the class declaration, but the interface has to be added to the
    // description explicitly.
    builder.AddInterface(ferrox::ClassOf<IActivity>());
}
FERROX_DESCRIBE(LeaderboardEvent){VORN_LEADERBOARDEVENT_FIELDS(FERROX_RECORD_FIELD)}

// The fallback is an empty string object, not a null reference, so it differs from what IdOf gives
// for a missing entity.
ferrox::StringRef TimeDurable::GetEntityId() {
    return ferrox::NewString("");
}

// Negative when the finish time lies before the start.
System::TimeSpan TimeDurable::GetDuration() const {
    return durableToBeFinished.Subtract(durableStarted);
}

// Ticks are 100 ns units, so dividing by 1e7 gives seconds. For a 200 s durable, 50 s after the
// start gives 0.25 and 300 s gives 1.5; a moment before the start gives a negative value.
float TimeDurable::GetProgress(System::DateTime moment) const {
    const double total = static_cast<double>(GetDuration().Ticks()) / 1e7;
    if (total == 0)
        return 1.0f;
    const double elapsed = static_cast<double>(moment.Subtract(durableStarted).Ticks()) / 1e7;
    return static_cast<float>(elapsed / total);
}

} // namespace Vorn::Tarnwick::Game::Model::State::Durables::Abstracts

namespace Vorn::Tarnwick::Game::Model::State::Activities {

namespace {
// An activity whose reference is unset yields a null string, so callers of the overrides below
// must allow for null.
template <class R> ferrox::StringRef IdOf(const ferrox::Ref<R>& entity) {
    return entity ? entity->id : ferrox::StringRef();
}
} // namespace

FERROX_DESCRIBE(CraftItem){
    VORN_CRAFTITEM_FIELDS(FERROX_RECORD_FIELD)} ferrox::StringRef CraftItem::GetEntityId() {
    return IdOf(craftable);
}
FERROX_DESCRIBE(Delivery){
    VORN_DELIVERY_FIELDS(FERROX_RECORD_FIELD)} ferrox::StringRef Delivery::GetEntityId() {
    return IdOf(item);
}
FERROX_DESCRIBE(UpgradeFacility){VORN_UPGRADEFACILITY_FIELDS(FERROX_RECORD_FIELD)} ferrox::StringRef
    UpgradeFacility::GetEntityId() {
    return IdOf(upgrade);
}
FERROX_DESCRIBE(UpgradePlayerClassAbilityActivity){VORN_UPGRADEPLAYERCLASSABILITYACTIVITY_FIELDS(
    FERROX_RECORD_FIELD)} ferrox::StringRef UpgradePlayerClassAbilityActivity::GetEntityId() {
    return IdOf(upgrade);
}
// This class and SpecializeStructureActivity keep the empty id inherited from TimeDurable;
// UpgradeStructureRankActivity overrides it.
FERROX_DESCRIBE(UpgradeStructureActivity){VORN_UPGRADESTRUCTUREACTIVITY_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(SpecializeStructureActivity){
    VORN_SPECIALIZESTRUCTUREACTIVITY_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(UpgradeStructureRankActivity){
    VORN_UPGRADESTRUCTURERANKACTIVITY_FIELDS(FERROX_RECORD_FIELD)} ferrox::StringRef
    UpgradeStructureRankActivity::GetEntityId() {
    return IdOf(upgradeRank);
}
FERROX_DESCRIBE(FactionActivity){
    VORN_FACTIONACTIVITY_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IncapacitationActivity){
    VORN_INCAPACITATIONACTIVITY_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(LoyaltyCapActivity) {}

// Bases are listed ahead of the classes derived from them, and IActivity ahead of Activity, whose
// description refers to it.
void RegisterDurableClasses(ferrox::Image& image) {
    constexpr const char* abstracts = "Vorn.Tarnwick.Game.Model.State.Durables.Abstracts";
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.State.Activities";
    using namespace Durables::Abstracts;
    ferrox::RegisterInterface<IActivity>(image, abstracts);
    ferrox::RegisterClass<Durable>(image, abstracts);
    ferrox::RegisterClass<TimeDurable>(image, abstracts);
    ferrox::RegisterClass<CountDurable>(image, abstracts);
    ferrox::RegisterClass<Activity>(image, abstracts);
    ferrox::RegisterClass<LeaderboardEvent>(image, abstracts);
    ferrox::RegisterClass<CraftItem>(image, ns);
    ferrox::RegisterClass<Delivery>(image, ns);
    ferrox::RegisterClass<UpgradeFacility>(image, ns);
    ferrox::RegisterClass<UpgradePlayerClassAbilityActivity>(image, ns);
    ferrox::RegisterClass<UpgradeStructureActivity>(image, ns);
    ferrox::RegisterClass<SpecializeStructureActivity>(image, ns);
    ferrox::RegisterClass<UpgradeStructureRankActivity>(image, ns);
    ferrox::RegisterClass<FactionActivity>(image, ns);
    ferrox::RegisterClass<IncapacitationActivity>(image, ns);
    ferrox::RegisterClass<LoyaltyCapActivity>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::State::Activities
