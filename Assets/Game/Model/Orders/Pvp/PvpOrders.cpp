/*
 * Finds PvP opponents for a player, opens a solo or social mission against one of them, and checks
 * the team set-up orders that come before the fight. Each order's pipeline steps copy rules,
 * reference data and ids from their contexts into the order's states, and Validate and Execute
 * then work from those states. The start and set-up orders refuse everything when the requester's
 * rules were not filled in, so their steps have to run before Validate. The search and the start
 * are tied by the opponent list: Execute of the search stores it in the requester's rules, and the
 * start order looks its bots and their ratings up there. After a start, a missing set of defender
 * rules is what marks the opponent as a bot.
 */
#include "Game/Model/Orders/Pvp/PvpOrders.h"

#include "ClientKit/Orders/OrderLoggers.h"
#include "Game/Model/Orders/Directive/OrderParts.h"
#include "Game/Model/Orders/Pvp/PvpBattleOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Orders {

using ClientKit::Orders::AbstractPipelineStepsFactory;
using ClientKit::Orders::AbstractTargetsFactory;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ResponseFactory;
namespace Ex = Tutorial::Exclusions;

namespace {
// Calls Ctor explicitly after allocation, because the orders set their response factory, args and
// states in Ctor and not in the C++ constructor.
template <class T> ferrox::Ref<T> Made() {
    ferrox::Ref<T> made = ferrox::New<T>();
    made->Ctor();
    return made;
}
} // namespace

FERROX_DESCRIBE(FindPvpOpponentOrderResponse) {
    VORN_FINDPVPOPPONENTORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&FindPvpOpponentOrderResponse::Ctor>();
}
// Goes through Made so that Ctor has run before the response factory hands the object to the
// order.
ferrox::Ref<FindPvpOpponentOrderResponse> FindPvpOpponentOrderResponse::New() {
    return Made<FindPvpOpponentOrderResponse>();
}

FERROX_DESCRIBE(FindPvpOpponentOrder::Args){
    VORN_FINDPVPOPPONENTORDER_ARGS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(FindPvpOpponentOrder) {
    FERROX_RECORD_FIELD(ferrox::Ref<FindPvpOpponentOrder::Args>, args, ferrox::kFieldPublic)
    builder
        .Constructor<static_cast<void (FindPvpOpponentOrder::*)()>(&FindPvpOpponentOrder::Ctor)>();
}

// Also puts the order back to a blank state: new args and empty states, so nothing from an earlier
// run can reach Execute.
void FindPvpOpponentOrder::Ctor() {
    // The class created here has to match the one Execute asks for with
    // Result<FindPvpOpponentOrderResponse>(); change both together.
    PvPOrder::Ctor(ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(FindPvpOpponentOrderResponse::New()); }));
    args = ferrox::New<Args>();
    states = States{};
}
ferrox::Ref<FindPvpOpponentOrder> FindPvpOpponentOrder::New() {
    return Made<FindPvpOpponentOrder>();
}

// The server makes up bots for every opponent the matchmaker does not find: the count a client
// asks for is at most kMaxOpponents, and not negative (0 keeps the real opponents only).
bool FindPvpOpponentOrder::Validate() {
    constexpr std::int32_t kMaxOpponents = 100;
    // Both bounds are inclusive: 0 and 100 pass, -1 and 101 give InvalidArgs. The null test on
    // args comes first because the count is read through it, and Execute reads it again without a
    // test.
    const bool ok = args && args->count >= 0 && args->count <= kMaxOpponents;
    Result<ValidatedResponse>()->validationResult =
        ok ? Terms::ValidationResult::Passed : Terms::ValidationResult::InvalidArgs;
    return ok;
}

// Adds two steps whose order matters: the matchmaker step computes its rating window from the
// rules and reference data that the requester step stores.
void FindPvpOpponentOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                           ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    // This step takes no parameters, hence the nullptr; it only reads its context.
    Parts::AddStep<::RequesterStateManifest>(
        builder, factory, this, nullptr,
        [](FindPvpOpponentOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.playRules = ::RequesterStateManifest::Context::GetRules(c);
            o->states.reference = ::RequesterStateManifest::Context::GetReference(c);
            // The reference is kept as a raw interface pointer, which owns nothing. This second
            // handle to the same object holds it for as long as the states do; the dynamic_cast is
            // needed to get from the interface to the object, and gives null for a null reference.
            o->states.referenceObject =
                ferrox::ObjectRef(dynamic_cast<System::Object*>(o->states.reference));
        });
    // The one search attempt, built when the step runs (after the requester's context).
    Parts::AddStep<::MatchmakerManifest>(
        builder, factory, this,
        [](FindPvpOpponentOrder* o, ferrox::Ref<Parameters> p) {
            // Throws instead of searching with made-up figures: without the rules there is no
            // rating, and without the reference there is no spread.
            if (!o->states.playRules || !o->states.reference)
                ferrox::corlib::ThrowInvalidOperation(
                    "FindPvpOpponentOrder needs the requester's rules and reference data");
            ferrox::Ref<State::PlayState> state = o->states.playRules->GetPlayState();
            auto game = o->states.reference->Get<Reference::Game::GameRef>(
                ferrox::NewString("default").Get());
            // A missing play state counts as rating 0, and missing game tuning as spread 0, which
            // narrows the window to the exact rating.
            const std::int64_t rating = state ? state->matchmakingRating : 0;
            const std::int64_t spread = game ? game->maxPvpInfDifference : 0;
            // The exclusion overwrites the count in args itself, not a local copy, so the search
            // and the later bot fill in Execute both use the forced number. A forced count below 1
            // is ignored and the sent count stays.
            if (auto force =
                    o->states.playRules->GetExclusions()->Get<Ex::Game_ForcePvpOpponentsCount>())
                if (force->count >= 1)
                    o->args->count = force->count;
            // The sums are made in 64 bits and cut to the 32-bit range only here, so they cannot
            // wrap. A rating of 1200 with a spread of 300 searches 900 to 1500; an upper end of
            // 3000000000 becomes 2147483647.
            auto clamp = [](std::int64_t v) {
                return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
            };
            using Attempt = Game::Orders::MatchmakingSearchAttempt;
            auto attempts = Plexa::Collections::Generic::LinqList<ferrox::Ref<Attempt>>::New();
            attempts->Add(
                Attempt::New(clamp(rating - spread), clamp(rating + spread), o->args->count));
            Parts::Put(p, ::MatchmakerManifest::Parameters::Attempts,
                       ferrox::ObjectRef(attempts.Get()));
        },
        [](FindPvpOpponentOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.opponents = ::MatchmakerManifest::Context::GetOpponents(c);
        });
}

// Turns the matchmaker's finds into opponents, fills up with bots to the requested count, then
// stores the list in the rules and returns it.
void FindPvpOpponentOrder::Execute() {
    if (!states.playRules)
        ferrox::corlib::ThrowInvalidOperation("FindPvpOpponentOrder needs the requester's rules");
    Rules::PlayRules& rules = *states.playRules;
    std::vector<ferrox::Ref<State::Pvp::PvpOpponent>> found;
    // With the bots-only exclusion the matchmaker's finds are dropped here, so found stays empty
    // and every requested opponent is a bot.
    if (states.opponents && !rules.GetExclusions()->Has<Ex::Game_UsePvpBotsOnly>()) {
        // The entries are copied into the list type that CreatePvpOpponents takes; only the list
        // is new, the entries are the same ones.
        auto copy = PvpTypes::OpponentStates::Element::New();
        for (const auto& entry : *states.opponents)
            copy->Add(entry);
        found = rules.CreatePvpOpponents(copy);
    }
    // Both sides are widened to a signed type before subtracting, because size() is unsigned and
    // more finds than requested would otherwise wrap to a huge number. A count of 10 with 4 finds
    // gives 6 bots; a count of 3 with 5 finds gives -2, so no bots, and all 5 finds stay.
    const std::int64_t missing =
        static_cast<std::int64_t>(args->count) - static_cast<std::int64_t>(found.size());
    if (missing > 0)
        for (const auto& bot : rules.CreateFakePvpOpponents(static_cast<std::int32_t>(missing)))
            found.push_back(bot);
    auto list = PvpTypes::Opponents::Element::New();
    for (const auto& opponent : found)
        list->Add(opponent);
    // Storing the list is what makes a later start possible: StartPvpMissionOrder accepts a bot
    // only if it is in the player's stored opponents, and takes the rating from there.
    rules.SetPvpOpponents(list);
    Result<FindPvpOpponentOrderResponse>()->opponents = list;
}

void FindPvpOpponentOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                             ferrox::Ref<AbstractTargetsFactory> factory) {
    Parts::AddResponseTarget(targetsRegister, factory, this);
}

// ---- StartPvpMissionOrder ----

FERROX_DESCRIBE(StartPvpMissionOrderResponse) {
    VORN_STARTPVPMISSIONORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&StartPvpMissionOrderResponse::Ctor>();
}
ferrox::Ref<StartPvpMissionOrderResponse> StartPvpMissionOrderResponse::New() {
    return Made<StartPvpMissionOrderResponse>();
}
FERROX_DESCRIBE(StartPvpMissionOrder::Args){
    VORN_STARTPVPMISSIONORDER_ARGS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(StartPvpMissionOrder) {
    FERROX_RECORD_FIELD(ferrox::Ref<StartPvpMissionOrder::Args>, args, ferrox::kFieldPublic)
    builder
        .Constructor<static_cast<void (StartPvpMissionOrder::*)()>(&StartPvpMissionOrder::Ctor)>();
}

// Args are created here because onBuildPipeline already reads them, before any step has run.
void StartPvpMissionOrder::Ctor() {
    PvPOrder::Ctor(ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(StartPvpMissionOrderResponse::New()); }));
    args = ferrox::New<Args>();
    states = States{};
}
ferrox::Ref<StartPvpMissionOrder> StartPvpMissionOrder::New() {
    return Made<StartPvpMissionOrder>();
}

// Matches the marker anywhere in the id, not just at its beginning; a null id is not a bot.
bool StartPvpMissionOrder::IsBot(const ferrox::StringRef& playerId) {
    return playerId && playerId->ToUtf8().find("##robot_") != std::string::npos;
}

// The server opens a mission only against an opponent it can load: a bot among the requester's
// own stored opponents, or a player whose state the backend found and who is not the requester.
// The type is one of the two mission kinds, and the rating sent for the defender is the one the
// server knows: the influence reward of every attack compares with it, so a client choosing it
// would choose what he wins and what the defender loses.
bool StartPvpMissionOrder::Validate() {
    using State::Pvp::PvpType;
    // A null id becomes an empty string, so one test below refuses both.
    const std::string defender = args->defenderId ? args->defenderId->ToUtf8() : std::string();
    bool ok = (args->type == PvpType::SOLO || args->type == PvpType::SOCIAL) && !defender.empty() &&
              args->defenderMMR >= 0 && states.attackerRules &&
              !(states.attackerId && states.attackerId->ToUtf8() == defender);
    // Stays null for a real player who is not in the stored list. That alone does not refuse the
    // start; it only changes where the known rating comes from.
    ferrox::Ref<State::Pvp::PvpOpponent> offered;
    // An id with the bot marker matches only an entry that carries bot data, since Execute builds
    // the bot from it. For other ids the entry is enough.
    if (ok)
        for (const auto& candidate : states.attackerRules->GetPvpOpponents())
            if (candidate && candidate->id && candidate->id->ToUtf8() == defender &&
                (candidate->bot || !IsBot(args->defenderId))) {
                offered = candidate;
                break;
            }
    // A bot has no loaded state, so its list entry has to vouch for it; a real player needs the
    // rules that the player state step loaded.
    if (ok && IsBot(args->defenderId))
        ok = static_cast<bool>(offered);
    else if (ok)
        ok = static_cast<bool>(states.defenderRules);
    // The rating sent must be equal to the known one, not just close: for an opponent offered at
    // 1500, a sent 1400 gives InvalidArgs. An unknown rating is -1 and can never match, because
    // defenderMMR was already required to be 0 or more.
    if (ok)
        ok = KnownDefenderRating(offered.Get()) == args->defenderMMR;
    Result<ValidatedResponse>()->validationResult =
        ok ? Terms::ValidationResult::Passed : Terms::ValidationResult::InvalidArgs;
    return ok;
}

// The rating the defender was offered with by the search, else a loaded player's own; -1 when
// the server knows none.
std::int64_t StartPvpMissionOrder::KnownDefenderRating(State::Pvp::PvpOpponent* offered) const {
    // The offered rating goes before the live one. A player offered at 1500 who has since climbed
    // to 1560 must still be sent as 1500, the figure the search returned.
    if (offered && offered->state)
        return offered->state->rating;
    if (offered && offered->bot)
        return -1; // a bot is known only by what it was offered with
    ferrox::Ref<State::PlayState> played =
        states.defenderRules ? states.defenderRules->GetPlayState() : nullptr;
    return played ? played->matchmakingRating : -1;
}

// The list of steps depends on args at build time: the mission type, the bot marker and the
// defender's alliance id each decide whether a step is added. The lambdas run later, and can
// therefore use what earlier steps stored.
void StartPvpMissionOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                           ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    using Requester = ::RequesterStateManifest;
    Parts::AddStep<Requester>(builder, factory, this, nullptr,
                              [](StartPvpMissionOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
                                  o->states.attackerRules = Requester::Context::GetRules(c);
                                  o->states.attackerId = Requester::Context::GetPlayerId(c);
                                  o->states.reference = Requester::Context::GetReference(c);
                                  o->states.referenceObject = ferrox::ObjectRef(
                                      dynamic_cast<System::Object*>(o->states.reference));
                              });
    if (args->type == State::Pvp::PvpType::SOCIAL) {
        Parts::AddStep<Requester>(
            builder, factory, this, nullptr,
            [](StartPvpMissionOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
                o->states.attackerId = Requester::Context::GetPlayerId(c);
            });
        using Mine = ::MyAllianceStateManifest;
        Parts::AddStep<Mine>(
            builder, factory, this,
            [](StartPvpMissionOrder* o, ferrox::Ref<Parameters> p) {
                // Read when the step runs, so the requester step has to come first; at build time
                // attackerId is still empty.
                Parts::Put(p, Mine::Parameters::PlayerId, o->states.attackerId);
                Parts::Put(p, Mine::Parameters::ReadOnly, ferrox::corlib::ToObject(true));
            },
            [](StartPvpMissionOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
                o->states.attackerAlliance = Mine::Context::GetGroupName(c);
                // Without an alliance name the ally count keeps its initial value instead of
                // taking a group size from the context.
                if (o->states.attackerAlliance && o->states.attackerAlliance->GetLength() > 0)
                    o->states.attackerAllyCount = Mine::Context::GetGroupSize(c);
            });
    }
    // No state is loaded for a bot. Its defenderRules stay null, and Execute takes the bot branch
    // on exactly that.
    if (IsBot(args->defenderId))
        return;
    Parts::AddStep<::PlayerStateManifest>(
        builder, factory, this,
        [](StartPvpMissionOrder* o, ferrox::Ref<Parameters> p) {
            Parts::Put(p, ::PlayerStateManifest::Parameters::PlayerId, o->args->defenderId);
        },
        [](StartPvpMissionOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.defenderRules = ::PlayerStateManifest::Context::GetRules(c);
        });
    // A defender without an alliance needs no further step, and defenderAllyCount keeps its
    // initial value.
    if (!args->defenderAllianceId || args->defenderAllianceId->GetLength() == 0)
        return;
    Parts::AddStep<::AllianceStateManifest>(
        builder, factory, this,
        [](StartPvpMissionOrder* o, ferrox::Ref<Parameters> p) {
            using Keys = ::AllyStateManifest::Parameters;
            Parts::Put(p, Keys::PlayerId, o->args->defenderId);
            Parts::Put(p, Keys::GroupId, o->args->defenderAllianceId);
        },
        [](StartPvpMissionOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.defenderAllyCount = ::AllianceStateManifest::Context::GetGroupSize(c);
        });
}

// Opens the mission through the attacker's rules, with the loaded defender or with a bot built on
// the spot, then writes the opponent's id and rating into it.
void StartPvpMissionOrder::Execute() {
    if (!states.attackerRules)
        ferrox::corlib::ThrowInvalidOperation("StartPvpMissionOrder needs the attacker's rules");
    Rules::PlayRules& attacker = *states.attackerRules;
    auto* log = static_cast<ClientKit::Orders::IOrderLogger*>(logger.Get());
    const bool solo = args->type == State::Pvp::PvpType::SOLO;
    if (states.defenderRules) {
        if (solo)
            attacker.StartPvpMission(states.defenderRules.Get(), log);
        else
            attacker.StartSocialPvpMission(states.defenderRules.Get(), states.attackerAllyCount,
                                           states.defenderAllyCount, log);
    } else {
        // A bot: fresh rules over the game tuning, reading the attacker's clock (a bot's rules
        // without one would read the machine's clock, not the requester's).
        auto game = states.reference ? states.reference->Get<Reference::Game::GameRef>(
                                           ferrox::NewString("default").Get())
                                     : nullptr;
        // The bot's rules go into the same field as a loaded player's, so after this point a set
        // defenderRules no longer means a real player.
        states.defenderRules =
            Rules::PlayRules::New(game, states.reference, attacker.GetTimeProvider(), nullptr);
        // Looks the entry up again, since Validate keeps its own match in a local variable. The
        // bot data is needed to fill the fresh rules, so a missing entry or one without it throws
        // before any mission starts.
        ferrox::Ref<State::Pvp::PvpOpponent> opponent;
        const std::string wanted = args->defenderId ? args->defenderId->ToUtf8() : std::string();
        for (const auto& candidate : attacker.GetPvpOpponents())
            if (candidate->id && candidate->id->ToUtf8() == wanted) {
                opponent = candidate;
                break;
            }
        if (!opponent || !opponent->bot)
            ferrox::corlib::ThrowInvalidOperation("StartPvpMissionOrder: no opponent " + wanted +
                                                  " among the player's opponents");
        // Must come before the mission starts: until then the new rules hold no state for the bot.
        states.defenderRules->AssignBotPlayState(opponent->bot);
        // The solo call also takes the opponent entry. The social call passes a fixed defender
        // ally count of 2, because no alliance step runs for a bot and defenderAllyCount was never
        // filled.
        if (solo)
            attacker.StartPvpMissionWithBots(states.defenderRules.Get(), opponent, log);
        else
            attacker.StartSocialPvpMission(states.defenderRules.Get(), states.attackerAllyCount, 2,
                                           log);
    }
    // Read back from the rules, as both branches open the mission there. If none is active,
    // nothing is written and the response carries a null mission.
    ferrox::Ref<State::Pvp::PvpMissionState> mission = attacker.GetActivePvpMission();
    if (mission) {
        // The attack and finish orders compare the id they are sent with against this one, so it
        // has to be the id exactly as the client sent it. The rating beside it is the one Validate
        // matched with the server's own.
        mission->opponentId = args->defenderId;
        mission->defenderInfluenceRank = args->defenderMMR;
    }
    Result<StartPvpMissionOrderResponse>()->missionState = mission;
}

void StartPvpMissionOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                             ferrox::Ref<AbstractTargetsFactory> factory) {
    Parts::AddResponseTarget(targetsRegister, factory, this);
}

// ---- Team set-up orders ----

FERROX_DESCRIBE(PvpSetupOrder) {}
void PvpSetupOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                      ferrox::Ref<AbstractTargetsFactory> factory) {
    Parts::AddResponseTarget(targetsRegister, factory, this);
}
// Shared by the set-up orders: one requester step gives their Validate methods the rules and
// reference data they check against.
void PvpSetupOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                    ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    Parts::AddStep<::RequesterStateManifest>(
        builder, factory, this, nullptr,
        [](PvpSetupOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.rules = ::RequesterStateManifest::Context::GetRules(c);
            o->states.reference = ::RequesterStateManifest::Context::GetReference(c);
            o->states.referenceObject =
                ferrox::ObjectRef(dynamic_cast<System::Object*>(o->states.reference));
        });
}

// Writes the reflection data, Ctor and New for a set-up order that has Args. Ctor runs the base
// Ctor first and then creates args, which the Validate methods read without a null test.
// DeployPvpAgentsOrder has no Args and is therefore written out by hand below.
#define VORN_PVP_SETUP_DEFINE(Name_, ArgsFields_)                                                  \
    FERROX_DESCRIBE(Name_::Args){ArgsFields_(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Name_) {        \
        FERROX_RECORD_FIELD(ferrox::Ref<Name_::Args>, args, ferrox::kFieldPublic)                  \
        builder.Constructor<static_cast<void (Name_::*)()>(&Name_::Ctor)>();                       \
    }                                                                                              \
    void Name_::Ctor() {                                                                           \
        PvpSetupOrder::Ctor();                                                                     \
        args = ferrox::New<Args>();                                                                \
    }                                                                                              \
    ferrox::Ref<Name_> Name_::New() {                                                              \
        return Made<Name_>();                                                                      \
    }
VORN_PVP_SETUP_DEFINE(AssignAgentToSlotOrder, VORN_ASSIGNAGENTTOSLOTORDER_ARGS)
VORN_PVP_SETUP_DEFINE(AssignPvpGearOrder, VORN_ASSIGNPVPGEARORDER_ARGS)
namespace {
// Records the verdict in the response and returns the same value, so a Validate can end in one
// statement and the two can never disagree.
bool AnswerPvp(PvPOrder& order, bool passed) {
    order.Result<PvPResponse>()->validationResult =
        passed ? Terms::ValidationResult::Passed : Terms::ValidationResult::InvalidArgs;
    return passed;
}
} // namespace

// The set-up orders change nothing, but what they report must be the player's own: an agent he
// owns put into a slot of his team, a gear he holds.
bool AssignAgentToSlotOrder::Validate() {
    // The play state is tested before the team preset is asked for, as the preset belongs to the
    // player's state.
    if (!states.rules || !states.rules->GetPlayState())
        return AnswerPvp(*this, false);
    ferrox::Ref<State::Teams::TeamPreset> team = states.rules->GetActiveTeamPreset();
    // Valid slots run from 0 to Count() - 1: with three passports, 2 passes and 3 does not.
    const bool slot = team && team->agentPassports && args->slotId >= 0 &&
                      args->slotId < team->agentPassports->Count();
    // The empty passport is refused as an agent, so this order cannot be used to clear a slot.
    const bool agent = args->agentId != Rules::PlayConst::EMPTY_PASSPORT &&
                       states.rules->GetAgentState(args->agentId);
    // The same agent is not put into a second slot of the team.
    bool elsewhere = false;
    // Runs only for a valid slot, which also guarantees that the passport list exists. With
    // passports 7, empty, 9, putting agent 9 into slot 1 is refused because slot 2 holds it;
    // putting it into slot 2 again passes, since the target slot is skipped.
    if (slot)
        for (std::int32_t i = 0; i < team->agentPassports->Count(); ++i)
            elsewhere = elsewhere ||
                        (i != args->slotId && team->agentPassports->get_Item(i) == args->agentId);
    return AnswerPvp(*this, slot && agent && !elsewhere);
}

bool IsPvpTeamDeployable(Rules::PlayRules& rules) {
    // The agents go in only for a running mission, and only the requester's own, each once,
    // at least one.
    ferrox::Ref<State::PlayState> play = rules.GetPlayState();
    // The preset is fetched only when there is a play state; otherwise team stays null and the
    // checks below fail.
    ferrox::Ref<State::Teams::TeamPreset> team = play ? rules.GetActiveTeamPreset() : nullptr;
    bool ok = play && play->pvpMission && team && team->agentPassports;
    std::vector<std::int32_t> seen;
    // The loop stops at the first bad passport, since ok is part of its condition. Passports 7,
    // empty, 9 pass; 7, 7 fails on the second entry.
    for (std::int32_t i = 0; ok && i < team->agentPassports->Count(); ++i) {
        const std::int32_t passport = team->agentPassports->get_Item(i);
        // Empty slots are allowed and are not recorded in seen, so several of them do not count as
        // duplicates.
        if (passport == Rules::PlayConst::EMPTY_PASSPORT)
            continue;
        ok = rules.GetAgentState(passport) &&
             std::find(seen.begin(), seen.end(), passport) == seen.end();
        seen.push_back(passport);
    }
    // A team with only empty slots gets through the loop with ok still true; the test on seen is
    // what refuses it.
    return ok && !seen.empty();
}

bool DeployPvpAgentsOrder::Validate() {
    return AnswerPvp(*this, states.rules && IsPvpTeamDeployable(*states.rules));
}

bool AssignPvpGearOrder::Validate() {
    // A missing reference, a null gear id and an id the reference does not know all end as a null
    // gear, which gives InvalidArgs below.
    ferrox::Ref<Reference::Gear::GearRef> gear =
        states.reference && args->gearId
            ? states.reference->Get<Reference::Gear::GearRef>(args->gearId.Get())
            : nullptr;
    return AnswerPvp(*this, states.rules && states.rules->GetPlayState() && gear &&
                                states.rules->GetInventoryItemCount(gear.Get()) >= 1);
}

FERROX_DESCRIBE(DeployPvpAgentsOrder) {
    // The cast names the exact Ctor signature, so an overload that takes arguments cannot make the
    // expression ambiguous.
    builder
        .Constructor<static_cast<void (DeployPvpAgentsOrder::*)()>(&DeployPvpAgentsOrder::Ctor)>();
}
ferrox::Ref<DeployPvpAgentsOrder> DeployPvpAgentsOrder::New() {
    return Made<DeployPvpAgentsOrder>();
}

// Registers the search, start and set-up classes under one namespace name, then passes the same
// image on for the battle orders, so a caller needs only this one function for both groups.
void RegisterPvpOrderClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders";
    ferrox::RegisterClass<FindPvpOpponentOrderResponse>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, FindPvpOpponentOrder)
    ferrox::RegisterClass<StartPvpMissionOrderResponse>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, StartPvpMissionOrder)
    ferrox::RegisterClass<PvpSetupOrder>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, AssignAgentToSlotOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, AssignPvpGearOrder)
    ferrox::RegisterClass<DeployPvpAgentsOrder>(image, ns);
    RegisterPvpBattleOrderClasses(image);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
