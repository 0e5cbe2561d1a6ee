/*
 * Turns play-rules events into lines of a semicolon-separated action log. New subscribes one
 * handler per event and writes the header; from then on each handler fills small status records,
 * and the Write overloads complete them with a fresh snapshot of the player and the active team.
 * Most events give a line at once, but mission taps and the player's own PvP attacks are summed in
 * members and written when the mission or the run of equal results ends. Those sums depend on the
 * order in which the before-tap, after-tap, start and finish events arrive.
 */
#include "Game/Rules/Logger/GameLogger.h"

#include "ClientKit/Orders/OrderLoggers.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Logger {

using Enums::CoreStat;
using Enums::Resource;
using Plexa::WrapAdd;
using Plexa::WrapSub;
using Rules::PlayRules;
using State::Agents::AgentState;
using State::Pve::PveMissionState;

FERROX_DESCRIBE(GameLogger) {}

namespace {

// A null string becomes empty text, so an absent id leaves its column blank while the later
// columns stay in place.
std::string Text(const RString& text) {
    return text ? text->ToUtf8() : std::string();
}

std::string Number(std::int32_t value) {
    return std::to_string(value);
}

// A null map and a missing key both read as 0, so callers need no checks of their own.
template <class E> std::int32_t ValueOr0(const EnumIntMap<E>& map, E key) {
    std::int32_t value = 0;
    if (map)
        map->TryGetValue(key, &value);
    return value;
}

RString IdOf(const AgentState* agent) {
    return agent && agent->agentRef ? RString(agent->agentRef->id) : RString();
}

} // namespace

// The header is written on every call, so a log opened for appending gets another header line for
// each logger created.
ferrox::Ref<GameLogger> GameLogger::New(const ferrox::Ref<PlayRules>& playInfo,
                                        IFileOrderReponseLogger* writer) {
    if (!playInfo || !writer)
        ferrox::RaiseNullReference();
    ferrox::Ref<GameLogger> logger = ferrox::New<GameLogger>();
    // The events of the play rules hold the logger, so a strong reference back would close a cycle
    // and neither object would be freed.
    logger->_playInfo = ferrox::WeakRef<PlayRules>(playInfo.Get());
    // The interface pointer stored below does not own the writer; this object reference is what
    // keeps it alive as long as the logger.
    logger->_writerObject = ferrox::ObjectRef(dynamic_cast<System::Object*>(writer));
    logger->_writer = writer;
    logger->RegisterEvents(*playInfo);
    WriteHeader(writer);
    return logger;
}

PlayRules& GameLogger::Info() {
    ferrox::Ref<PlayRules> rules = _playInfo.Lock();
    if (!rules)
        ferrox::RaiseNullReference();
    // The play rules outlive every call: their events are what call the logger.
    return *rules;
}

// Each delegate takes a strong reference to the logger, and nothing in this class unsubscribes.
// Calling this twice on the same rules would log each event twice and double the tap and PvP
// totals.
void GameLogger::RegisterEvents(PlayRules& rules) {
    namespace T = Rules::PlayRulesTypes;
    ferrox::Ref<GameLogger> self(this);
    rules.add_OnAgentLevelup(T::AgentHandler::Create<&GameLogger::OnAgentLevelup>(self));
    rules.add_OnPveMissionStarted(
        T::PveMissionHandler::Create<&GameLogger::OnPveMissionStarted>(self));
    rules.add_OnPveMissionFinished(
        T::PveMissionHandler::Create<&GameLogger::OnPveMissionFinished>(self));
    rules.add_OnRightBeforePveTap(System::Action<>::Create<&GameLogger::OnRightBeforePveTap>(self));
    rules.add_OnRightAfterPveTap(System::Action<>::Create<&GameLogger::OnRightAfterPveTap>(self));
    rules.add_OnAgentWounded(T::AgentHandler::Create<&GameLogger::OnAgentWounded>(self));
    rules.add_OnHealAgent(T::HealAgentHandler::Create<&GameLogger::OnHealAgent>(self));
    rules.add_OnAgentPurchased(
        T::AgentPurchasedHandler::Create<&GameLogger::OnAgentPurchased>(self));
    rules.add_OnGearPurchased(T::GearPurchasedHandler::Create<&GameLogger::OnGearPurchased>(self));
    rules.add_OnTeamSlotChanged(System::Action<>::Create<&GameLogger::OnTeamSlotChanged>(self));
    rules.add_OnPlayerLevelup(System::Action<>::Create<&GameLogger::OnPlayerLevelup>(self));
    rules.add_OnFacilityUpgradePurchased(
        T::FacilityUpgradeHandler::Create<&GameLogger::OnFacilityUpgradePurchased>(self));
    rules.add_OnCosumeAttributePoints(
        System::Action<std::int32_t>::Create<&GameLogger::OnCosumeAttributePoints>(self));
    rules.add_OnFacilityIncomeCollected(
        System::Action<std::int32_t>::Create<&GameLogger::OnFacilityIncomeCollected>(self));
    rules.add_OnInfluenceRankUp(System::Action<>::Create<&GameLogger::OnInfluenceRankUp>(self));
    rules.add_OnPvpAttackPerformed(
        T::PvpAttackHandler::Create<&GameLogger::OnPvpAttackPerformed>(self));
    rules.add_OnPvpMissionFinished(
        System::Action<>::Create<&GameLogger::OnPvpMissionFinished>(self));
    rules.add_OnPvpMissionCancelled(
        System::Action<>::Create<&GameLogger::OnPvpMissionCancelled>(self));
    rules.add_OnScChanged(System::Action<std::int32_t>::Create<&GameLogger::OnScChanged>(self));
    rules.add_OnHcSpent(T::HcSpentHandler::Create<&GameLogger::OnHcSpent>(self));
}

void GameLogger::WriteHeader(IFileOrderReponseLogger* writer) {
    if (!writer)
        ferrox::RaiseNullReference();
    writer->WriteLogEntry(ferrox::NewString(HEADER));
}

PlayerStatus GameLogger::GetPlayerStatus(PlayRules& info) {
    PlayerStatus status;
    status.level = info.GetPlayerLevel();
    status.pvpRank = info.GetCurrentInfluenceRank();
    status.incomePerHour = info.GetFacilityIncomePerHour();
    status.resources = info.GetPlayerResources();
    status.coreStat = Plexa::Collections::Generic::LinqDictionary<CoreStat, std::int32_t>::New();
    for (CoreStat stat : {CoreStat::Offense, CoreStat::Defense, CoreStat::EPvE, CoreStat::EPvP,
                          CoreStat::EAW, CoreStat::HP, CoreStat::Influence})
        status.coreStat->Add(stat, info.GetEffectiveCoreCurStat(stat));
    status.facilities =
        Plexa::Collections::Generic::LinqList<ferrox::Ref<State::FacilityState>>::New();
    // A facility for which the player has no state is left out of the snapshot.
    for (const auto& facility : info.GetAllFacilities())
        if (ferrox::Ref<State::FacilityState> state = info.FindFacility(facility.Get()))
            status.facilities->Add(state);
    return status;
}

std::vector<AgentStatus> GameLogger::GetAgentsStatus(PlayRules& info) {
    std::vector<AgentStatus> agents;
    ferrox::Ref<State::Teams::TeamPreset> preset = info.GetActiveTeamPreset();
    if (!preset || !preset->agentPassports)
        return agents;
    // A slot without an agent still adds a blank entry, so the agents after it keep their columns:
    // slots A, empty, B print as "A";5|2;"";0|0;"B";3|1.
    for (std::int32_t i = 0; i < preset->agentPassports->Count(); ++i) {
        AgentStatus entry;
        if (ferrox::Ref<AgentState> agent =
                info.GetAgentState(preset->agentPassports->get_Item(i))) {
            entry.id = IdOf(agent.Get());
            entry.level = agent->xpLevel;
            entry.stars = PlayRules::GetTrainingLevel(agent.Get());
        }
        agents.push_back(entry);
    }
    return agents;
}

// Fills the id and the intel from the last played mission; the action count stays 0, since only
// the tap and PvP totals supply one. With no mission played, all the fields stay blank or 0.
PveStatus GameLogger::GetPveStatus(PlayRules& info) {
    PveStatus status;
    if (ferrox::Ref<PveMissionState> mission = info.GetLastPlayedPveMission()) {
        if (mission->missionRef)
            status.missionId = mission->missionRef->id;
        status.intelGained = mission->intelGained;
    }
    return status;
}

// The short overloads read the last played mission for the mission columns. Handlers for events
// that have nothing to do with a mission pass an empty PveStatus to the longer overloads instead.
void GameLogger::Write(const char* eventName) {
    Write(eventName, GetPlayerStatus(Info()), GetAgentsStatus(Info()), GetPveStatus(Info()),
          AuxStatus{}, EntityStatus{});
}

void GameLogger::Write(const char* eventName, const EntityStatus& entityStatus) {
    Write(eventName, GetPlayerStatus(Info()), GetAgentsStatus(Info()), GetPveStatus(Info()),
          AuxStatus{}, entityStatus);
}

void GameLogger::Write(const char* eventName, const AuxStatus& auxStatus) {
    Write(eventName, GetPlayerStatus(Info()), GetAgentsStatus(Info()), GetPveStatus(Info()),
          auxStatus, EntityStatus{});
}

void GameLogger::Write(const char* eventName, const PveStatus& pveStatus,
                       const AuxStatus& auxStatus, const EntityStatus& entityStatus) {
    Write(eventName, GetPlayerStatus(Info()), GetAgentsStatus(Info()), pveStatus, auxStatus,
          entityStatus);
}

void GameLogger::Write(const char* eventName, const PveStatus& pveStatus,
                       const AuxStatus& auxStatus) {
    Write(eventName, pveStatus, auxStatus, EntityStatus{});
}

// Builds the line in the column order of HEADER, so a column added or moved here must change there
// as well. The caller passes the snapshots in; only the time and the facility levels are read from
// the rules here.
void GameLogger::Write(const char* eventName, const PlayerStatus& player,
                       const std::vector<AgentStatus>& agents, const PveStatus& pve,
                       const AuxStatus& aux, const EntityStatus& entity) {
    std::string line;
    line += "\"" + Text(Info().DateTimeUtcNow().ToString()) + "\";\"" + eventName + "\";";
    line += Text(entity.itemId) + ";" + Number(entity.quantity) + ";" + Number(entity.scSpent) +
            ";" + Number(entity.hcSpent);
    line += ";" + Number(aux.scDelta) + ";" + Number(aux.hcDelta) + ";" + Number(aux.xpDelta);
    line += ";\"" + Text(pve.missionId) + "\";" + Number(pve.actionsCount) + ";" +
            Number(pve.intelGained);
    line += ";";
    // Each agent fills two columns, the quoted id and then level|stars. The separator goes between
    // agents, and the one after the loop closes the last.
    for (std::size_t i = 0; i < agents.size(); ++i) {
        if (i)
            line += ";";
        line += "\"" + Text(agents[i].id) + "\";" + Number(agents[i].level) + "|" +
                Number(agents[i].stars);
    }
    line += ";";
    // The order follows HEADER from player_level to hp, with EPvE under energy and EPvP under
    // stamina. Each value ends with its own separator, so the facilities that follow start a new
    // column.
    for (std::int32_t value :
         {player.level, ValueOr0(player.resources, Resource::Money),
          ValueOr0(player.resources, Resource::HC), ValueOr0(player.coreStat, CoreStat::Influence),
          player.pvpRank, player.incomePerHour, ValueOr0(player.coreStat, CoreStat::EPvE),
          ValueOr0(player.coreStat, CoreStat::EPvP), ValueOr0(player.coreStat, CoreStat::Offense),
          ValueOr0(player.coreStat, CoreStat::Defense), ValueOr0(player.coreStat, CoreStat::HP)})
        line += Number(value) + ";";
    // All facilities share the last column as id:level pairs, each closed by a bar, for example
    // lab:3|gym:1|.
    if (player.facilities)
        for (std::int32_t i = 0; i < player.facilities->Count(); ++i) {
            State::FacilityState* facility = player.facilities->get_Item(i).Get();
            if (!facility || !facility->facility)
                continue;
            line += Text(facility->facility->id) + ":" +
                    Number(Info().GetFacilityCurLevel(facility->facility.Get())) + "|";
        }
    _writer->WriteLogEntry(ferrox::NewString(line));
}

void GameLogger::OnAgentLevelup(ferrox::Ref<AgentState>) {
    Write("AGENT LEVEL UP");
}

void GameLogger::OnPveMissionStarted(ferrox::Ref<PveMissionState>) {
    // Totals still open here belong to a mission that was left without a finish event. They are
    // written before being replaced, even if they hold no taps, or they would be lost.
    if (_pveActionStatus)
        Write("MISSION TAPPED", _pveActionStatus->pveStatus, _pveActionStatus->auxStatus);
    _pveActionStatus = PveActionStatus{};
}

void GameLogger::OnRightBeforePveTap() {
    // A tap can arrive with no start event before it, for instance when the logger was created in
    // the middle of a mission, so the totals are opened here too.
    if (!_pveActionStatus)
        _pveActionStatus = PveActionStatus{};
    const auto resources = Info().GetPlayerResources();
    // These balances are the base for the next after-tap call: with 100 money here and 130
    // afterwards, the tap adds 30 to scDelta.
    _pveScBeforeTap = ValueOr0(resources, Resource::Money);
    _pveHcBeforeTap = ValueOr0(resources, Resource::HC);
    _pveXpBeforeTap = Info().GetPlayerXP();
}

void GameLogger::OnRightAfterPveTap() {
    // No totals are open once the mission has finished, so an after-tap event that arrives later
    // is ignored.
    if (!_pveActionStatus)
        return;
    const auto resources = Info().GetPlayerResources();
    AuxStatus& aux = _pveActionStatus->auxStatus;
    // Adds this tap's change to the mission's running total. The wrapping helpers make overflow
    // wrap round, where plain signed arithmetic would be undefined in C++.
    aux.scDelta =
        WrapAdd(aux.scDelta, WrapSub(ValueOr0(resources, Resource::Money), _pveScBeforeTap));
    aux.hcDelta = WrapAdd(aux.hcDelta, WrapSub(ValueOr0(resources, Resource::HC), _pveHcBeforeTap));
    aux.xpDelta = WrapAdd(aux.xpDelta, WrapSub(Info().GetPlayerXP(), _pveXpBeforeTap));
    _pveActionStatus->pveStatus.actionsCount = WrapAdd(_pveActionStatus->pveStatus.actionsCount, 1);
}

void GameLogger::OnPveMissionFinished(ferrox::Ref<PveMissionState> mission) {
    if (!_pveActionStatus)
        return;
    // Closes the tap that ended the mission, so after two completed taps the third raises the
    // count from 2 to 3. This counts on the finish event coming before that tap's own after-tap
    // event, which then finds the totals reset. In the other order the last tap would be added
    // twice.
    OnRightAfterPveTap();
    Write("MISSION TAPPED", _pveActionStatus->pveStatus, _pveActionStatus->auxStatus);
    _pveActionStatus.reset();
    // This second line is written after the reset and takes its mission columns from the last
    // played mission, not from the tap totals.
    if (mission && mission->lastOutcome && mission->lastOutcome->rewardIntel > 0)
        Write("INTEL GAINED");
}

void GameLogger::OnAgentWounded(ferrox::Ref<AgentState> agent) {
    EntityStatus entity;
    entity.itemId = IdOf(agent.Get());
    Write("AGENT WOUNDED", entity);
}

void GameLogger::OnHealAgent(ferrox::Ref<AgentState> agent, EnumIntMap<Resource> resourcesSpent) {
    EntityStatus entity;
    entity.itemId = IdOf(agent.Get());
    // Only the money part of the healing cost is logged; other resources in the map do not reach
    // the line.
    entity.scSpent = ValueOr0(resourcesSpent, Resource::Money);
    Write("AGENT HEALED", entity);
}

void GameLogger::OnAgentPurchased(ferrox::Ref<AgentState> agent, std::int32_t scSpent) {
    EntityStatus entity;
    entity.itemId = IdOf(agent.Get());
    entity.quantity = 1;
    entity.scSpent = scSpent;
    // The empty PveStatus keeps the mission columns blank, since a purchase is not part of a
    // mission.
    Write("AGENT OBTAINED", PveStatus{}, AuxStatus{}, entity);
}

void GameLogger::OnGearPurchased(ferrox::Ref<Reference::Gear::GearRef> gear, std::int32_t quantity,
                                 std::int32_t scSpent) {
    EntityStatus entity;
    if (gear)
        entity.itemId = gear->id;
    entity.quantity = quantity;
    entity.scSpent = scSpent;
    Write("GEAR PURCHASED", PveStatus{}, AuxStatus{}, entity);
}

void GameLogger::OnTeamSlotChanged() {
    Write("AGENT TEAM UPDATE");
}

void GameLogger::OnPlayerLevelup() {
    Write("PLAYER LEVEL UP");
}

void GameLogger::OnFacilityUpgradePurchased(ferrox::Ref<State::FacilityState> facility,
                                            std::int32_t scSpent) {
    EntityStatus entity;
    if (facility && facility->facility)
        entity.itemId = facility->facility->id;
    entity.scSpent = scSpent;
    Write("FACILITY UPGRADE PURCHASED", PveStatus{}, AuxStatus{}, entity);
}

void GameLogger::OnCosumeAttributePoints(std::int32_t amount) {
    EntityStatus entity;
    entity.itemId = ferrox::NewString("");
    entity.quantity = amount;
    Write("STAT POINTS SPENT", PveStatus{}, AuxStatus{}, entity);
}

void GameLogger::OnFacilityIncomeCollected(std::int32_t scAmount) {
    AuxStatus aux;
    // Collected income is a gain, so it goes to the delta_sc column and not to spent_sc.
    aux.scDelta = scAmount;
    Write("SC COLLECTED", PveStatus{}, aux);
}

void GameLogger::OnInfluenceRankUp() {
    Write("PVP RANK UP");
}

void GameLogger::OnPvpAttackPerformed(WardogRole playerRole, WardogRole winnerRole,
                                      std::int32_t xpGained, std::int32_t scGained) {
    // When the player is not the attacker, the fight is written at once as a single action, and
    // victory means that the defender won. It leaves the running attack totals untouched.
    if (playerRole != WardogRole::Attacker) {
        PveStatus pve;
        pve.actionsCount = 1;
        AuxStatus aux;
        aux.scDelta = scGained;
        aux.xpDelta = xpGained;
        Write(winnerRole == WardogRole::Defender ? "PVP VICTORY" : "PVP DEFEAT", pve, aux);
        return;
    }
    // Attacks are summed for as long as the same side keeps winning. Two wins with 10 and 15 xp
    // followed by a loss write one "PVP VICTORY" line with 2 actions and 25 xp, and the loss
    // starts a new run. The line must be written before the reset and before the winner is
    // overwritten below, because it reads all of them.
    if (_pvpActionsCount > 0 && winnerRole != _pvpLastWinner) {
        WritePvpInfo();
        ResetPvpCounters();
    }
    _pvpActionsCount = WrapAdd(_pvpActionsCount, 1);
    _pvpScTotal = WrapAdd(_pvpScTotal, scGained);
    _pvpXpTotal = WrapAdd(_pvpXpTotal, xpGained);
    _pvpLastWinner = winnerRole;
}

void GameLogger::OnPvpMissionFinished() {
    // Writes the run that no change of winner has closed yet. With a count of 0 there is nothing
    // to report and no line is written.
    if (_pvpActionsCount > 0) {
        WritePvpInfo();
        ResetPvpCounters();
    }
}

void GameLogger::OnPvpMissionCancelled() {
    // A cancelled mission still logs the attacks made so far, in the same way as a finished one.
    OnPvpMissionFinished();
}

void GameLogger::OnScChanged(std::int32_t amount) {
    AuxStatus aux;
    aux.scDelta = amount;
    Write("MISC. RESOURCES", aux);
}

void GameLogger::OnHcSpent(ferrox::StringRef id, std::int32_t amount) {
    EntityStatus entity;
    entity.itemId = std::move(id);
    entity.hcSpent = amount;
    Write("HC SPENT", entity);
}

void GameLogger::WritePvpInfo() {
    PveStatus pve;
    pve.actionsCount = _pvpActionsCount;
    AuxStatus aux;
    aux.scDelta = _pvpScTotal;
    aux.xpDelta = _pvpXpTotal;
    // Only fights in which the player attacks are summed, so an attacker's win is the player's
    // victory here, the reverse of the defending case.
    Write(_pvpLastWinner == WardogRole::Attacker ? "PVP VICTORY" : "PVP DEFEAT", pve, aux);
}

// The last winner may keep its old value, because it is compared only while the count is above 0
// and is set again with the first attack of a run.
void GameLogger::ResetPvpCounters() {
    _pvpActionsCount = 0;
    _pvpScTotal = 0;
    _pvpXpTotal = 0;
}

void RegisterGameLoggerClasses(ferrox::Image& image) {
    ferrox::RegisterClass<GameLogger>(image, "Vorn.Tarnwick.Game.Model.Logger");
}

} // namespace Vorn::Tarnwick::Game::Model::Logger
