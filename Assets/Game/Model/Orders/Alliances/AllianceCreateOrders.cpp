// Creating and disbanding an alliance. Creating refuses a founder who cannot pay the creation
// cost and a name that fails the display-name check.
#include "Game/Model/Orders/Alliances/AllianceOrderDescribe.h"

#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Warfare/WarfareRefs.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

using Requester = ::RequesterStateManifest::Context;
using StringList = Plexa::Collections::Generic::LinqList<ferrox::StringRef>;

VORN_ALLIANCE_ORDER_DESCRIBE(AllianceCreateOrder, VORN_ALLIANCECREATEORDER_ARGS, )
VORN_ALLIANCE_ORDER_DESCRIBE(AllianceDisbandOrder, VORN_ALLIANCEDISBANDORDER_ARGS, ,
                             VORN_MY_ALLIANCE_INTERFACE)

// The founder's rules clock, which the new alliance's rules read.
class FounderClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FounderClock, System::Object)
public:
    FounderClock() = default;
    // Must be set before the clock is handed out, because GetUtcTime dereferences it without a
    // test.
    ferrox::Ref<PlayRules> rules;
    // Asks the player's rules on every call, so the alliance follows the founder's time as it
    // moves and no copy of it is kept.
    System::DateTime GetUtcTime() override { return rules->DateTimeUtcNow(); }
    bool HasValidUtcTime() override { return true; }
    // No request is started and the callback is not called, so nothing may wait for it.
    // HasValidUtcTime answers true from the start, which leaves nothing to ask for.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    // The time belongs to the player's rules: setting, freezing or unfreezing it through this
    // interface has no effect.
    void SetUtcTime(System::DateTime) override {}
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(FounderClock) {
    // The interface is named here for the ferrox runtime and in the C++ base list for the
    // compiler; the two have to agree.
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}
void RegisterFounderClock(ferrox::Image& image) {
    ferrox::RegisterClass<FounderClock>(image, "Vorn.Tarnwick.Game.Model.Orders.Alliances");
}

// ---- Create ----

void AllianceCreateOrder::BuildSteps(PipelineBuilder& pipeline,
                                     AbstractPipelineStepsFactory& factory) {
    using My = ::MyAllianceStateManifest::Parameters;
    // The rules of the future alliance are built in this first step, before any alliance exists,
    // because Validate asks them to check the id and the display name. Without player rules the
    // step stops early, allianceRules is not filled, and Validate has to refuse the order.
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) {
             states.playerRules = Requester::GetRules(c);
             states.playerId = Requester::GetPlayerId(c);
             if (!states.playerRules)
                 return;
             states.allianceRules = AllianceRules::New(nullptr, states.playerRules->GetReference());
             ferrox::Ref<FounderClock> clock = ferrox::New<FounderClock>();
             clock->rules = states.playerRules;
             states.allianceRules->SetTimeProvider(clock.Get());
         });
    // An alliance's id is also its name, so this finds out whether the wanted name is taken.
    Step(pipeline, factory, ferrox::ClassOf<::CheckAllianceNameManifest>(),
         {{::CheckAllianceNameManifest::Parameters::GroupId,
           [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.alreadyExists = ::CheckAllianceNameManifest::Context::GetIsExist(c);
         });
    // The founder must not belong to an alliance yet. Only the presence of rules counts, so the
    // lookup is read-only.
    Step(pipeline, factory, ferrox::ClassOf<::MyAllianceStateManifest>(),
         {{My::PlayerId, [this] { return Value(states.playerId); }},
          {My::ReadOnly, [] { return Value(true); }}},
         [this](const ContextRef& c) {
             states.allianceRulesRequester = ::MyAllianceStateManifest::Context::GetRules(c);
         });
}

// The order of the checks decides what the player is told: a founder who is already in an alliance
// and also picks a taken name gets PlayerIsInAllianceAlready.
bool AllianceCreateOrder::Validate() {
    if (states.allianceRulesRequester)
        return Refuse(ValidationResult::PlayerIsInAllianceAlready);
    if (states.alreadyExists)
        return Refuse(ValidationResult::AllianceWithThisNameAlreadyExist);
    // The null tests must stay ahead of the loop below, which dereferences both rules objects.
    if (!states.playerRules || !states.allianceRules ||
        !IsRecruitment(args->recruitmentStatus, args->recruitmentPolicy) ||
        !IsSummaryText(args->banner, args->description))
        return Refuse(ValidationResult::InvalidArgs);
    // All three calls are made while the list is built, before the loop starts; the order of the
    // list only decides which failure is reported. If the id passes, the display name fails and
    // the player is not eligible either, the display-name code is returned. The same string is
    // tested twice, once as id and once as name.
    for (ValidationResult code : {states.allianceRules->ValidateAllianceId(args->allianceId),
                                  states.allianceRules->ValidateDisplayName(args->allianceId),
                                  states.playerRules->IsPlayerEligibleToUseAlliance()})
        if (code != ValidationResult::Passed)
            return Refuse(code);
    // The founder must hold the creation cost.
    if (!states.playerRules->IsEnoughResource(Enums::Resource::HC,
                                              states.playerRules->GetAllianceCreationCostHC()))
        return Refuse(ValidationResult::InvalidArgs);
    return Refuse(ValidationResult::Passed);
}

// Needs a passed Validate, as both rules objects are dereferenced at once. The alliance's state is
// created before it is read back, and the founder enters as Leader, where players who join later
// start as Initiate.
void AllianceCreateOrder::Execute() {
    PlayRules& player = *states.playerRules;
    states.allianceRules->CreateAllianceState(args->allianceId, args->banner,
                                              args->recruitmentStatus, args->recruitmentPolicy,
                                              args->description, states.playerId, &player);
    // Kept because RegisterOwnTargets passes this state to the new group's target and reads the
    // entry requirements from it.
    states.allianceState = states.allianceRules->GetState();
    states.allyState = states.allianceRules->CreateAllyState(
        states.playerId, player.GetPlayerNickname(), AllyRank::Leader, &player);
    // The price is asked for again with the getter that Validate used, so check and payment agree
    // as long as nothing changes it in between. The payment comes last, after both records have
    // been built.
    player.ConsumeHardCurrency(player.GetAllianceCreationCostHC(), {});
}

// Turns what Execute built into targets: the group, the founder's ally record, the cleared lists,
// then the leaderboard entries. It needs allianceState and allyState, so Execute has to run first.
void AllianceCreateOrder::RegisterOwnTargets(TargetsRegister& targets,
                                             AbstractTargetsFactory& factory) {
    // A null or empty id adds no target at all, because the ally record and the leaderboard
    // entries are keyed by it.
    if (!args->allianceId || args->allianceId->GetLength() == 0)
        return;
    ferrox::StringRef group = args->allianceId;
    ferrox::StringRef player = states.playerId;
    auto state = states.allianceState;
    ferrox::Ref<AllyState> ally = states.allyState;
    // This target gets the whole state and no separate group id; the founder goes along as its
    // player.
    Target(targets, factory, ferrox::ClassOf<::NewGroupManifest>(),
           {{::NewGroupManifest::Parameters::PlayerId, [player] { return Value(player); }},
            {::NewGroupManifest::Parameters::GroupState, [state] { return Value(state); }}});
    using W = ::WriteAllyStateManifest::Parameters;
    Target(targets, factory, ferrox::ClassOf<::WriteAllyStateManifest>(),
           {{W::GroupId, [group] { return Value(group); }},
            {W::PlayerId, [player] { return Value(player); }},
            {W::AllyState, [ally] { return Value(ally); }}});
    // The founder is in an alliance now, so his open invites and applications are cleared, as they
    // are for a player who joins by acceptance.
    Target(targets, factory, ferrox::ClassOf<::ClearInvitesListForPlayerManifest>(),
           {{::ClearInvitesListForPlayerManifest::Parameters::PlayerId,
             [player] { return Value(player); }}});
    Target(targets, factory, ferrox::ClassOf<::ClearApplicationsListForPlayerManifest>(),
           {{::ClearApplicationsListForPlayerManifest::Parameters::PlayerId,
             [player] { return Value(player); }}});
    using L = ::SetLeaderboardEntryManifest::Parameters;
    // Both figures are copied now, so the scores are those at registration, even if the state
    // changes before the lambdas are called.
    const std::int64_t level = state->playerLevelRequired;
    const std::int64_t battleRank = state->playerBattleRankRequired;
    // The score is the entry requirement itself: an alliance that asks for level 20 is entered
    // with 20. The second target does the same with the required battle rank.
    Target(targets, factory, ferrox::ClassOf<::SetLeaderboardEntryManifest>(),
           {{L::Leaderboard, [] { return Value(AllianceRules::RANK_BY_REQ_LVL); }},
            {L::Score, [level] { return Value(level); }},
            {L::GroupId, [group] { return Value(group); }}});
    Target(targets, factory, ferrox::ClassOf<::SetLeaderboardEntryManifest>(),
           {{L::Leaderboard, [] { return Value(AllianceRules::RANK_BY_REQ_BR); }},
            {L::Score, [battleRank] { return Value(battleRank); }},
            {L::GroupId, [group] { return Value(group); }}});
    AddPlayerLeaderboardEntries(states.allianceRules.Get(), player, targets, factory);
    // Without a last active season there are no season boards to enter. Each of the two is looked
    // up by its own name and skipped when there is none, and a new alliance starts on them with a
    // score of 0.
    if (states.allianceRules->GetLastActiveSeason()) {
        if (ferrox::StringRef aw = states.allianceRules->GetLastActiveSeasonLeaderboardNameAW())
            AddGroupLeaderboardEntry(aw, player, group, 0, targets, factory);
        if (ferrox::StringRef villains =
                states.allianceRules->GetLastActiveSeasonLeaderboardNameVillains())
            AddGroupLeaderboardEntry(villains, player, group, 0, targets, factory);
    }
}

// ---- Disband ----

void AllianceDisbandOrder::BuildSteps(PipelineBuilder& pipeline,
                                      AbstractPipelineStepsFactory& factory) {
    using A = ::AllianceStateManifest::Parameters;
    using Ally = ::AllyStateManifest::Parameters;
    using M = ::MyAllianceMembersManifest::Parameters;
    // Runs first, because the three lookups below are all keyed by requesterPlayerId. Execute
    // later reads the time slots from the catalogue kept here.
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) {
             states.requesterPlayerId = Requester::GetPlayerId(c);
             states.requesterRules = Requester::GetRules(c);
             states.reference = Requester::GetReference(c);
             // dynamic_cast gives null if the reference is null or is not a System::Object, so
             // referenceObject can be empty while reference is set.
             states.referenceObject =
                 ferrox::ObjectRef(dynamic_cast<System::Object*>(states.reference));
         });
    Step(pipeline, factory, ferrox::ClassOf<::AllyStateManifest>(),
         {{Ally::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {Ally::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::AllianceStateManifest>(),
         {{A::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {A::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.allianceRules = ::AllianceStateManifest::Context::GetRules(c);
         });
    // The members are read before anything is disbanded, because RegisterOwnTargets has to take
    // each of them off the player leaderboards.
    Step(pipeline, factory, ferrox::ClassOf<::MyAllianceMembersManifest>(),
         {{M::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {M::AllianceId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.memberIdList = ::MyAllianceMembersManifest::Context::GetMembers(c);
         });
}

// War is checked before the requester's right to disband, so even a member who has that right is
// refused while it lasts. The code of the last check is returned as it comes, Passed included.
bool AllianceDisbandOrder::Validate() {
    if (NamesAnotherAlliance())
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    if (!states.allianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    if (states.allianceRules->InWar())
        return Refuse(ValidationResult::CantDisbandAllianceDuringWar);
    return Refuse(
        states.allianceRules->IsAllyEligibleToDisbandAlliance(states.requesterAllyState.Get()));
}

// Nothing is disbanded here. This prepares the push and the list of matchmaking tables, and
// RegisterOwnTargets adds the targets that do the removal.
void AllianceDisbandOrder::Execute() {
    ferrox::Ref<Pushes::AllianceDisbandPush> push =
        Pushes::AllianceDisbandPush::New(states.requesterPlayerId);
    push->allianceId = args->allianceId;
    AddPush(states.requesterPlayerId, push);
    // A new list each time, so running Execute again does not pile up ids. With time slots "s1"
    // and "s2" in the catalogue it ends as "s1", "s2" and the debug slot.
    states.removeIds = StringList::New();
    // A catalogue without a time slot table has no slot table the alliance could be in.
    if (const auto* slots = states.reference ? states.reference->TrySortedEntities(
                                                   ferrox::ClassOf<Warfare::TimeSlotRef>())
                                             : nullptr)
        for (auto* entity : *slots)
            if (auto* slot = dynamic_cast<Warfare::TimeSlotRef*>(entity))
                states.removeIds->Add(slot->id);
    // The debug slot is added whatever the catalogue holds, so the list has at least one entry.
    states.removeIds->Add(ferrox::NewString(AllianceRules::TIMESLOT_DEBUG));
}

// Overridden only to log the alliance id before the base class takes over. Both arguments are
// moved into that call and must not be used after it.
void AllianceDisbandOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                             ferrox::Ref<AbstractTargetsFactory> factory) {
    logger->Log("[AllianceDisbandOrder] args.allianceId = %s", args->allianceId);
    AllianceOrder::onRegisterTargets(std::move(targetsRegister), std::move(factory));
}

void AllianceDisbandOrder::RegisterOwnTargets(TargetsRegister& targets,
                                              AbstractTargetsFactory& factory) {
    // As on creation, a null or empty id adds no target of this order's own.
    if (!args->allianceId || args->allianceId->GetLength() == 0)
        return;
    ferrox::StringRef group = args->allianceId;
    ferrox::StringRef requester = states.requesterPlayerId;
    AllianceRules& alliance = *states.allianceRules;
    auto season = alliance.GetLastActiveSeason();
    logger->Log("[AllianceDisbandOrder] null != season: %b", static_cast<bool>(season));
    // The AW and villains boards are looked up separately, so a missing name for one does not keep
    // the alliance on the other. Without a season neither is touched.
    if (season) {
        if (ferrox::StringRef aw = alliance.GetLastActiveSeasonLeaderboardNameAW()) {
            logger->Log("[AllianceDisbandOrder] awLeaderboard=%s", aw);
            RemoveGroupLeaderboardEntry(aw, requester, group, targets, factory);
        } else {
            logger->Log("[AllianceDisbandOrder] awLeaderboard=null!");
        }
        if (ferrox::StringRef villains = alliance.GetLastActiveSeasonLeaderboardNameVillains())
            RemoveGroupLeaderboardEntry(villains, requester, group, targets, factory);
    }
    // Each member gets his own removal, so the work grows with the size of the alliance. A null
    // list skips this part and the rest goes on.
    if (states.memberIdList)
        for (const ferrox::StringRef& member : *states.memberIdList)
            RemovePlayerLeaderboardEntries(&alliance, member, targets, factory);
    // The broadcast addresses the group by its id, and the next target disbands that group. Keep
    // them in this order, so that the members can still be reached if targets are run as
    // registered.
    BroadcastPushes(targets, factory, group);
    Target(
        targets, factory, ferrox::ClassOf<::DisbandGroupManifest>(),
        {{::DisbandGroupManifest::Parameters::PlayerId, [requester] { return Value(requester); }},
         {::DisbandGroupManifest::Parameters::GroupId, [group] { return Value(group); }}});
    using L = ::RemoveLeaderboardEntryManifest::Parameters;
    // AllianceCreateOrder enters each new alliance on these two boards, so a board added there
    // needs its removal here. The name is captured by value, and each target keeps its own after
    // the loop has moved on.
    for (const char* board : {AllianceRules::RANK_BY_REQ_LVL, AllianceRules::RANK_BY_REQ_BR})
        Target(targets, factory, ferrox::ClassOf<::RemoveLeaderboardEntryManifest>(),
               {{L::Leaderboard, [board] { return Value(board); }},
                {L::PlayerId, [requester] { return Value(requester); }},
                {L::GroupId, [group] { return Value(group); }}});
    // The lambda captures this reference to the list and not the order, so the target has the ids
    // Execute collected without going back to `states`.
    ferrox::Ref<StringList> tables = states.removeIds;
    using R = ::RemoveFromAWMatchmakingManifest::Parameters;
    Target(targets, factory, ferrox::ClassOf<::RemoveFromAWMatchmakingManifest>(),
           {{R::Alliance, [group] { return Value(group); }},
            {R::Tables, [tables] { return Value(tables); }}});
    // Since an alliance's id is its name, a history left behind could turn up under a later
    // alliance that takes the same name.
    Target(targets, factory, ferrox::ClassOf<::ClearHistoryManifest>(),
           {{::ClearHistoryManifest::Parameters::GroupId, [group] { return Value(group); }}});
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances
