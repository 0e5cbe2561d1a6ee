// The tracker's queries: every parameter value of an analytics event, read from the player's
// state, the play rules, the player's alliance digest, the backend port, the settings or the
// analytics context. A query changes nothing.
#include "Services/Analytics/Tracker/AnalyticsTracker.h"

#include "ClientKit/Reference/IReference.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/Tracker/TrackerSettings.h"
#include "Services/Analytics/Tracker/TrackerText.h"
#include "ferrox/corlib/System/EnumInfo.h"

#include <cmath>
#include <string>

namespace Vorn::Tarnwick::Services::Analytics {

namespace {

namespace Terms = Game::Model::Alliances::Terms;
using Game::Model::Enums::CoreStat;
using Game::Model::Enums::Resource;
using Game::Model::Rules::PlayConst;

// Rounds to the nearest whole number, halves away from zero, so 2.5 becomes 3; a plain cast would
// give 2.
std::int32_t Rounded(float value) {
    return static_cast<std::int32_t>(std::round(value));
}

// Enum values are reported by name rather than number, so renaming an enumerator changes what the
// events contain.
template <class E> ferrox::StringRef NameOf(E value) {
    return ferrox::NewString(ferrox::corlib::EnumName(value));
}

} // namespace

// ---- Economy and player ----

std::int32_t AnalyticsTracker::GetMonetizationCounter() {
    auto state = get_playState();
    // The play state may be null, and the queries that read it answer with 0, null or an empty
    // list in that case instead of failing.
    return state ? state->iapPurchaseCount : 0;
}

std::int32_t AnalyticsTracker::GetTotalIAPRevenue() {
    auto state = get_playState();
    if (!state)
        return 0;
    // Single precision as the state keeps it: 4.99 spent gives 498.99997, reported as 498.
    const float cents = state->iapRealMoneySpent * 100.0f;
    return static_cast<std::int32_t>(cents);
}

std::int32_t AnalyticsTracker::GetHardCurrencyBalance() {
    auto state = get_playState();
    // The second argument is the value for a resource the table lacks, so a missing entry and a
    // missing table both read as 0.
    return state && state->resources ? state->resources->GetValue(Resource::HC, 0) : 0;
}

std::int32_t AnalyticsTracker::GetSoftCurrencyBalance() {
    auto state = get_playState();
    return state && state->resources ? state->resources->GetValue(Resource::Money, 0) : 0;
}

std::int32_t AnalyticsTracker::GetThirdCurrencyBalance() {
    auto state = get_playState();
    // This balance is a field of the state itself, not an entry of the resources table like the
    // hard and soft currencies.
    return state ? state->attributePoints : 0;
}

bool AnalyticsTracker::HasValidDigestSummary() {
    // The digest is held under a general type and asked for the interface it offers. The cast
    // gives null for a missing digest as well as for one without that interface, so one test
    // covers both.
    auto* digest = dynamic_cast<IWarAllianceDigest*>(_playerDigest.Get());
    return digest && digest->HasAlliance() && digest->HasValidSummary();
}

// Hands out the alliance's data only while the summary is valid. It asks two interfaces of the
// same object, one for validity and one for the data, and callers must expect null.
ferrox::Ref<AllianceInfo> AnalyticsTracker::AllianceInfoIfValid() {
    auto* war = dynamic_cast<IWarAllianceDigest*>(_playerDigest.Get());
    auto* digest = dynamic_cast<IAllianceDigest*>(_playerDigest.Get());
    if (!war || !digest || !war->HasValidSummary())
        return nullptr;
    return digest->GetInfo();
}

std::int32_t AnalyticsTracker::GetFourthCurrencyBalance() {
    // Funds need more than the other alliance figures: HasValidDigestSummary also asks
    // HasAlliance, which AllianceInfoIfValid does not.
    if (!HasValidDigestSummary())
        return 0;
    ferrox::Ref<AllianceInfo> info = AllianceInfoIfValid();
    return info ? info->GetFunds() : 0;
}

std::int32_t AnalyticsTracker::GetFifthCurrencyBalance() {
    auto state = get_playState();
    return state && state->resources ? state->resources->GetValue(Resource::CF, 0) : 0;
}

ferrox::Ref<IntList> AnalyticsTracker::GetSixCurrencyBalance() {
    auto list = IntList::New();
    auto state = get_playState();
    // The list holds only the loyalty values, in the order the table gives its pairs; the faction
    // keys are dropped. Without a state or loyalties the result is an empty list, not null.
    if (state && state->loyalties)
        for (const auto& [faction, loyalty] : state->loyalties->GetKeyValueList()) {
            (void)faction;
            list->Add(loyalty);
        }
    return list;
}

std::int32_t AnalyticsTracker::GetPlayerLevel() {
    auto state = get_playState();
    return state ? state->playerLevel : 0;
}

// ---- Missions and bosses ----

ferrox::StringRef AnalyticsTracker::GetLastStartedMissionType() {
    // Reads the last started mission rather than the current one, so the type is still known after
    // EndCurrentMission has cleared currentMission. The tier, id and statistics queries do the
    // same.
    MissionContext* mission = _context->lastStartedMission.Get();
    return mission ? NameOf(mission->missionType) : ferrox::StringRef();
}

ferrox::StringRef AnalyticsTracker::GetLastStartedMissionTier() {
    MissionContext* mission = _context->lastStartedMission.Get();
    return mission ? mission->missionTier : ferrox::StringRef();
}

ferrox::StringRef AnalyticsTracker::GetLastStartedMission() {
    MissionContext* mission = _context->lastStartedMission.Get();
    if (!mission)
        return nullptr;
    // A PvE mission reports the value of get_mid, while the other kinds report their missionId as
    // it is.
    if (auto* pve = dynamic_cast<PvEMissionContext*>(mission))
        return pve->get_mid();
    return mission->missionId;
}

ferrox::StringRef AnalyticsTracker::GetLastUnlockedMission() {
    return _context->lastUnlockedPveMission;
}

ferrox::Ref<IntList> AnalyticsTracker::GetMissionStats() {
    auto list = IntList::New();
    MissionContext* mission = _context->lastStartedMission.Get();
    if (!mission || !mission->missionStats)
        return list;
    const MissionStats& s = *mission->missionStats;
    // The values carry no names, so their positions are the format and must not be reordered. A
    // mission started twice and completed once with 9 actions begins 2, 1, 9. For PvE and bosses
    // the counts run over several attempts.
    for (std::int32_t value : {s.numStarts, s.numCompletions, s.numActions, s.numFailedActions,
                               s.numActionsAfterAllIntel, s.numFailedActionsAfterAllIntel,
                               s.numFinishingMoves, s.numFailedFinishingMoves})
        list->Add(value);
    return list;
}

ferrox::StringRef AnalyticsTracker::GetLastBossUID() {
    // The boss queries read lastBossMission, which stays set when the boss mission ends or a
    // mission of another kind begins. Before the first boss they give null, false or 0.
    BossMissionContext* boss = _context->lastBossMission.Get();
    return boss ? boss->uniqueBossId : ferrox::StringRef();
}

bool AnalyticsTracker::GetLastBossAllianceFlag() {
    BossMissionContext* boss = _context->lastBossMission.Get();
    return boss && boss->isAllianceBoss;
}

bool AnalyticsTracker::GetLastBossPublicFlag() {
    BossMissionContext* boss = _context->lastBossMission.Get();
    return boss && boss->isPublic;
}

bool AnalyticsTracker::GetLastBossCreatedByPlayerFlag() {
    BossMissionContext* boss = _context->lastBossMission.Get();
    return boss && boss->isCreatedByPlayer;
}

std::int32_t AnalyticsTracker::GetLastBossDamageInflicted() {
    BossMissionContext* boss = _context->lastBossMission.Get();
    return boss ? boss->damageInflicted : 0;
}

std::int32_t AnalyticsTracker::GetPlayerXP() {
    auto state = get_playState();
    return state ? state->playerXP : 0;
}

std::int32_t AnalyticsTracker::GetSpecialAssignmentPrizeChance() {
    // The chance is already a whole percentage, stored by HandlePvEMissionAction. If the last
    // started mission is not a PvE one, the cast fails and the answer is 0.
    auto* pve = dynamic_cast<PvEMissionContext*>(_context->lastStartedMission.Get());
    return pve ? pve->specialRewardChance : 0;
}

std::int32_t AnalyticsTracker::GetTimeInGameSeconds() {
    return Rounded(_context->timeInGame);
}

ferrox::StringRef AnalyticsTracker::GetLastStartedPveMission() {
    // Taken from the player's state, not from the analytics context, so it doesn't depend on a
    // mission having been started through the tracker.
    auto state = get_playState();
    return state ? state->lastPlayedMissionId : ferrox::StringRef();
}

// ---- Player profile and forces ----

std::int32_t AnalyticsTracker::GetHourlySCIncome() {
    return _playInfo ? _playInfo->GetFacilityIncomePerHour() : 0;
}

std::int32_t AnalyticsTracker::GetCurrentSafeCapacity() {
    return _playInfo ? _playInfo->GetFacilityCapacitySC() : 0;
}

std::int32_t AnalyticsTracker::GetNumSessions() {
    return SettingsNumSessions(_settings.Get());
}

std::int32_t AnalyticsTracker::GetLoadingTime() {
    return Rounded(_context->loadingTime);
}

ferrox::StringRef AnalyticsTracker::GetPlayerNickname() {
    return _playInfo ? _playInfo->GetPlayerNickname() : ferrox::StringRef();
}

ferrox::StringRef AnalyticsTracker::GetPlayerClassTag() {
    auto state = get_playState();
    // A missing state, class or tag leads to a fallback text, so this query doesn't return null
    // the way the nickname query can.
    if (!state || !state->activePlayerClassRef || !state->activePlayerClassRef->tag)
        return TrackerText::Text("");
    return state->activePlayerClassRef->tag;
}

// Generates one stat getter per use. Which_ is pasted into the method name, so Cur with HP calls
// GetEffectiveCoreCurStat(CoreStat::HP) and Max calls GetEffectiveCoreMaxStat. Without the play
// rules the getter returns 0.
#define VORN_TRACKER_STAT_QUERY(Name_, Which_, Stat_)                                              \
    std::int32_t AnalyticsTracker::Name_() {                                                       \
        return _playInfo ? _playInfo->GetEffectiveCore##Which_##Stat(CoreStat::Stat_) : 0;         \
    }
// These getters do more than fill events: the PvP and boss handlers use GetPlayerHP and
// GetPlayerStamina to decide whether a mission ends. Changing the stat behind either one changes
// when missions close.
VORN_TRACKER_STAT_QUERY(GetPlayerPveEnergyCap, Max, EPvE)
VORN_TRACKER_STAT_QUERY(GetPlayerPveEnergy, Cur, EPvE)
VORN_TRACKER_STAT_QUERY(GetPlayerStaminaCap, Max, EPvP)
VORN_TRACKER_STAT_QUERY(GetPlayerStamina, Cur, EPvP)
VORN_TRACKER_STAT_QUERY(GetPlayerHPCap, Max, HP)
VORN_TRACKER_STAT_QUERY(GetPlayerHP, Cur, HP)
VORN_TRACKER_STAT_QUERY(GetPlayerStealth, Max, Defense)
VORN_TRACKER_STAT_QUERY(GetPlayerSpeed, Max, Offense)
VORN_TRACKER_STAT_QUERY(GetRating, Cur, Influence)
#undef VORN_TRACKER_STAT_QUERY

std::int32_t AnalyticsTracker::GetMaxAgentLevel() {
    // Starting at 0 makes an empty or missing agent list answer 0. Levels 12, 30 and 7 give 30,
    // and null entries are skipped.
    std::int32_t best = 0;
    if (_playInfo)
        if (auto agents = _playInfo->GetAgents())
            for (std::int32_t i = 0; i < agents->get_Count(); ++i)
                if ((*agents)[i] && (*agents)[i]->xpLevel > best)
                    best = (*agents)[i]->xpLevel;
    return best;
}

std::int32_t AnalyticsTracker::GetAgentsCount() {
    if (!_playInfo)
        return 0;
    auto agents = _playInfo->GetAgents();
    return agents ? agents->get_Count() : 0;
}

// An agent's first training level stands for the agent itself and the rest count as doubles:
// agents with 3 and 1 training levels add 2 and 0.
std::int32_t AnalyticsTracker::GetAgentDoublesCount() {
    std::int32_t doubles = 0;
    if (_playInfo)
        if (auto agents = _playInfo->GetAgents())
            for (std::int32_t i = 0; i < agents->get_Count(); ++i)
                if ((*agents)[i] && (*agents)[i]->trainingLevels)
                    doubles += (*agents)[i]->trainingLevels->get_Count() - 1;
    return doubles;
}

std::int32_t AnalyticsTracker::GetFacilityCount() {
    return _playInfo ? _playInfo->GetFacilityCount() : 0;
}

// Adds up how many items of one reference class the player owns, by walking the class's entities
// and asking the rules for the count of each. Owning 2 of one item and 5 of another gives 7, not
// 2.
template <class T>
static std::int32_t InventoryCount(Game::Model::Rules::PlayRules* rules,
                                   System::Object* reference) {
    auto* entities = dynamic_cast<ClientKit::Reference::IReference*>(reference);
    if (!rules || !entities)
        return 0;
    const auto* all = entities->TrySortedEntities(ferrox::ClassOf<T>());
    std::int32_t count = 0;
    // A class without an entity list contributes nothing. The static_cast relies on the list
    // having been requested for T's own class, so the two must stay the same type.
    if (all)
        for (auto* entity : *all)
            count += rules->GetInventoryItemCount(static_cast<T*>(entity));
    return count;
}

std::int32_t AnalyticsTracker::GetGearCount() {
    return InventoryCount<Game::Model::Reference::Gear::GearRef>(_playInfo.Get(), _reference.Get());
}

std::int32_t AnalyticsTracker::GetRecombinatorCount() {
    return InventoryCount<Game::Model::Reference::Items::RecombinatorRef>(_playInfo.Get(),
                                                                          _reference.Get());
}

ferrox::StringRef AnalyticsTracker::GetLastMissionOutcome() {
    // The result is the one EndCurrentMission stored, and it is still readable after the end
    // because lastStartedMission isn't cleared.
    MissionContext* mission = _context->lastStartedMission.Get();
    return mission ? NameOf(mission->result) : TrackerText::Text("");
}

ferrox::StringRef AnalyticsTracker::GetActiveFaction() {
    auto faction = _playInfo ? _playInfo->GetActiveFaction() : nullptr;
    return faction && faction->id ? faction->id : TrackerText::Text("");
}

// The active team preset's passports, one per slot.
static std::vector<std::int32_t> DeckPassports(Game::Model::Rules::PlayRules* rules) {
    // An empty vector stands for missing rules, a missing preset or a preset without passports.
    // Callers depend on this: their loop bodies use the play rules without a null test, and those
    // bodies don't run when the rules are null.
    std::vector<std::int32_t> passports;
    if (!rules)
        return passports;
    auto preset = rules->GetActiveTeamPreset();
    if (preset && preset->agentPassports)
        for (std::int32_t i = 0; i < preset->agentPassports->get_Count(); ++i)
            passports.push_back((*preset->agentPassports)[i]);
    return passports;
}

ferrox::Ref<TextList> AnalyticsTracker::GetCurrentDeck() {
    auto list = TextList::New();
    for (std::int32_t passport : DeckPassports(_playInfo.Get())) {
        // An empty slot is recognised by its passport and not looked up at all.
        auto agent =
            passport == PlayConst::EMPTY_PASSPORT ? nullptr : _playInfo->GetAgentState(passport);
        // A slot without an agent still adds an entry, so that index 2 means the same slot here as
        // in the speed, stealth and level lists.
        list->Add(agent && agent->agentRef ? agent->agentRef->id : TrackerText::Text(""));
    }
    return list;
}

// Generates one list query over the deck. Value_ is an expression that may use the local variable
// agent and is evaluated only when there is one; other slots give -1, which can't be taken for a
// level of 0. Levels 20 and 35 around an empty slot give 20, -1, 35.
#define VORN_TRACKER_DECK_QUERY(Name_, Value_)                                                     \
    ferrox::Ref<IntList> AnalyticsTracker::Name_() {                                               \
        auto list = IntList::New();                                                                \
        for (std::int32_t passport : DeckPassports(_playInfo.Get())) {                             \
            auto agent = passport == PlayConst::EMPTY_PASSPORT                                     \
                             ? nullptr                                                             \
                             : _playInfo->GetAgentState(passport);                                 \
            list->Add(agent ? (Value_) : -1);                                                      \
        }                                                                                          \
        return list;                                                                               \
    }
// Speed is read from Offense and stealth from Defense, the same pairing as in the player's own
// stat queries, so deck and player figures can be compared.
VORN_TRACKER_DECK_QUERY(GetCurrentDeckSpeed,
                        _playInfo->GetAgentStats(agent.Get())->GetValue(CoreStat::Offense, 0))
VORN_TRACKER_DECK_QUERY(GetCurrentDeckStealth,
                        _playInfo->GetAgentStats(agent.Get())->GetValue(CoreStat::Defense, 0))
VORN_TRACKER_DECK_QUERY(GetCurrentDeckXpLevel, agent->xpLevel)
VORN_TRACKER_DECK_QUERY(GetCurrentDeckTrainingLevel,
                        Game::Model::Rules::PlayRules::GetTrainingLevel(agent.Get()))
#undef VORN_TRACKER_DECK_QUERY

bool AnalyticsTracker::GetMusicFlag() {
    return SettingsMusicEnabled(_settings.Get());
}

GameFeature AnalyticsTracker::GetGameFeature() {
    return _context->currentFeature;
}

std::int32_t AnalyticsTracker::GetGameFeatureTime() {
    // Lookup gives a pointer to the stored time, or null for a feature with no entry, which is
    // reported as 0. A stored 12.6 is reported as 13.
    float* spent = _context->featureTimes->Lookup(_context->currentFeature);
    return spent ? Rounded(*spent) : 0;
}

// ---- PvP ----

bool AnalyticsTracker::get_hasOpponentInfo() {
    // Tests the current mission, not the last started one, so it turns false as soon as the fight
    // has ended.
    return dynamic_cast<PvPMissionContext*>(_context->currentMission.Get()) != nullptr;
}

std::int32_t AnalyticsTracker::GetInfluenceRank() {
    return _playInfo ? _playInfo->GetCurrentInfluenceRank() : 0;
}

// Besides filling events, this id is compared with a boss's playerId to tell whether the player
// created the boss. It is null while the port or its player info is missing.
ferrox::StringRef AnalyticsTracker::GetPlayerId() {
    auto* port = dynamic_cast<ClientKit::VornOn::IVornOnPort*>(_vornOnPort.Get());
    auto info = port ? port->PlayerInfo() : nullptr;
    return info ? info->PlayerId : ferrox::StringRef();
}

// Generates one query on the opponent of the running fight. It reads currentMission, so outside a
// fight it returns None_; during an end event it still answers, because EndCurrentMission clears
// the mission only after sending.
#define VORN_TRACKER_OPPONENT_QUERY(Type_, Name_, Field_, None_)                                   \
    Type_ AnalyticsTracker::Name_() {                                                              \
        auto* pvp = dynamic_cast<PvPMissionContext*>(_context->currentMission.Get());              \
        return pvp ? Type_(pvp->Field_) : None_;                                                   \
    }
VORN_TRACKER_OPPONENT_QUERY(std::int32_t, GetOpponentRating, opponentRating, 0)
VORN_TRACKER_OPPONENT_QUERY(ferrox::StringRef, GetOpponentPlayerId, opponentId, nullptr)
VORN_TRACKER_OPPONENT_QUERY(std::int32_t, GetOpponentLevel, opponentLevel, 0)
VORN_TRACKER_OPPONENT_QUERY(std::int32_t, GetOpponentRank, opponentRank, 0)
VORN_TRACKER_OPPONENT_QUERY(std::int32_t, GetOpponentAgentTrainingLevel, opponentAgentTrainigLevel,
                            0)
VORN_TRACKER_OPPONENT_QUERY(std::int32_t, GetRemainingOpponentPower, opponentHealthPC, 0)
VORN_TRACKER_OPPONENT_QUERY(std::int32_t, GetOpponentAlliesCount, opponentAlliesCount, 0)
#undef VORN_TRACKER_OPPONENT_QUERY

std::int32_t AnalyticsTracker::GetRemainingPlayerPower() {
    const std::int32_t cap = GetPlayerHPCap();
    // No maximum hit points (no state yet): nothing remains, rather than a division by zero.
    if (cap == 0)
        return 0;
    // The factor 100.0 keeps the division out of integer arithmetic: 250 of 400 hit points give
    // 62.5, reported as 63.
    return static_cast<std::int32_t>(std::round(GetPlayerHP() * 100.0 / cap));
}

// ---- Alliance ----

ferrox::StringRef AnalyticsTracker::GetAllianceID() {
    // The data and the name come from different interfaces of the digest, so both are checked
    // before the id is built.
    ferrox::Ref<AllianceInfo> info = AllianceInfoIfValid();
    auto* digest = dynamic_cast<IWarAllianceDigest*>(_playerDigest.Get());
    if (!info || !digest)
        return nullptr;
    const ferrox::StringRef name = digest->GetName();
    // Name and creation time together form the id, so two alliances with one name but different
    // creation times stay distinct: Iron created at 5000 gives Iron+5000. A null name leaves only
    // the plus sign and the time.
    std::string id = name ? ferrox::ToUtf8(name.Get()) : std::string();
    id += '+';
    id += std::to_string(info->GetCreationTimeMS());
    return ferrox::NewString(id);
}

ferrox::StringRef AnalyticsTracker::GetAllianceDisplayName() {
    ferrox::Ref<AllianceInfo> info = AllianceInfoIfValid();
    if (!info)
        return nullptr;
    ferrox::StringRef display = info->GetDisplayName();
    // An empty display name is treated like a missing one, and the digest's own name takes its
    // place.
    if (display && !display->View().empty())
        return display;
    auto* digest = dynamic_cast<IWarAllianceDigest*>(_playerDigest.Get());
    return digest ? digest->GetName() : ferrox::StringRef();
}

ferrox::StringRef AnalyticsTracker::GetMembersPolicy() {
    ferrox::Ref<AllianceInfo> info = AllianceInfoIfValid();
    if (!info)
        return nullptr;
    // An open recruitment status settles the answer before the policy is read, so an open alliance
    // reports Open even if its policy is Applications.
    if (info->GetRecruitmentStatus() == Terms::RecruitmentStatus::Open)
        return TrackerText::Text("Open");
    switch (info->GetRecruitmentPolicy()) {
    case Terms::RecruitmentPolicy::Applications:
        return TrackerText::Text("Apply");
    case Terms::RecruitmentPolicy::InvitesOnly:
        return TrackerText::Text("Invite");
    // Any policy other than the two above is reported as Closed, including values added to the
    // enum later.
    default:
        return TrackerText::Text("Closed");
    }
}

// Generates one numeric query from a getter of the alliance info. It gives 0 without a valid
// summary, so a 0 can mean either no data or a true zero.
#define VORN_TRACKER_ALLIANCE_QUERY(Name_, Read_)                                                  \
    std::int32_t AnalyticsTracker::Name_() {                                                       \
        ferrox::Ref<AllianceInfo> info = AllianceInfoIfValid();                                    \
        return info ? info->Read_() : 0;                                                           \
    }
// The event-side name and the getter it reads may differ, as with the entry level, which reads
// GetPlayerLevelRequired.
VORN_TRACKER_ALLIANCE_QUERY(GetMinEntryLevel, GetPlayerLevelRequired)
VORN_TRACKER_ALLIANCE_QUERY(GetMinEntryBattleRank, GetBattleRankRequired)
VORN_TRACKER_ALLIANCE_QUERY(GetMembersCount, GetMembersCount)
VORN_TRACKER_ALLIANCE_QUERY(GetBattlePoints, GetBattlePoints)
VORN_TRACKER_ALLIANCE_QUERY(GetAllianceLevel, GetLevel)
VORN_TRACKER_ALLIANCE_QUERY(GetAllianceXP, GetXP)
VORN_TRACKER_ALLIANCE_QUERY(GetWarsWon, GetWarsWon)
VORN_TRACKER_ALLIANCE_QUERY(GetWarsFailed, GetWarsFailed)
#undef VORN_TRACKER_ALLIANCE_QUERY

ferrox::StringRef AnalyticsTracker::GetAllianceRole() {
    // The role reads the digest's ally state, not the alliance info: a valid summary is enough.
    auto* war = dynamic_cast<IWarAllianceDigest*>(_playerDigest.Get());
    if (!war || !war->HasValidSummary())
        return nullptr;
    // Any player's alliance digest answers the player's own ally state, not only the cache's class.
    auto* digest = dynamic_cast<IPlayerAllianceDigest*>(_playerDigest.Get());
    // The digest may lack this interface, and the player's own entry may be missing; both give a
    // null role.
    auto player = digest ? digest->GetPlayer() : nullptr;
    return player ? NameOf(player->GetRank()) : ferrox::StringRef();
}

// ---- Purchase ----

ferrox::StringRef AnalyticsTracker::GetIAPPackName() {
    IAPContext* record = _context->iapContext.Get();
    // Without a purchase record or a pack id there is no name to report, and the answer is null.
    if (!record || !record->iapPack)
        return nullptr;
    std::string pack = ferrox::ToUtf8(record->iapPack.Get());
    static constexpr std::string_view kPrefix = "com.vorn.tarnwick.";
    // Removes every occurrence of the prefix, not just one at the start. Erasing moves the rest of
    // the text down to the same position, so the search resumes there and not after it. An id made
    // of the prefix and gold_5 becomes gold_5.
    for (std::size_t at = pack.find(kPrefix); at != std::string::npos; at = pack.find(kPrefix, at))
        pack.erase(at, kPrefix.size());
    return ferrox::NewString(pack);
}

} // namespace Vorn::Tarnwick::Services::Analytics
