// New states built from the reference data: a new player's state from the new-game constants,
// a PvP bot's state from the same constants overlaid with its bot entry, the engine a bot
// mission runs on, the first daily loyalty-cap period and the player classes of a new state.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Randomizer.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Game/Rules/State/StateDates.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

namespace {
constexpr std::int32_t kNewStateTeamSlots = 5;
constexpr std::int32_t kInfluenceMax = 2147483647;

std::int32_t SeedFromClock(System::DateTime now) {
    return Plexa::Randomizer::New(now.Millisecond())->GetInt(0, 10000);
}
} // namespace

ferrox::Ref<PlayState> PlayRules::AssignDefaultPlayState() {
    return BuildState(nullptr);
}

ferrox::Ref<PlayState> PlayRules::AssignBotPlayState(const ferrox::Ref<R::Pvp::BotGameRef>& bot) {
    if (!bot)
        ferrox::RaiseNullReference();
    // Refused before anything is built: a bot without a team has no leader to seat.
    if (!bot->team || bot->team->Count() == 0)
        Plexa::Exceptions::ThrowRuntime("PlayRules.AssignBotPlayState: bot " +
                                        ferrox::ToUtf8(bot->id.Get()) + " has no team");
    return BuildState(bot.Get());
}

ferrox::Ref<PlayRules> PlayRules::CreateBotRules(const ferrox::Ref<R::Pvp::BotGameRef>& bot) {
    // The bot's engine reads the same clock as this one (its miners and seeds need the time).
    ferrox::Ref<PlayRules> botRules = New(cfg, reference, timeProvider, nullptr);
    botRules->AssignBotPlayState(bot);
    return botRules;
}

ferrox::Ref<PlayState> PlayRules::BuildState(R::Pvp::BotGameRef* bot) {
    const std::string operation =
        bot ? "PlayRules.AssignBotPlayState" : "PlayRules.AssignDefaultPlayState";
    // An engine without a game configuration (no "default" game in the catalogue) has no
    // new-game constants to build from.
    if (!cfg)
        Plexa::Exceptions::ThrowRuntime(operation +
                                        ": no game configuration to build a state from");
    R::Game::GameRef& c = Cfg();
    // The team leader is read from the active preset (the first): a game without presets is
    // refused before the bound state is replaced.
    if (c.team_presets_count < 1)
        Plexa::Exceptions::ThrowRuntime(operation + ": game '" +
                                        (c.id ? ferrox::ToUtf8(c.id.Get()) : std::string()) +
                                        "' has no team presets (team_presets_count " +
                                        std::to_string(c.team_presets_count) + ")");
    state = PlayState::New();
    PlayState& s = *state;
    if (!bot)
        s.firstLaunchDateTime = DateTimeUtcNow();
    s.location = nullptr;
    if (c.newgame_Resources)
        for (auto pair : *c.newgame_Resources)
            s.resources->Add(pair.Key, pair.Value);
    // The bot's own resources replace the new-game amounts: the reference data gives every bot
    // its money and the new-game constants money too, so adding would refuse every bot.
    if (bot && bot->resources)
        for (const auto& pair : bot->resources->GetKeyValueList())
            s.resources->set_Item(pair.Key, pair.Value);
    if (c.newgame_AGNTs)
        for (const auto& pair : c.newgame_AGNTs->GetKeyValueList())
            for (std::int32_t i = 0; i < pair.Value; ++i)
                CreateAgent(pair.Key, nullptr, 1);
    if (bot)
        for (const auto& pair : bot->team->GetKeyValueList())
            CreateAgent(pair.Key, nullptr, pair.Value);
    if (c.newgame_GEARs)
        for (const auto& pair : c.newgame_GEARs->GetKeyValueList())
            AddItemToInventory(ferrox::Ref<R::Items::ItemRef>(pair.Key.Get()), pair.Value, nullptr);
    if (bot && bot->gear)
        for (const auto& gear : *bot->gear)
            AddItemToInventory(ferrox::Ref<R::Items::ItemRef>(gear.Get()), 1, nullptr);
    if (c.newgame_ITEMs)
        for (const auto& pair : c.newgame_ITEMs->GetKeyValueList())
            AddItemToInventory(pair.Key, pair.Value, nullptr);
    if (c.newgame_FCLTs)
        for (const auto& facility : *c.newgame_FCLTs) {
            if (FindFacility(facility.Get()))
                continue;
            AddFacility(facility);
            // A catalogue without the facility's first level is refused by name rather than
            // failing on an upgrade that is not there.
            ferrox::Ref<R::Facilities::FacilityUpgradeRef> first = FindNextUpgrade(facility.Get());
            if (!first)
                Plexa::Exceptions::ThrowRuntime(operation + ": facility '" +
                                                ferrox::ToUtf8(facility->id.Get()) +
                                                "' has no level-1 upgrade");
            UpgradeFacility(first, DateTimeUtcNow());
        }
    const auto setStat = [&s](CoreStat stat, std::int32_t value) {
        s.maxStats->set_Item(stat, stat == CoreStat::Influence ? kInfluenceMax : value);
        s.curStats->set_Item(stat, value);
    };
    if (c.newgame_Stats)
        for (auto pair : *c.newgame_Stats)
            setStat(pair.Key, pair.Value);
    if (bot && bot->stats)
        for (const auto& pair : bot->stats->GetKeyValueList())
            setStat(pair.Key, pair.Value);

    for (std::int32_t p = 0; p < c.team_presets_count; ++p) {
        ferrox::Ref<State::Teams::TeamPreset> preset = ferrox::New<State::Teams::TeamPreset>();
        preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        if (bot) {
            for (const auto& pair : bot->team->GetKeyValueList())
                preset->agentPassports->Add(GetAgentState(pair.Key->id)->passport);
            const auto leader = bot->team->GetKeyValueList().front();
            s.teamLeaderRefId = leader.Key->id;
            s.teamLeaderTrainingLevel = leader.Value;
        } else if (s.agents->Count() > 0) {
            ferrox::Ref<AgentState> first = s.agents->get_Item(0);
            preset->agentPassports->Add(first->passport);
            s.teamLeaderRefId = first->agentRef->id;
            s.teamLeaderTrainingLevel = GetTrainingLevel(first.Get());
        }
        while (preset->agentPassports->Count() < kNewStateTeamSlots)
            preset->agentPassports->Add(PlayConst::EMPTY_PASSPORT);
        s.teamPresets->Add(preset);
    }
    // Every slot gets its lock state, the bot's too: readers expect one entry per slot.
    s.teamSlotLockStates->Clear();
    for (std::int32_t slot = 0; slot < kNewStateTeamSlots; ++slot)
        s.teamSlotLockStates->Add(slot != 0);
    UpdateTeamLeaderInfo();

    for (auto* miner : {&s.hpMiner, &s.pvpEnergyMiner, &s.pveEnergyMiner, &s.awEnergyMiner,
                        &s.bossParticipationHpMiner}) {
        *miner = State::Miner::New();
        (*miner)->lastMineTime = DateTimeUtcNow();
        (*miner)->cart = 0;
    }
    s.seed = SeedFromClock(DateTimeUtcNow());
    s.seedServerOnly = SeedFromClock(DateTimeUtcNow());
    s.motto = ferrox::NewString("");
    if (bot) {
        s.playerLevel = bot->level;
        s.battlePoints = bot->influence;
        ferrox::Ref<R::Pvp::InfluenceRankRef> rank = GetInfluenceRank(bot->influence);
        // Influence below every rank of the catalogue: refused by name, not a bare null.
        if (!rank)
            Plexa::Exceptions::ThrowRuntime(operation + ": bot " + ferrox::ToUtf8(bot->id.Get()) +
                                            " has influence " + std::to_string(bot->influence) +
                                            " below every influence rank");
        s.battleRank = rank->rank;
    } else {
        s.playerLevel = 1;
        s.battlePoints = 0;
        s.battleRank = 1;
    }
    s.playerXP = 0;
    s.playerXpForAllTime = 0;
    for (const auto& faction : AllOf<R::Factions::FactionRef>()) {
        s.loyalties->set_Item(faction, 0);
        // The capped grant reads every faction's daily count.
        s.dailyLoyalties->set_Item(faction, 0);
    }
    CreateLoyaltyDurable();
    AddUnlockedObjectives();
    InitPlayerClassStates();
    tutorialRules->Setup();
    if (!s.seasonSyncInfo)
        s.seasonSyncInfo = ferrox::New<Alliances::State::SeasonSyncInfo>();
    s.seasonSyncInfo->lastSeasonAllianceId = ferrox::NewString("");
    s.seasonSyncInfo->lastSeasonSyncHasValue = false;
    s.seasonSyncInfo->lastSeasonMaxLeagueRank = 0;
    if (s.seasonsRewards)
        s.seasonsRewards->Clear();
    return state;
}

void PlayRules::CreateLoyaltyDurable() {
    ferrox::Ref<State::Activities::LoyaltyCapActivity> activity =
        ferrox::New<State::Activities::LoyaltyCapActivity>();
    activity->passport = RegisterDurable();
    const System::DateTime now = DateTimeUtcNow();
    activity->durableStarted = System::DateTime::Create(now.Year(), now.Month(), now.Day(), 0, 0, 0,
                                                        0, System::DateTimeKind::Utc);
    activity->durableToBeFinished = State::Dates::AddHours(activity->durableStarted, 24);
    AddDurable(activity);
}

void PlayRules::InitPlayerClassStates() {
    PlayState& s = S();
    if (s.playerClasses->Count() > 0)
        return;
    for (const auto& cls : AllOf<R::PlayerClasses::PlayerClassRef>()) {
        s.playerClasses->Add(State::PlayerClasses::PlayerClassState::New(cls));
    }
    s.activePlayerClassRef = GetRandomPlayerClass(true);
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
