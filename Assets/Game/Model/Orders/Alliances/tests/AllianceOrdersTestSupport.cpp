/*
 * Builds the small world in which the alliance order tests run: alliance abc with p1 to p4,
 * alliance xyz with q1 and q2, and two players, f1 and f2, in neither. The constructor creates the
 * players first, then the rosters, then registers both alliances with the host and installs its
 * processors. A test adjusts that world, sends an order through RunAs and reads the resulting
 * HostRun with the free functions at the end. Rules, host and backend data are shared within one
 * world, so effects carry over from one run to the next.
 */
#include "AllianceOrdersTestSupport.h"

#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"

void RegisterOrdersTestClasses(ferrox::Image& image);

// The order tests' classes, then the alliance orders'.
void RegisterAllianceOrdersTestClasses(ferrox::Image& image) {
    RegisterOrdersTestClasses(image);
    Vorn::Tarnwick::Game::Model::Chat::RegisterChatClasses(image);
    Vorn::Tarnwick::Game::Model::Mailing::RegisterMailClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::Alliances::RegisterAllianceOrderClasses(image);
}

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests {

namespace Stat = ::Vorn::Tarnwick::Game::Model::Enums;
namespace W = ::Vorn::Tarnwick::Game::Model::Warfare;

// Adjacent raw strings are joined into one attribute list, so each piece must keep its trailing
// space or two attributes would run together.
const char* const kAllianceGameSettings =
    R"(alliance_member_cap="6" alliance_member_min="3" aw_min_member_count="3" )"
    R"(alliance_creation_cost="15" alliance_name_edit_cost="5" alliance_sc_to_xp="0.25" )"
    R"(alliance_sc_to_funds="0.5" alliance_base_donation_limit="60" )";

// The player levels above the rules fixture's first three: a recruitment policy asks for at
// most the top level.
const char* const kAllianceOrderRecords =
    R"(<r refClass="PlayerLevelupRef" id="lvl4" level="4" nextLevelXp="400"/>
    <r refClass="PlayerLevelupRef" id="lvl5" level="5" nextLevelXp="500"/>
    <r refClass="PlayerLevelupRef" id="lvl10" level="10" nextLevelXp="1000"/>)";

// The order matters: Enlist needs the player's rules and an alliance that already has a state, so
// players come first and xyz is created before anyone joins it.
AllianceOrdersWorld::AllianceOrdersWorld() : base(kAllianceOrderRecords, kAllianceGameSettings) {
    host.SetReference(base.player.reference.Get());
    abc = base.alliance;
    // Starts without a state; CreateAllianceState below supplies it. It shares the base fixture's
    // clock, so both alliances agree on the time.
    xyz = AllianceRules::New(nullptr, base.player.reference.Get());
    xyz->SetTimeProvider(base.player.clock.Get());

    base.player.state->nickname = S("Ann");
    base.player.state->battleRank = 1;
    // p1 is the base fixture's own player, renamed and entered in the map, while the others are
    // made by NewPlayer.
    players["p1"] = base.player.rules;
    NewPlayer("p2", "Bob", 3);
    NewPlayer("p3", "Cid", 2);
    NewPlayer("p4", "Dee", 1);
    NewPlayer("q1", "Quin", 4);
    NewPlayer("q2", "Quo", 2);
    NewPlayer("f1", "Fay", 5);
    NewPlayer("f2", "Gus", 1);
    xyz->CreateAllianceState(
        S("xyz"), S("banner2"), Model::Alliances::Terms::RecruitmentStatus::Closed,
        Model::Alliances::Terms::RecruitmentPolicy::Applications, S("x"), S("q1"), P("q1").Get());

    // abc has one member of each rank, so a test chooses a rank by choosing the requester.
    Enlist(*abc, "p1", AllyRank::Leader);
    Enlist(*abc, "p2", AllyRank::Officer);
    Enlist(*abc, "p3", AllyRank::Member);
    Enlist(*abc, "p4", AllyRank::Initiate);
    Enlist(*xyz, "q1", AllyRank::Leader);
    Enlist(*xyz, "q2", AllyRank::Member);
    auto& a = data.AddAlliance(host, "abc", abc);
    // Set by hand to the roster's size, since Enlist does not update it. The member cap is checked
    // against this number, so enlist another player and it has to change as well.
    a.groupSize = 4;
    a.ownerNickname = S("Ann");
    auto& x = data.AddAlliance(host, "xyz", xyz);
    x.groupSize = 2;
    x.ownerNickname = S("Quin");
    Game::Orders::Host::InstallAllianceProcessors(host, data);
}

// Creates a player with full stats and registers him both in the players map and with the host.
// The state is filled completely before AssignGame hands it to the rules.
ferrox::Ref<PlayRules> AllianceOrdersWorld::NewPlayer(const char* id, const char* nickname,
                                                      std::int32_t level) {
    namespace RS = ::Vorn::Tarnwick::Game::Model::State;
    auto cfg = base.player.reference->Get<Model::Reference::Game::GameRef>(S("default"));
    ferrox::Ref<PlayRules> rules =
        PlayRules::New(cfg, base.player.reference.Get(), base.player.clock.Get(), nullptr);
    ferrox::Ref<RS::PlayState> state = RS::PlayState::New();
    state->playerLevel = level;
    state->battleRank = 1;
    state->nickname = S(nickname);
    state->resources->set_Item(Stat::Resource::HC, 20);
    state->resources->set_Item(Stat::Resource::Money, 100);
    for (auto stat : {Stat::CoreStat::HP, Stat::CoreStat::EPvE, Stat::CoreStat::EPvP,
                      Stat::CoreStat::EAW, Stat::CoreStat::Offense, Stat::CoreStat::Defense}) {
        state->maxStats->set_Item(stat, 50);
        state->curStats->set_Item(stat, 50);
    }
    // The maximum is the largest 32-bit signed value and the current amount 0, so influence gained
    // in a test does not run into the cap.
    state->maxStats->set_Item(Stat::CoreStat::Influence, 2147483647);
    state->curStats->set_Item(Stat::CoreStat::Influence, 0);
    // Loops over the addresses of the fields, so the assignment fills the state itself; a loop
    // over values would only replace copies. Each miner starts at the present time, with nothing
    // accrued.
    for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                        &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
        *miner = RS::Miner::New();
        (*miner)->lastMineTime = base.player.clock->now;
    }
    auto preset = ferrox::New<RS::Teams::TeamPreset>();
    preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    for (int i = 0; i < 5; ++i) {
        preset->agentPassports->Add(0);
        // Only slot 0 is unlocked; slots 1 to 4 are locked.
        state->teamSlotLockStates->Add(i != 0);
    }
    state->teamPresets->Add(preset);
    state->lastTimeDonated = base.player.clock->now;
    rules->AssignGame(cfg, state);
    players[id] = rules;
    host.AddPlayer(id, rules);
    return rules;
}

// Puts a player straight into the roster, with no order, validation or notification. It leaves
// groupSize alone.
ferrox::Ref<AllyState> AllianceOrdersWorld::Enlist(AllianceRules& alliance, const char* id,
                                                   AllyRank rank) {
    ferrox::Ref<PlayRules> rules = P(id);
    ferrox::Ref<AllyState> ally =
        alliance.CreateAllyState(S(id), rules->GetPlayerNickname(), rank, rules.Get());
    alliance.GetState()->roster->Add(ally);
    return ally;
}

// The requester is set anew on each call, so one world can run orders for different players in
// turn.
HostRun AllianceOrdersWorld::RunAs(const char* playerId,
                                   const ferrox::Ref<ClientKit::Orders::Order>& order) {
    host.SetRequester(playerId, P(playerId));
    return host.Run(order);
}

// A pending result is what makes the war count as running; the opponent is just an id with no
// alliance behind it.
void AllianceOrdersWorld::AtWar(AllianceRules& alliance) {
    ferrox::Ref<W::WarState> war = ferrox::New<W::WarState>();
    war->opponentId = S("enemy");
    war->warResult = W::AllianceWarResult::Pending;
    alliance.GetState()->currentWar = war;
}

// Keeps the order of registration, which the tests compare along with the names.
std::vector<std::string> TargetNames(const HostRun& run) {
    std::vector<std::string> names;
    for (const auto& target : run.targets)
        names.push_back(target.manifest);
    return names;
}

std::string TextOf(const RecordedTarget& target, const char* key) {
    // A missing key gives a readable marker, so a failed comparison shows that the parameter was
    // absent.
    if (!target.parameters->contains(S(key)))
        return "<absent>";
    return U(target.parameters->getAs<ferrox::StringRef>(S(key)));
}
// Does not look for the key first as TextOf does, so ask only for a parameter the target is known
// to carry.
std::int64_t LongOf(const RecordedTarget& target, const char* key) {
    return target.parameters->getAs<std::int64_t>(S(key));
}
// Null when the key is absent. The pointer is borrowed from the target's parameters, so the run
// has to outlive its use.
System::Object* ObjectOf(const RecordedTarget& target, const char* key) {
    return target.parameters->contains(S(key)) ? target.parameters->get(S(key)).Get() : nullptr;
}
// A response that is missing or carries no validation result also reads as InvalidArgs. Where that
// difference matters, check run.response first.
ValidationResult CodeOf(const HostRun& run) {
    auto* validated = dynamic_cast<ValidatedResponse*>(run.response.Get());
    return validated ? validated->validationResult : ValidationResult::InvalidArgs;
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests
