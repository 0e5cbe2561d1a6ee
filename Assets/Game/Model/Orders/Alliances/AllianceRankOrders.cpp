// Changing a member's rank and the recruitment policy.
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Orders/Alliances/AllianceOrderDescribe.h"
#include "Game/Model/Reference/Player/PlayerLevelupRef.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

using Requester = ::RequesterStateManifest::Context;
using MyContext = ::MyAllianceStateManifest::Context;

VORN_ALLIANCE_ORDER_DESCRIBE(AllianceChangeRankOrder, VORN_ALLIANCECHANGERANKORDER_ARGS,
                             VORN_RESPONSE_FACTORY(AllianceChangeRankOrderResponse),
                             VORN_MY_ALLIANCE_INTERFACE)
VORN_ALLIANCE_ORDER_DESCRIBE(AllianceChangeRecruitmentPolicyOrder,
                             VORN_ALLIANCECHANGERECRUITMENTPOLICYORDER_ARGS, ,
                             VORN_MY_ALLIANCE_INTERFACE)

// ---- Rank ----

void AllianceChangeRankOrder::BuildSteps(PipelineBuilder& pipeline,
                                         AbstractPipelineStepsFactory& factory) {
    using My = ::MyAllianceStateManifest::Parameters;
    using Ally = ::AllyStateManifest::Parameters;
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) { states.requesterPlayerId = Requester::GetPlayerId(c); });
    Step(pipeline, factory, ferrox::ClassOf<::MyAllianceStateManifest>(),
         {{My::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {My::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllianceRules = MyContext::GetRules(c);
             states.allianceId = MyContext::GetGroupName(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::AllyStateManifest>(),
         {{Ally::PlayerId, [this] { return Value(args->targetAllyId); }},
          {Ally::GroupId, [this] { return Value(states.allianceId); }}},
         [this](const ContextRef& c) {
             states.targetAllyState = ::AllyStateManifest::Context::GetState(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::PlayerStateManifest>(),
         {{::PlayerStateManifest::Parameters::PlayerId,
           [this] { return Value(args->targetAllyId); }}},
         [this](const ContextRef& c) {
             states.targetPlayerRules = ::PlayerStateManifest::Context::GetRules(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::AllyStateManifest>(),
         {{Ally::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {Ally::GroupId, [this] { return Value(states.allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
         });
}

bool AllianceChangeRankOrder::Validate() {
    if (NamesAnotherAlliance())
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    if (!IsGivenRank(args->newRank))
        return Refuse(ValidationResult::NewRankIsInvalid);
    if (!states.requesterAllianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    return Refuse(states.requesterAllianceRules->IsAllyEligibleToChangeRankForOtherAlly(
        states.requesterAllyState.Get(), states.targetAllyState.Get(), args->newRank));
}

void AllianceChangeRankOrder::Execute() {
    ferrox::Ref<Pushes::AllianceRankChangedPush> push =
        states.requesterAllianceRules->ChangeRankOrder(states.requesterAllyState.Get(),
                                                       states.targetAllyState.Get(), args->newRank);
    AddPush(args->targetAllyId, push);
    states.historyEntry = push->historyEntry;
    ferrox::Ref<AllianceChangeRankOrderResponse> result = Result<AllianceChangeRankOrderResponse>();
    RecordRevision(push->revision);
    result->historyEntry = states.historyEntry;
}

void AllianceChangeRankOrder::RegisterOwnTargets(TargetsRegister& targets,
                                                 AbstractTargetsFactory& factory) {
    ferrox::StringRef group = states.allianceId;
    ferrox::StringRef requester = states.requesterPlayerId;
    ferrox::StringRef target = args->targetAllyId;
    if (args->newRank == AllyRank::Leader) {
        using O = ::ChangeGroupOwnerManifest::Parameters;
        Target(targets, factory, ferrox::ClassOf<::ChangeGroupOwnerManifest>(),
               {{O::GroupId, [group] { return Value(group); }},
                {O::PlayerId, [requester] { return Value(requester); }},
                {O::NewOwnerId, [target] { return Value(target); }}});
    }
    BroadcastPushes(targets, factory, group);
    History(targets, factory, group, states.historyEntry);
    if (states.rankChangedMail)
        Mail(targets, factory, target, "Alliance Change Rank Mail", Value(states.rankChangedMail),
             Value(states.rankChangedMail->GetTags()),
             states.targetPlayerRules->DateTimeUtcNow().AddDays(30));
}

// ---- Recruitment policy ----

void AllianceChangeRecruitmentPolicyOrder::BuildSteps(PipelineBuilder& pipeline,
                                                      AbstractPipelineStepsFactory& factory) {
    using My = ::MyAllianceStateManifest::Parameters;
    using Ally = ::AllyStateManifest::Parameters;
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) { states.requesterPlayerId = Requester::GetPlayerId(c); });
    Step(pipeline, factory, ferrox::ClassOf<::MyAllianceStateManifest>(),
         {{My::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {My::SaveStatus, [] { return Value(true); }},
          {My::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllianceRules = MyContext::GetRules(c);
             states.allianceId = MyContext::GetGroupName(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::AllyStateManifest>(),
         {{Ally::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {Ally::GroupId, [this] { return Value(states.allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
         });
}

namespace {
// The highest value of `field` over the reference data's entities of class T (0 without any:
// the reference's list of a class it holds no entity of raises, so it is not asked for one).
template <class T, class F> std::int32_t HighestOf(IReferencePtr reference, F field) {
    std::int32_t highest = 0;
    if (const auto* all = reference ? reference->TrySortedEntities(ferrox::ClassOf<T>()) : nullptr)
        for (const auto* entity : *all)
            if (const auto* typed = dynamic_cast<const T*>(entity))
                highest = std::max(highest, field(*typed));
    return highest;
}
} // namespace

// The requirements a new member must meet stay within what a player can reach: the player
// level table's top level and the top influence rank.
bool AllianceChangeRecruitmentPolicyOrder::Validate() {
    if (NamesAnotherAlliance())
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    if (!IsRecruitment(args->recruitmentStatus, args->recruitmentPolicy) ||
        args->playerLevelRequired < 0 || args->playerBattleRankRequired < 0)
        return Refuse(ValidationResult::InvalidArgs);
    if (!states.requesterAllianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    IReferencePtr reference = states.requesterAllianceRules->GetReference();
    const std::int32_t topLevel =
        HighestOf<::Vorn::Tarnwick::Game::Model::Reference::Player::PlayerLevelupRef>(
            reference,
            [](const ::Vorn::Tarnwick::Game::Model::Reference::Player::PlayerLevelupRef& r) {
                return r.level;
            });
    const std::int32_t topRank =
        HighestOf<::Vorn::Tarnwick::Game::Model::Reference::Pvp::InfluenceRankRef>(
            reference,
            [](const ::Vorn::Tarnwick::Game::Model::Reference::Pvp::InfluenceRankRef& r) {
                return r.rank;
            });
    // A table the alliance's reference data does not hold sets no bound.
    if ((topLevel > 0 && args->playerLevelRequired > topLevel) ||
        (topRank > 0 && args->playerBattleRankRequired > topRank))
        return Refuse(ValidationResult::InvalidArgs);
    return Refuse(states.requesterAllianceRules->IsAllyEligibleToChangeSummary(
        states.requesterAllyState.Get()));
}

void AllianceChangeRecruitmentPolicyOrder::Execute() {
    ferrox::Ref<Pushes::AlliancePolicyChangedPush> push =
        states.requesterAllianceRules->ChangeRecruitmentPolicy(
            states.requesterAllyState.Get(), args->recruitmentStatus, args->recruitmentPolicy,
            args->playerLevelRequired, args->playerBattleRankRequired);
    AddPush(states.requesterPlayerId, push);
    states.historyEntry = push->historyEntry;
}

void AllianceChangeRecruitmentPolicyOrder::RegisterOwnTargets(TargetsRegister& targets,
                                                              AbstractTargetsFactory& factory) {
    ferrox::StringRef group = states.allianceId;
    BroadcastPushes(targets, factory, group);
    History(targets, factory, states.requesterAllianceRules->GetState()->name, states.historyEntry);
    using L = ::SetLeaderboardEntryManifest::Parameters;
    const std::int64_t level = args->playerLevelRequired;
    const std::int64_t battleRank = args->playerBattleRankRequired;
    Target(targets, factory, ferrox::ClassOf<::SetLeaderboardEntryManifest>(),
           {{L::Leaderboard, [] { return Value(AllianceRules::RANK_BY_REQ_LVL); }},
            {L::Score, [level] { return Value(level); }},
            {L::GroupId, [group] { return Value(group); }}});
    Target(targets, factory, ferrox::ClassOf<::SetLeaderboardEntryManifest>(),
           {{L::Leaderboard, [] { return Value(AllianceRules::RANK_BY_REQ_BR); }},
            {L::Score, [battleRank] { return Value(battleRank); }},
            {L::GroupId, [group] { return Value(group); }}});
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances
