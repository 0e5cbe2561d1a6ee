// The bastion family: the grid's geometry, structure lookups, specialization and rank upgrades
// with their checks, timed activities and completion.
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceRulesHelpers.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Rules/State/StateDates.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {

using namespace Helpers;

using Plexa::Collections::Generic::LinqList;
namespace Act = Model::State::Activities;
namespace Dates = Model::State::Dates;

// Null when the alliance has no bastion; a missing alliance state is a different case, for which
// S() throws.
ferrox::Ref<W::BastionState> AllianceRules::GetBastion() {
    return S().bastion;
}

::Vorn::ClientKit::Reference::EntityList<W::StructureState> AllianceRules::GetStructures() {
    // Callers have to test the result for null before iterating: no bastion gives null here, not
    // an empty list.
    return S().bastion ? S().bastion->structures : nullptr;
}

// Linear search by id. Null covers both a missing bastion and an unknown id, and the checks and
// completion handlers below rely on that to detect a structure that is not there.
ferrox::Ref<W::StructureState> AllianceRules::GetStructure(const ferrox::StringRef& structureId) {
    if (!S().bastion)
        return nullptr;
    for (const auto& structure : *S().bastion->structures)
        if (SameId(structure->structureId, structureId))
            return structure;
    return nullptr;
}

// Looks through the soldier lists of all structures and stops at the first match, so a player
// listed twice would be reported in the earlier structure. Null means that the player holds no
// slot or that there is no bastion.
ferrox::Ref<W::StructureState>
AllianceRules::GetStructureWithSoldier(const ferrox::StringRef& playerId) {
    if (!S().bastion)
        return nullptr;
    for (const auto& structure : *S().bastion->structures)
        for (const auto& soldier : *structure->soldiers)
            if (SameId(soldier->playerId, playerId))
                return structure;
    return nullptr;
}

ferrox::Ref<W::StructureState> AllianceRules::GetHQ() {
    if (!S().bastion)
        return nullptr;
    // The HQ is recognised by the category of its type, not by its id or position. Structures
    // without a type are skipped.
    for (const auto& structure : *S().bastion->structures)
        if (structure->structureRef &&
            structure->structureRef->category == W::StructureCategory::HQ)
            return structure;
    return nullptr;
}

bool AllianceRules::SameColStructures(W::StructureState* a, W::StructureState* b) {
    return a && b && a->posX == b->posX;
}

// Collects the structures in the up to eight cells around this one, diagonals included, ordered by
// posX and then posY. The relation is not symmetric: the HQ gets an empty list for itself, yet it
// is found from a cell beside it. In the default layout the HQ at (0, 0) is a neighbour of the
// structure at (1, 1).
std::vector<ferrox::Ref<W::StructureState>>
AllianceRules::GetStructureNeighbours(W::StructureState* structure) {
    std::vector<ferrox::Ref<W::StructureState>> neighbours;
    if (!structure)
        ferrox::RaiseNullReference();
    if (!S().bastion || structure->structureRef->category == W::StructureCategory::HQ)
        return neighbours;
    for (std::int32_t dx = -1; dx <= 1; ++dx)
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            for (const auto& other : *S().bastion->structures)
                if (other->posX == structure->posX + dx && other->posY == structure->posY + dy) {
                    neighbours.push_back(other);
                    // A cell contributes at most one structure, so the search moves on to the next
                    // cell after a match.
                    break;
                }
        }
    return neighbours;
}

// Builds the type name followed by the grid cell, with posX as a letter and posY as a number: a
// structure named Warehouse at posX 2, posY 3 becomes "Warehouse B3".
ferrox::StringRef AllianceRules::GetStructureFullName(W::StructureState* structure) {
    if (!structure)
        ferrox::RaiseNullReference();
    std::string name = U(structure->structureRef->get_name());
    // Position (0, 0) lies outside the grid, which starts at (1, 1). The HQ is placed there, so it
    // shows its bare name.
    if (structure->posX == 0 && structure->posY == 0)
        return ferrox::NewString(name);
    name += " ";
    static const char* const kColumns[] = {"A", "B", "C", "D"};
    // The range test guards the index into the four letters. Outside 1 to 4 the letter is left out
    // and only the row number follows the name.
    if (structure->posX >= 1 && structure->posX <= 4)
        name += kColumns[structure->posX - 1];
    name += std::to_string(structure->posY);
    return ferrox::NewString(name);
}

// Only a warehouse can be specialized, so other categories get an empty list. The list is not
// filtered by cap, funds or running work; CanStructureBeSpecialized decides those.
std::vector<ferrox::Ref<W::StructureRef>>
AllianceRules::GetAvailableSpecializations(W::StructureState* structure) {
    std::vector<ferrox::Ref<W::StructureRef>> list;
    if (!structure)
        ferrox::RaiseNullReference();
    if (structure->structureRef->category != W::StructureCategory::Warehouse)
        return list;
    for (const auto& type : AllOf<W::StructureRef>())
        if (type->category == W::StructureCategory::Specialized)
            list.push_back(type);
    return list;
}

// Compares type references by identity. A structure gets its new type only on completion, so a
// specialization still in progress is not counted: with one built and one under way the result is
// 1.
std::int32_t AllianceRules::GetBuiltSpecializedStructuresCount(W::StructureRef* specialized) {
    if (!S().bastion)
        return 0;
    std::int32_t count = 0;
    for (const auto& structure : *S().bastion->structures)
        if (structure->structureRef.Get() == specialized)
            ++count;
    return count;
}

bool AllianceRules::IsSpecializedStructureCapReached(W::StructureRef* specialized) {
    // An id that names no structure type is an error, not an answer.
    if (!specialized)
        ferrox::RaiseNullReference();
    // Reaching the cap is enough: with countCap 2 the second finished structure closes the type,
    // and a countCap of 0 closes it from the start.
    return GetBuiltSpecializedStructuresCount(specialized) >= specialized->countCap;
}

// The first failing check decides the reason returned, so the order is visible to callers. Nothing
// is changed here; SpecializeStructure does the work.
ValidationResult AllianceRules::CanStructureBeSpecialized(const ferrox::StringRef& structureId,
                                                          const ferrox::StringRef& structureRefId) {
    ferrox::Ref<W::StructureState> structure = GetStructure(structureId);
    if (!structure)
        return ValidationResult::StructureDoesNotExist;
    if (structure->structureRef->category != W::StructureCategory::Warehouse)
        return ValidationResult::CanSpecializeWarehouseOnly;
    ferrox::Ref<W::StructureRef> target = reference->Get<W::StructureRef>(structureRefId);
    // This has to stay ahead of the funds check: it raises on a null target before costFunds is
    // read.
    if (IsSpecializedStructureCapReached(target.Get()))
        return ValidationResult::StructureCapReached;
    if (S().funds < target->costFunds)
        return ValidationResult::NotEnoughFundsForUpgrade;
    // Blocks on work anywhere in the bastion, not just on this structure. It also covers the cap
    // count's blind spot, since no second specialization passes while one is under way.
    if (IsBastionUpgrading())
        return ValidationResult::BaseIsUpgradingAlready;
    return ValidationResult::Passed;
}

// Starts the work without checking it, so CanStructureBeSpecialized must have passed first. The
// cost is taken at once, while the structure stays a warehouse until CheckDurables finds the
// activity finished and hands it to HandleSpecializationDone. With funds of 500 and a cost of 300,
// the balance is 200 during the whole wait.
void AllianceRules::SpecializeStructure(const ferrox::StringRef& structureId,
                                        const ferrox::StringRef& structureRefId) {
    ferrox::Ref<W::StructureRef> target = reference->Get<W::StructureRef>(structureRefId);
    S().funds -= target->costFunds;
    ferrox::Ref<Act::SpecializeStructureActivity> activity =
        ferrox::New<Act::SpecializeStructureActivity>();
    activity->structureId = structureId;
    activity->newStructure = target;
    activity->durableStarted = DateTimeUtcNow();
    // The end is derived from the stored start, not from a second clock reading, so both dates
    // describe exactly the duration of the type, in seconds.
    activity->durableToBeFinished = Dates::AddSeconds(activity->durableStarted, target->duration);
    activity->passport = RegisterDurable();
    S().durables->Add(activity);
}

void AllianceRules::HandleSpecializationDone(
    const ferrox::Ref<Act::SpecializeStructureActivity>& activity) {
    ferrox::Ref<W::StructureState> structure = GetStructure(activity->structureId);
    // If the structure has gone in the meantime, the activity ends without effect and no event is
    // raised.
    if (!structure)
        return;
    SetUpgrades(structure.Get(), activity->newStructure);
    // The cached effects still reflect the old type, so they are dropped before the event lets
    // listeners read new values.
    InvalidateEffectsCache();
    if (m_OnStructureUpgradeDone)
        m_OnStructureUpgradeDone->Invoke(activity->structureId);
}

// Sets the type and its starting ranks together, so that the two always match. The old list is
// replaced, not extended: the structure gets rank 1 of each grade whose parent is the new type,
// and a type without grades leaves an empty list. Earlier rank progress is lost.
void AllianceRules::SetUpgrades(W::StructureState* structure,
                                const ferrox::Ref<W::StructureRef>& structureRef) {
    structure->structureRef = structureRef;
    structure->upgradeRanks = LinqList<ferrox::Ref<W::StructureUpgradeRankRef>>::New();
    for (const auto& rank : AllOf<W::StructureUpgradeRankRef>())
        if (rank->grade && rank->grade->parent.Get() == structureRef.Get() && rank->rank == 1)
            structure->upgradeRanks->Add(rank);
}

// Gives one entry per grade the structure holds, in the same order: the next rank, or the current
// one if the grade is at its maximum. With grades at rank 2 of 5 and rank 5 of 5, the result is
// rank 3 of the first and rank 5 of the second. An entry is therefore not proof that an upgrade is
// possible; IsMaxUpgradeReached tells the cases apart.
std::vector<ferrox::Ref<W::StructureUpgradeRankRef>>
AllianceRules::GetUpgrades(W::StructureState* structure) {
    std::vector<ferrox::Ref<W::StructureUpgradeRankRef>> offered;
    if (!structure || !structure->upgradeRanks)
        return offered;
    const auto ranks = AllOf<W::StructureUpgradeRankRef>();
    for (const auto& current : *structure->upgradeRanks) {
        if (current.Get() == GetMaxUpgrade(current->grade.Get()).Get()) {
            offered.push_back(current);
            continue;
        }
        for (const auto& next : ranks)
            if (next->grade.Get() == current->grade.Get() && next->rank == current->rank + 1) {
                offered.push_back(next);
                break;
            }
    }
    return offered;
}

// Returns 0 when the structure does not hold the grade. That cannot be confused with a starting
// rank, because SetUpgrades begins at 1.
std::int32_t AllianceRules::GetCurrentUpgradeRank(W::StructureState* structure,
                                                  W::StructureUpgradeRef* grade) {
    if (!structure)
        ferrox::RaiseNullReference();
    for (const auto& entry : *structure->upgradeRanks)
        if (entry->grade.Get() == grade)
            return entry->rank;
    return 0;
}

ferrox::Ref<W::StructureUpgradeRankRef>
AllianceRules::GetMaxUpgrade(W::StructureUpgradeRef* upgrade) {
    if (!upgrade)
        return nullptr;
    // Takes the last matching record in table order without comparing rank numbers, so the ranks
    // of a grade must be listed in ascending order for this to be the highest.
    ferrox::Ref<W::StructureUpgradeRankRef> last;
    for (const auto& rank : AllOf<W::StructureUpgradeRankRef>())
        if (rank->grade.Get() == upgrade)
            last = rank;
    return last;
}

bool AllianceRules::IsMaxUpgradeReached(const ferrox::StringRef& structureId,
                                        W::StructureUpgradeRef* upgrade) {
    if (!S().bastion)
        return false;
    ferrox::Ref<W::StructureState> structure = GetStructure(structureId);
    if (!structure)
        return false;
    const ferrox::Ref<W::StructureUpgradeRankRef> max = GetMaxUpgrade(upgrade);
    // A grade without rank records has no maximum, so it is never reported as reached.
    return max && structure->upgradeRanks->Contains(max);
}

// Like CanStructureBeSpecialized, reports the first failing check and changes nothing. The level
// lock comes first, so a warehouse below the required level gets the level reason and not the
// warehouse one.
ValidationResult AllianceRules::CanStructureBeUpgraded(const ferrox::StringRef& structureId,
                                                       const ferrox::StringRef& upgradeRankRefId) {
    ferrox::Ref<W::StructureState> structure = GetStructure(structureId);
    if (!structure)
        return ValidationResult::StructureDoesNotExist;
    ferrox::Ref<W::StructureUpgradeRankRef> target =
        reference->Get<W::StructureUpgradeRankRef>(upgradeRankRefId);
    if (S().level < target->levelLock)
        return ValidationResult::UpgradeLockedByLevel;
    if (structure->structureRef->category == W::StructureCategory::Warehouse)
        return ValidationResult::CantUpgradeWarehouse;
    // Ranks can only be taken one step at a time within a grade the structure already holds. At
    // rank 2 only rank 3 passes; asking for rank 2 again or for rank 4 is an invalid upgrade.
    bool follows = false;
    for (const auto& entry : *structure->upgradeRanks)
        follows = follows ||
                  (entry->grade.Get() == target->grade.Get() && entry->rank + 1 == target->rank);
    if (!follows)
        return ValidationResult::InvalidStructureUpgrade;
    if (S().funds < target->costFunds)
        return ValidationResult::NotEnoughFundsForUpgrade;
    if (IsBastionUpgrading())
        return ValidationResult::BaseIsUpgradingAlready;
    return ValidationResult::Passed;
}

// Relies on CanStructureBeUpgraded having passed, as it repeats none of the checks. Funds go down
// now, but the old rank stays in force until HandleUpgradeRankDone swaps it.
void AllianceRules::UpgradeStructure(const ferrox::StringRef& structureId,
                                     const ferrox::StringRef& upgradeRankRefId) {
    ferrox::Ref<W::StructureUpgradeRankRef> target =
        reference->Get<W::StructureUpgradeRankRef>(upgradeRankRefId);
    S().funds -= target->costFunds;
    ferrox::Ref<Act::UpgradeStructureRankActivity> activity =
        ferrox::New<Act::UpgradeStructureRankActivity>();
    activity->structureId = structureId;
    activity->upgradeRank = target;
    activity->durableStarted = DateTimeUtcNow();
    activity->durableToBeFinished = Dates::AddSeconds(activity->durableStarted, target->duration);
    activity->passport = RegisterDurable();
    S().durables->Add(activity);
}

void AllianceRules::HandleUpgradeRankDone(
    const ferrox::Ref<Act::UpgradeStructureRankActivity>& activity) {
    ferrox::Ref<W::StructureState> structure = GetStructure(activity->structureId);
    if (!structure)
        return;
    auto& ranks = *structure->upgradeRanks;
    for (std::int32_t i = 0; i < ranks.Count(); ++i)
        if (ranks[i]->grade.Get() == activity->upgradeRank->grade.Get()) {
            // Overwrites the slot in place, so the list keeps one entry per grade in a stable
            // order. This is why the loop runs by index.
            ranks[i] = activity->upgradeRank;
            InvalidateEffectsCache();
            if (m_OnStructureUpgradeDone)
                m_OnStructureUpgradeDone->Invoke(activity->structureId);
            return;
        }
}

// Both ranks and specializations count as activities, while other durables are ignored by the
// cast. No clock is read: an activity past its end still blocks new work until CheckDurables
// removes it.
bool AllianceRules::IsBastionUpgrading() {
    for (const auto& durable : *S().durables)
        if (dynamic_cast<Activity*>(durable.Get()))
            return true;
    return false;
}

// One activity at most is expected per structure, because the checks refuse new work while another
// is running; the first match is returned.
ferrox::Ref<Activity>
AllianceRules::GetUpgradeStructureActivity(const ferrox::StringRef& structureId) {
    for (const auto& durable : *S().durables)
        if (auto* activity = dynamic_cast<Activity*>(durable.Get()))
            if (SameId(activity->structureId, structureId))
                return ferrox::Ref<Activity>(activity);
    return nullptr;
}

// Zero stands for no running activity on this structure.
std::int32_t AllianceRules::GetStructureUpgradeFullTime(const ferrox::StringRef& structureId) {
    ferrox::Ref<Activity> activity = GetUpgradeStructureActivity(structureId);
    return activity ? GetActivityDuration(activity.Get()) : 0;
}

std::int32_t AllianceRules::GetStructureUpgradeRemainingTime(const ferrox::StringRef& structureId) {
    ferrox::Ref<Activity> activity = GetUpgradeStructureActivity(structureId);
    return activity ? GetActivityRemainingSeconds(activity.Get()) : 0;
}

std::int32_t AllianceRules::GetActivityDuration(Activity* activity) {
    return Dates::SecondsBetween(activity->durableStarted, activity->durableToBeFinished);
}

// Unlike the full duration, which needs just the two stored dates, this reads the clock and so
// throws without a time provider.
std::int32_t AllianceRules::GetActivityRemainingSeconds(Activity* activity) {
    return Dates::SecondsBetween(DateTimeUtcNow(), activity->durableToBeFinished);
}

// Looks only at the requester's rank. Whether the structure, level and funds allow the work is a
// separate question, answered by the two CanStructureBe checks.
ValidationResult AllianceRules::IsAllyEligibleToUpgradeStructure(IAllyInfo* requester) {
    return RankHavePermission(requester->GetRank(), AllyPermission::UpgradeStructure)
               ? ValidationResult::Passed
               : ValidationResult::RankDoesntHavePermissionToUpgradeStructure;
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Rules
