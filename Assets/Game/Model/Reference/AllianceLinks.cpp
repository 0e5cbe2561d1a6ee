// Link of seasons, leagues, alliance rewards, leaderboards, boss events, screen data and the
// tuning constants.
#include "ClientKit/Reference/EntityLinks.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Game/ScreenRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Leaderboards/LeaderboardRef.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::Game::Model::Reference {

using namespace ::Vorn::ClientKit::Reference;
using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;

namespace Alliances {
VORN_DESCRIBE_ENTITY(SeasonRef, VORN_SEASONREF_FIELDS, )
void SeasonRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    AppendTag(tags, "Season");
    seasonRewards = ResolveList<SeasonRewardRef>(reference, seasonRewardIds, "seasonRewardIds");
    // Without the raw map the whole block is skipped, and leagueAllianceRewards stays as it was,
    // possibly null. Readers have to allow for that.
    if (leagueAllianceRewardIds) {
        if (!leagueAllianceRewards)
            leagueAllianceRewards =
                LinqDictionary<ferrox::Ref<AWLeagueRef>, ferrox::Ref<AllianceRewardRef>>::New();
        // The dictionary is reused when a season is linked again, so anyone holding it sees the
        // new content. It must be emptied first, or the entries of the earlier link would still be
        // there when the same leagues are added.
        leagueAllianceRewards->Clear();
        for (auto pair : *leagueAllianceRewardIds) {
            ferrox::Ref<AWLeagueRef> league = reference->Get<AWLeagueRef>(pair.Key);
            // The league becomes the key of the new map, so an id that finds none is an error. The
            // reward is only a value and is stored as the lookup returns it.
            if (!league)
                ThrowUnknownKey(ferrox::ClassOf<AWLeagueRef>(), pair.Key.Get(),
                                "leagueAllianceRewardIds");
            leagueAllianceRewards->Add(league, reference->Get<AllianceRewardRef>(pair.Value));
        }
    }
}

VORN_DESCRIBE_ENTITY(SeasonRewardRef, VORN_SEASONREWARDREF_FIELDS, )
void SeasonRewardRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    AppendTag(tags, "SeasonReward");
    // The three ids are optional and independent of each other. A blank one skips its step and
    // leaves the matching field unchanged, so a reward may have a league but no competition type.
    if (!IsNullOrEmpty(competitionTypeId))
        competitionType = ParseEnum<Enums::CompetitionType>(competitionTypeId, "competitionTypeId");
    if (!IsNullOrEmpty(leagueId))
        league = reference->Get<AWLeagueRef>(leagueId);
    if (!IsNullOrEmpty(allianceRewardId))
        allianceReward = reference->Get<AllianceRewardRef>(allianceRewardId);
}

VORN_DESCRIBE_ENTITY(AWLeagueRef, VORN_AWLEAGUEREF_FIELDS, )

VORN_DESCRIBE_ENTITY(AllianceRewardRef, VORN_ALLIANCEREWARDREF_FIELDS, )
void AllianceRewardRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    AppendTag(tags, "AllianceReward");
    // A blank id means there is no members' reward to resolve, and the field is left alone.
    if (!IsNullOrEmpty(membersRewardId))
        membersReward = reference->Get<Prizes::RewardRef>(membersRewardId);
}

// Has no field list of its own, so only the constructor is described.
FERROX_DESCRIBE(AllianceBannerRef) {
    builder.Constructor<&AllianceBannerRef::Ctor>();
}
// Only forwards to the base, but gives the class a Ctor of its own type for the description above
// to register.
void AllianceBannerRef::Ctor() {
    EntityRef::Ctor();
}
} // namespace Alliances

} // namespace Vorn::Tarnwick::Game::Model::Reference

namespace Vorn::Tarnwick::Game::Model::State::Leaderboards {
// Records the fields but no constructor for the runtime. LeaderboardRef::Link creates these
// objects directly, passing start, end and prize.
FERROX_DESCRIBE(LeaderboardReward) {
    VORN_LEADERBOARDREWARD_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::Tarnwick::Game::Model::State::Leaderboards

namespace Vorn::Tarnwick::Game::Model::Reference {

using namespace ::Vorn::ClientKit::Reference;
using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;

namespace Leaderboards {

VORN_DESCRIBE_ENTITY(LeaderboardRef, VORN_LEADERBOARDREF_FIELDS, )
void LeaderboardRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    // A new list for each link, so linking twice does not leave six entries. The order of the Add
    // calls fixes the positions: index 0 is t1, index 1 is t2 and index 2 is t3. With t2_start 11
    // and t2_end 50, entry 1 carries 11 and 50. The ranges are not compared with each other here.
    rewards = LinqList<ferrox::Ref<LeaderboardReward>>::New(3);
    rewards->Add(ferrox::New<LeaderboardReward>(t1_start, t1_end,
                                                reference->Get<Prizes::RewardRef>(t1_prizeId)));
    rewards->Add(ferrox::New<LeaderboardReward>(t2_start, t2_end,
                                                reference->Get<Prizes::RewardRef>(t2_prizeId)));
    rewards->Add(ferrox::New<LeaderboardReward>(t3_start, t3_end,
                                                reference->Get<Prizes::RewardRef>(t3_prizeId)));
}
} // namespace Leaderboards

namespace Infusions {
VORN_DESCRIBE_ENTITY(InfusionRef, VORN_INFUSIONREF_FIELDS, )
void InfusionRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    stages = ResolveList<InfusionStageRef>(reference, stageIds, "stageIds");
    // Created before the null check, so an infusion without rewardIds has an empty map. This is
    // more lenient than FactionRef::Link, which throws when its rewardIds is null.
    rewards = LinqDictionary<std::int32_t, ferrox::Ref<Prizes::MysteryBoxRef>>::New();
    if (rewardIds)
        for (auto pair : *rewardIds)
            rewards->Add(ParseCount(pair.Key.Get(), "rewardIds"),
                         reference->Get<Prizes::MysteryBoxRef>(pair.Value));
    // Turns item ids with count texts into item entities with numbers. The entries "" with "4" and
    // "itemA" with "2" give a map with only itemA at 2.
    reqItems = LinqDictionary<ferrox::Ref<Items::ItemRef>, std::int32_t>::New();
    if (reqItemIds)
        for (auto pair : *reqItemIds) {
            // A blank id is treated as an unused entry and passed over, while a filled-in id that
            // finds no item throws just below.
            if (IsNullOrEmpty(pair.Key))
                continue;
            ferrox::Ref<Items::ItemRef> item = reference->Get<Items::ItemRef>(pair.Key);
            if (!item)
                ThrowUnknownKey(ferrox::ClassOf<Items::ItemRef>(), pair.Key.Get(), "reqItemIds");
            // Only blank ids are skipped above. A blank count still reaches ParseCount, unlike in
            // NewGameCounts, which drops such entries.
            reqItems->Add(item, ParseCount(pair.Value.Get(), "reqItemIds"));
        }
    // The mission and the click reward are both optional, and a blank id leaves the field as it
    // was.
    if (!IsNullOrEmpty(reqMissionId))
        reqMission = reference->Get<Pve::PveMissionRef>(reqMissionId);
    if (!IsNullOrEmpty(clickRewardRefId))
        clickRewardRef = reference->Get<Prizes::RewardRef>(clickRewardRefId);
}

VORN_DESCRIBE_ENTITY(InfusionStageRef, VORN_INFUSIONSTAGEREF_FIELDS, )
void InfusionStageRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    // Resolves one level only. The chain runs from infusion to stages to targets, and each class
    // links just its direct children.
    targets = ResolveList<InfusionTargetRef>(reference, targetIds, "targetIds");
}

VORN_DESCRIBE_ENTITY(InfusionTargetRef, VORN_INFUSIONTARGETREF_FIELDS, )
void InfusionTargetRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    playerClass = reference->Get<PlayerClasses::PlayerClassRef>(playerClassId);
    // Rebuilt on each link and left empty when there is no raw map.
    playerClassDamageProbability =
        LinqDictionary<ferrox::Ref<PlayerClasses::PlayerClassRef>, std::int32_t>::New();
    if (playerClassDamageProbabilityIds)
        for (auto pair : *playerClassDamageProbabilityIds) {
            // Same rule as for an infusion's required items: a blank id is skipped and an unknown
            // one throws.
            if (IsNullOrEmpty(pair.Key))
                continue;
            auto cls = reference->Get<PlayerClasses::PlayerClassRef>(pair.Key);
            if (!cls)
                ThrowUnknownKey(ferrox::ClassOf<PlayerClasses::PlayerClassRef>(), pair.Key.Get(),
                                "playerClassDamageProbabilityIds");
            // The parsed whole numbers are stored as they are. They are not summed or scaled here,
            // so code that draws from them must not assume a particular total.
            playerClassDamageProbability->Add(
                cls, ParseCount(pair.Value.Get(), "playerClassDamageProbabilityIds"));
        }
}
} // namespace Infusions

namespace Game {
// The title and subtitle setters are registered by name, so renaming them in the class means
// changing this list as well.
VORN_DESCRIBE_ENTITY(BannerRef, VORN_BANNERREF_FIELDS, FERROX_METHOD(builder, set_title);
                     FERROX_METHOD(builder, set_subtitle);)
VORN_DESCRIBE_ENTITY(HelpSectionRef, VORN_HELPSECTIONREF_FIELDS, )
VORN_DESCRIBE_ENTITY(HelpTextRef, VORN_HELPTEXTREF_FIELDS, )
void HelpTextRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    // Without a sectionId the field is set to an empty ref, so a later link clears an earlier
    // section. The optional ids in the other Link methods leave their field untouched instead.
    section =
        sectionId ? reference->Find<HelpSectionRef>(sectionId) : ferrox::Ref<HelpSectionRef>();
}

namespace {
// Id to count text: each entry with a count, the entity resolved; empty counts are skipped.
template <class T>
EntityIntMap<T> NewGameCounts(IReference* reference, const StringMap& ids, const char* field) {
    // Made before the null check so that callers get an empty map, not a null one, when the column
    // is missing.
    auto map = LinqDictionary<ferrox::Ref<T>, std::int32_t>::New();
    if (!ids)
        return map;
    for (auto pair : *ids) {
        // Tested before the lookup, so an unknown id with a blank count is passed over without an
        // error. From "a" with "2" and "b" with "" only a is kept. A count of "0" is not blank and
        // goes on to be parsed.
        if (IsNullOrEmpty(pair.Value))
            continue;
        ferrox::Ref<T> entity = reference->Get<T>(pair.Key);
        // The entity is the key of the result, so it must exist. The field name goes into the
        // error to show which column holds the bad id.
        if (!entity)
            ThrowUnknownKey(ferrox::ClassOf<T>(), pair.Key.Get(), field);
        map->Add(entity, ParseCount(pair.Value.Get(), field));
    }
    return map;
}
} // namespace

VORN_DESCRIBE_ENTITY(GameRef, VORN_GAMEREF_FIELDS, )
void GameRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    using Pve::StatusUpdateRef;
    emptyStatusUpdate = reference->Get<StatusUpdateRef>(emptyStatusUpdateId);
    pvpWinStatusUpdate = reference->Get<StatusUpdateRef>(pvpWinStatusUpdateId);
    pvpLoseStatusUpdate = reference->Get<StatusUpdateRef>(pvpLoseStatusUpdateId);
    saWinStatusUpdate = reference->Get<StatusUpdateRef>(saWinStatusUpdateId);
    saLoseStatusUpdate = reference->Get<StatusUpdateRef>(saLoseStatusUpdateId);
    // Agents, gear and items share one helper and differ only in entity type and column. The
    // column name is passed as text too, so both must be changed together.
    newgame_AGNTs = NewGameCounts<Agents::AgentRef>(reference, newgame_AGNT, "newgame_AGNT");
    newgame_GEARs = NewGameCounts<Gear::GearRef>(reference, newgame_GEAR, "newgame_GEAR");
    newgame_ITEMs = NewGameCounts<Items::ItemRef>(reference, newgame_ITEM, "newgame_ITEM");
    // Facilities are a plain list of ids without counts, hence ResolveList instead of the helper
    // above.
    newgame_FCLTs = ResolveList<Facilities::FacilityRef>(reference, newgame_FCLT, "newgame_FCLT");
    using Enums::CoreStat;
    using Enums::Resource;
    // A plain Dictionary, whose Add throws on a key it already holds, so each stat may be listed
    // only once. It is filled from single columns, and stats with a value of 0 get an entry too.
    newgame_Stats = System::Collections::Generic::Dictionary<CoreStat, std::int32_t>::New();
    newgame_Stats->Add(CoreStat::Defense, newgame_D);
    newgame_Stats->Add(CoreStat::Offense, newgame_O);
    newgame_Stats->Add(CoreStat::HP, newgame_HP);
    newgame_Stats->Add(CoreStat::EPvE, newgame_pve_energy);
    newgame_Stats->Add(CoreStat::EPvP, newgame_pvp_energy);
    newgame_Stats->Add(CoreStat::EAW, newgame_aw_energy);
    newgame_Stats->Add(CoreStat::Influence, newgame_influence);
    newgame_Resources = System::Collections::Generic::Dictionary<Resource, std::int32_t>::New();
    newgame_Resources->Add(Resource::HC, newgame_HC);
    newgame_Resources->Add(Resource::Money, newgame_MON);
    newgame_Resources->Add(Resource::CF, newgame_CF);
    // Covers five stats, while newgame_Stats has seven. EAW and Influence have no cost entry, so
    // code that walks the starting stats must check for the key before reading a cost here.
    apCosts = LinqDictionary<CoreStat, std::int32_t>::New();
    apCosts->Add(CoreStat::Defense, apCost_D);
    apCosts->Add(CoreStat::Offense, apCost_O);
    apCosts->Add(CoreStat::HP, apCost_HP);
    apCosts->Add(CoreStat::EPvE, apCost_EPvE);
    apCosts->Add(CoreStat::EPvP, apCost_EPvP);
    landingPageBanners =
        ResolveList<BannerRef>(reference, landingPageBannerIds, "landingPageBannerIds");
}
} // namespace Game

} // namespace Vorn::Tarnwick::Game::Model::Reference
