// Link of agents, rarity bands, upsells, gear, the player level table and factions.
#include "ClientKit/Reference/EntityLinks.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Player/PlayerLevelupRef.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::Game::Model::Reference {

using namespace ::Vorn::ClientKit::Reference;
using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;

namespace Agents {
// The three name getters are registered by name here, so renaming one in the class means changing
// this list too.
VORN_DESCRIBE_ENTITY(AgentRef, VORN_AGENTREF_FIELDS, FERROX_METHOD(builder, get_nickName);
                     FERROX_METHOD(builder, get_firstName); FERROX_METHOD(builder, get_lastName);)
void AgentRef::Link(IReference* reference) {
    ItemRef::Link(reference);
    AppendTag(tags, "Agents");
    // Cleared first so that the check after the loop reports a missing band even if an earlier
    // link had set one.
    rarityRef = nullptr;
    // Bands are found by comparing rarity, not by id. The first match wins, so a second band with
    // the same rarity is ignored.
    for (AgentRarityRef* band : AllOf<AgentRarityRef>(reference))
        if (band->rarity == rarity) {
            rarityRef = band;
            break;
        }
    // Throws before the faction, costs, gear effects, training deltas and talents are filled in,
    // so those fields keep whatever they held before the call.
    if (!rarityRef)
        ThrowLinkError("No AgentRarityRef has the rarity of agent '" + ferrox::ToUtf8(id.Get()) +
                       "'.");
    factionRef = reference->Get<Factions::FactionRef>(factionId);
    // Gathers the two price columns into one map. With cost_MON 500 and cost_HC 0 it holds Money
    // 500 and HC 0: a zero price is still an entry.
    cost = LinqDictionary<Enums::Resource, std::int32_t>::New();
    cost->Add(Enums::Resource::Money, cost_MON);
    cost->Add(Enums::Resource::HC, cost_HC);
    // Made even when gearEffects is null, so readers find an empty map rather than a null one.
    gearEffectsRef = LinqDictionary<RString, ferrox::Ref<AgentGearBonusRef>>::New();
    if (gearEffects)
        for (auto pair : *gearEffects)
            gearEffectsRef->Add(pair.Key, reference->Get<AgentGearBonusRef>(pair.Value));
    trainingDeltas_D = ParseIntIntMap(tDelta_D, "tDelta_D");
    trainingDeltas_O = ParseIntIntMap(tDelta_O, "tDelta_O");
    talents = ResolveList<AgentTalentRef>(reference, talentIds, "talentIds");
}

VORN_DESCRIBE_ENTITY(AgentRarityRef, VORN_AGENTRARITYREF_FIELDS, )
void AgentRarityRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    // A cap's position is its tier minus one: t1_cap is at index 0 and t9_cap at index 8. The
    // order in this list is therefore part of its meaning.
    trainingLevelsCaps = LinqList<std::int32_t>::Of(
        {t1_cap, t2_cap, t3_cap, t4_cap, t5_cap, t6_cap, t7_cap, t8_cap, t9_cap});
}

VORN_DESCRIBE_ENTITY(AgentLevelRef, VORN_AGENTLEVELREF_FIELDS, )

VORN_DESCRIBE_ENTITY(AgentUpsellRef, VORN_AGENTUPSELLREF_FIELDS, )
void AgentUpsellRef::Link(IReference* reference) {
    ItemRef::Link(reference);
    agentRef = reference->Get<AgentRef>(agentId);
}
} // namespace Agents

namespace Gear {
VORN_DESCRIBE_ENTITY(GearRef, VORN_GEARREF_FIELDS, )
void GearRef::Link(IReference* reference) {
    ItemRef::Link(reference);
    AppendTag(tags, "Gear");
    cost = LinqDictionary<Enums::Resource, std::int32_t>::New();
    cost->Add(Enums::Resource::Money, priceSC);
    cost->Add(Enums::Resource::HC, priceHC);
    statBoost = LinqDictionary<Enums::CoreStat, std::int32_t>::New();
    statBoost->Add(Enums::CoreStat::Offense, statBoostAttack);
    statBoost->Add(Enums::CoreStat::Defense, statBoostDefence);
    // The lock is optional. With no mission id the lookup is skipped and reqPveMission is left as
    // it was.
    if (!IsNullOrEmpty(missionIdlock))
        reqPveMission = reference->Get<Pve::PveMissionRef>(missionIdlock);
}

VORN_DESCRIBE_ENTITY(GearUpsellRef, VORN_GEARUPSELLREF_FIELDS, )
void GearUpsellRef::Link(IReference* reference) {
    ItemRef::Link(reference);
    gearRef = reference->Get<GearRef>(gearId);
}
} // namespace Gear

namespace Player {
VORN_DESCRIBE_ENTITY(PlayerLevelupRef, VORN_PLAYERLEVELUPREF_FIELDS, )
}

namespace Factions {
VORN_DESCRIBE_ENTITY(FactionRef, VORN_FACTIONREF_FIELDS, )
void FactionRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    AppendTag(tags, "Factions");
    mods = ResolveList<Effects::EffectRef>(reference, modIds, "modIds");
    fullMods = ResolveList<Effects::EffectRef>(reference, fullModIds, "fullModIds");
    // Unlike an agent's gearEffects, this map is required. An empty map passes and gives empty
    // rewards, but a null one throws, at which point mods and fullMods are already filled.
    if (!rewardIds)
        ThrowMissingField("rewardIds");
    rewards = LinqDictionary<std::int32_t, ferrox::Ref<Prizes::RewardRef>>::New();
    // The table's keys are text and are parsed into the integer keys of rewards, so "5" becomes 5.
    // The values are reward ids to be looked up.
    for (auto pair : *rewardIds)
        rewards->Add(ParseCount(pair.Key.Get(), "rewardIds"),
                     reference->Get<Prizes::RewardRef>(pair.Value));
    agentRef = reference->Get<Agents::AgentRef>(agentId);
}
} // namespace Factions

} // namespace Vorn::Tarnwick::Game::Model::Reference
