// Link of player classes, facilities and the PvP entities.
#include "ClientKit/Reference/EntityLinks.h"
#include "Foundation/Plexa/Limits/PlexaString.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::Game::Model::Reference {

using namespace ::Vorn::ClientKit::Reference;
using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;
using Plexa::Limits::PlexaString;

namespace PlayerClasses {
// PlayerClassRef::Link resolves the ids the class holds itself, then scans the registry for the
// abilities and levels that name this class. That second half works backwards: the class stores no
// list of them, so a new ability or level joins by its own classTags or playerClassId.
VORN_DESCRIBE_ENTITY(PlayerClassRef, VORN_PLAYERCLASSREF_FIELDS, )
void PlayerClassRef::Link(IReference* reference) {
    // The base link runs first, before this method appends to tags or compares against tag and id.
    EntityRef::Link(reference);
    AppendTag(tags, "PlayerClass");
    // The counter and debuff classes are optional. A null or empty id skips the lookup and leaves
    // the ref field as it was.
    if (!IsNullOrEmpty(counterClassId))
        counterClassRef = reference->Get<PlayerClassRef>(counterClassId);
    if (!IsNullOrEmpty(debuffClassId))
        debuffClassRef = reference->Get<PlayerClassRef>(debuffClassId);
    // An existing map is reused and cleared, so linking the same entity twice does not add the
    // counts up twice.
    if (!gearClassGearCounts)
        gearClassGearCounts = LinqDictionary<Enums::GearClass, std::int32_t>::New();
    gearClassGearCounts->Clear();
    // A null list is an error, while an empty list is accepted and leaves the count map empty.
    if (!battleGearClassesIds)
        ThrowMissingField("battleGearClassesIds");
    for (const RString& name : *battleGearClassesIds) {
        const auto gearClass = ParseEnum<Enums::GearClass>(name, "battleGearClassesIds");
        // Repeated names are counted, with 0 as the start for a class not seen yet. The names A,
        // A, B give A=1, then A=2, then B=1.
        gearClassGearCounts->set_Item(gearClass, gearClassGearCounts->GetValue(gearClass, 0) + 1);
    }
    defaultEffects =
        ResolveList<Effects::EffectRef>(reference, defaultEffectIds, "defaultEffectIds");
    // The three lists are created anew on each link, so abilities from an earlier run do not
    // linger.
    attackAbilityRefs = LinqList<ferrox::Ref<PlayerClassAbilityRef>>::New();
    buffAbilityRefs = LinqList<ferrox::Ref<PlayerClassAbilityRef>>::New();
    passiveAbilityRefs = LinqList<ferrox::Ref<PlayerClassAbilityRef>>::New();
    for (PlayerClassAbilityRef* ability : AllOf<PlayerClassAbilityRef>(reference)) {
        // This check comes before the tag match, so an ability without classTags stops the link of
        // this class even if it was meant for another one. An empty list passes and simply matches
        // nothing.
        if (!ability->classTags)
            ThrowLinkError("Ability '" + ferrox::ToUtf8(ability->id.Get()) + "' has no classTags.");
        bool tagged = false;
        // The match is against this class's tag, not its id. One matching entry is enough, and an
        // ability listing several class tags ends up in the lists of several classes.
        for (const RString& classTag : *ability->classTags)
            tagged = tagged || PlexaString::Equals(classTag.Get(), tag.Get());
        if (!tagged)
            continue;
        ferrox::Ref<PlayerClassAbilityRef> ref(ability);
        // The order of the tests decides the list. A non-active ability is passive even when
        // isBuffAbility is set; only active ones are split into buff and attack, so each tagged
        // ability lands in exactly one list.
        if (!ability->isActiveAbility)
            passiveAbilityRefs->Add(ref);
        else if (ability->isBuffAbility)
            buffAbilityRefs->Add(ref);
        else
            attackAbilityRefs->Add(ref);
    }
    // Levels are matched on the raw playerClassId, not on playerClassRef, so it does not matter
    // whether the level has been linked yet. They keep the order of the registry scan; nothing
    // here sorts them by level.
    levels = LinqList<ferrox::Ref<PlayerClassLevelRef>>::New();
    for (PlayerClassLevelRef* level : AllOf<PlayerClassLevelRef>(reference))
        if (PlexaString::Equals(level->playerClassId.Get(), id.Get()))
            levels->Add(ferrox::Ref<PlayerClassLevelRef>(level));
}

// PlayerClassAbilityRef::Link resolves its effects from ids but finds its upgrades by scanning for
// those whose abilityId equals its own id. As the scan reads the raw id, it does not depend on the
// upgrades being linked first.
VORN_DESCRIBE_ENTITY(PlayerClassAbilityRef, VORN_PLAYERCLASSABILITYREF_FIELDS, )
void PlayerClassAbilityRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    AppendTag(tags, "PlayerClassAbility");
    effects = ResolveList<Effects::EffectRef>(reference, effectIds, "effectIds");
    upgrades = LinqList<ferrox::Ref<PlayerClassAbilityUpgradeRef>>::New();
    for (PlayerClassAbilityUpgradeRef* upgrade : AllOf<PlayerClassAbilityUpgradeRef>(reference))
        if (PlexaString::Equals(upgrade->abilityId.Get(), id.Get()))
            upgrades->Add(ferrox::Ref<PlayerClassAbilityUpgradeRef>(upgrade));
}

// The last macro argument takes extra registrations, here the descriptionFull getter; entities
// without any leave it empty. An upgrade's abilityRef points back to the ability that lists it, so
// the two refer to each other.
VORN_DESCRIBE_ENTITY(PlayerClassAbilityUpgradeRef, VORN_PLAYERCLASSABILITYUPGRADEREF_FIELDS,
                     FERROX_METHOD(builder, get_descriptionFull);)
void PlayerClassAbilityUpgradeRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    AppendTag(tags, "PlayerClassAbilityUpgrade");
    if (!IsNullOrEmpty(abilityId))
        abilityRef = reference->Get<PlayerClassAbilityRef>(abilityId);
    // The class and ability requirements are independent: either, both or neither may be set, and
    // an empty id leaves its ref untouched.
    if (!IsNullOrEmpty(upgReqClassId))
        upgReqClassRef = reference->Get<PlayerClassRef>(upgReqClassId);
    if (!IsNullOrEmpty(upgReqAbilityId))
        upgReqAbilityRef = reference->Get<PlayerClassAbilityRef>(upgReqAbilityId);
}

VORN_DESCRIBE_ENTITY(PlayerClassLevelRef, VORN_PLAYERCLASSLEVELREF_FIELDS, )
void PlayerClassLevelRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    AppendTag(tags, "PlayerClassLevel");
    if (!IsNullOrEmpty(playerClassId))
        playerClassRef = reference->Get<PlayerClassRef>(playerClassId);
}
} // namespace PlayerClasses

namespace Facilities {
VORN_DESCRIBE_ENTITY(FacilityRef, VORN_FACILITYREF_FIELDS,
                     FERROX_METHOD(builder, get_effectDescription);
                     FERROX_METHOD(builder, get_descriptionShort);)
void FacilityRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    // The limiting facility is itself a FacilityRef and is optional, whereas effectIds goes to
    // ResolveList without a check here.
    if (!IsNullOrEmpty(levelLimitationFacilityId))
        levelLimitationRef = reference->Get<FacilityRef>(levelLimitationFacilityId);
    effects = ResolveList<Effects::EffectRef>(reference, effectIds, "effectIds");
    AppendTag(tags, "Facilities");
}

VORN_DESCRIBE_ENTITY(FacilityUpgradeRef, VORN_FACILITYUPGRADEREF_FIELDS, )
void FacilityUpgradeRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    if (!IsNullOrEmpty(upgReqPveMissionId))
        upgReqPveMission = reference->Get<Pve::PveMissionRef>(upgReqPveMissionId);
    // Despite its name, this id is looked up among facilities, not facility upgrades. The level
    // that goes with it is the separate integer upgReqFacilityLevel.
    if (!IsNullOrEmpty(upgReqFacilityLevelId))
        upgReqFacility = reference->Get<FacilityRef>(upgReqFacilityLevelId);
}
} // namespace Facilities

namespace Pvp {
// BotGameRef::Link gathers the flat stat fields into maps keyed by enum, then resolves the agents
// and gear of the bot.
VORN_DESCRIBE_ENTITY(BotGameRef, VORN_BOTGAMEREF_FIELDS, )
void BotGameRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    using Enums::CoreStat;
    // A new map is made on each link, so the Add calls below start without any of their keys
    // present.
    stats = LinqDictionary<CoreStat, std::int32_t>::New();
    stats->Add(CoreStat::Influence, influence);
    stats->Add(CoreStat::Offense, offense);
    stats->Add(CoreStat::Defense, defense);
    // The field names differ from the keys here: stamina is stored as EPvP and energy as EPvE.
    stats->Add(CoreStat::EPvP, stamina);
    stats->Add(CoreStat::EPvE, energy);
    stats->Add(CoreStat::HP, hp);
    resources = LinqDictionary<Enums::Resource, std::int32_t>::New();
    resources->Add(Enums::Resource::Money, sc);
    team = ResolveCountMap<Agents::AgentRef>(reference, agentIds, "agentIds");
    if (!gearIds)
        ThrowMissingField("gearIds");
    gear = LinqList<ferrox::Ref<Gear::GearRef>>::New();
    for (auto pair : *gearIds) {
        // The value is the number of copies. A count of 3 adds the same ref three times, so the
        // entries share one GearRef, and a count of 0 adds nothing.
        const std::int32_t count = ParseCount(pair.Value.Get(), "gearIds");
        ferrox::Ref<Gear::GearRef> piece = reference->Get<Gear::GearRef>(pair.Key);
        for (std::int32_t i = 0; i < count; ++i)
            gear->Add(piece);
    }
}

VORN_DESCRIBE_ENTITY(InfluenceRankRef, VORN_INFLUENCERANKREF_FIELDS, )
void InfluenceRankRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    if (!IsNullOrEmpty(rewardId))
        reward = reference->Get<Prizes::RewardRef>(rewardId);
}

VORN_DESCRIBE_ENTITY(PvpExecutionRef, VORN_PVPEXECUTIONREF_FIELDS, )
void PvpExecutionRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    if (!IsNullOrEmpty(rewardId))
        reward = reference->Get<Prizes::RewardRef>(rewardId);
    if (!IsNullOrEmpty(bonusRewardId))
        bonusReward = reference->Get<Prizes::RewardRef>(bonusRewardId);
    // The map is created before the null check, so an execution without unlockExecutions ends up
    // with an empty map rather than none.
    unlockExecutionRefs = LinqDictionary<ferrox::Ref<PvpExecutionRef>, float>::New();
    if (unlockExecutions)
        for (auto pair : *unlockExecutions) {
            ferrox::Ref<PvpExecutionRef> execution = reference->Get<PvpExecutionRef>(pair.Key);
            // The execution becomes a map key, so an id that resolves to nothing is reported with
            // the id and field name instead of being inserted as a null key.
            if (!execution)
                ThrowUnknownKey(ferrox::ClassOf<PvpExecutionRef>(), pair.Key.Get(),
                                "unlockExecutions");
            // The value is text in the source map and is parsed to a float, so "0.25" is stored as
            // 0.25 under the resolved execution.
            unlockExecutionRefs->Add(execution,
                                     ParseFloatValue(pair.Value.Get(), "unlockExecutions"));
        }
}

VORN_DESCRIBE_ENTITY(PvpRewardRef, VORN_PVPREWARDREF_FIELDS, )
void PvpRewardRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    if (!reference->TrySortedEntities(ferrox::ClassOf<Prizes::RewardRef>())) {
        // No reward in the registry: every list is empty, whatever the ids.
        attackRewards = LinqList<ferrox::Ref<Prizes::RewardRef>>::New();
        defenderDefeatRewards = LinqList<ferrox::Ref<Prizes::RewardRef>>::New();
        winRewards = LinqList<ferrox::Ref<Prizes::RewardRef>>::New();
        // Returning here means the three id lists are not even read when the registry has no
        // rewards.
        return;
    }
    attackRewards = FilterAll<Prizes::RewardRef>(reference, attackRewardIds, "attackRewardIds");
    defenderDefeatRewards =
        FilterAll<Prizes::RewardRef>(reference, defenderDefeatRewardIds, "defenderDefeatRewardIds");
    winRewards = FilterAll<Prizes::RewardRef>(reference, winRewardIds, "winRewardIds");
}
} // namespace Pvp

} // namespace Vorn::Tarnwick::Game::Model::Reference
