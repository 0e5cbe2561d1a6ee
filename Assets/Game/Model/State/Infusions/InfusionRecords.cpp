/*
 * Makes the boss-event records known to the runtime and decides when two list entries mean the
 * same boss event. The field lists from the header are expanded here to describe each record, and
 * one registration call then adds the scope enum, the records and InfusionDynamics to an image.
 */
#include "Game/Model/State/Infusions/InfusionRecords.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/Infusions/InfusionDynamics.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::State::Infusions {

FERROX_DESCRIBE(InfusionState){
    VORN_INFUSIONSTATE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(InfusionActiveState){
    VORN_INFUSIONACTIVESTATE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(InfusionLocalState){
    VORN_INFUSIONLOCALSTATE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(InfusionIdentifier){
    VORN_INFUSIONIDENTIFIER_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(InfusionInfo){
    VORN_INFUSIONINFO_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(InfusionLeaderboardItem){
    VORN_INFUSIONLEADERBOARDITEM_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(InfusionLogItem) {
    VORN_INFUSIONLOGITEM_FIELDS(FERROX_RECORD_FIELD)
}

namespace {
// Compares contents, not references. Null matches only null, so a null id and an empty one differ.
bool SameText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    if (!a || !b)
        return !a && !b;
    return a->ToUtf8() == b->ToUtf8();
}
} // namespace

bool InfusionInfo::Equals(InfusionInfo* lhs, InfusionInfo* rhs) {
    if (!lhs || !rhs || !lhs->state || !rhs->state || !lhs->state->eventRef ||
        !rhs->state->eventRef)
        ferrox::RaiseArgument("InfusionInfo.Equals: an entry, its state or its reference is null");
    // Scope and shareTime take no part: entries that differ only in those are equal. Null alliance
    // or player ids are accepted here, unlike a null reference, and two nulls match.
    return SameText(lhs->state->eventRef->id, rhs->state->eventRef->id) &&
           SameText(lhs->state->allianceId, rhs->state->allianceId) &&
           SameText(lhs->state->playerId, rhs->state->playerId) && lhs->isProto == rhs->isProto;
}

void RegisterInfusionClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.State.Infusions";
    ferrox::RegisterEnum<InfusionScope>(image, ns, "InfusionScope");
    // These names and numbers repeat the InfusionScope declaration by hand, so a change to the
    // enum must be made here too.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<InfusionScope>(),
                                     {{"Personal", 0}, {"Alliance", 1}, {"Public", 2}});
    ferrox::RegisterClass<InfusionState>(image, ns);
    ferrox::RegisterClass<InfusionActiveState>(image, ns);
    ferrox::RegisterClass<InfusionLocalState>(image, ns);
    ferrox::RegisterClass<InfusionIdentifier>(image, ns);
    ferrox::RegisterClass<InfusionInfo>(image, ns);
    ferrox::RegisterClass<InfusionLeaderboardItem>(image, ns);
    ferrox::RegisterClass<InfusionLogItem>(image, ns);
    ferrox::RegisterClass<InfusionDynamics>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::State::Infusions
