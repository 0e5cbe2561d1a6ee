// Donating, the history page, renaming and the summary. The donation refuses more than the
// daily limit still allows; renaming refuses a requester who cannot pay and a name that fails
// the display-name check.
#include "Game/Model/Orders/Alliances/AllianceOrderDescribe.h"

#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/StateDates.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

using Requester = ::RequesterStateManifest::Context;
using MyContext = ::MyAllianceStateManifest::Context;

// Three of these orders load the requester, his alliance and his member record through one shared
// helper, while the history order reads a page in two steps of its own. Validate refuses missing
// rules before anything dereferences them. Execute then changes the loaded rules objects and
// leaves in `states` what RegisterOwnTargets needs: converted amounts for the leaderboards, or a
// push for the alliance channel. The history order only fills its response and registers nothing.
VORN_ALLIANCE_ORDER_DESCRIBE(AllianceDonationOrder, VORN_ALLIANCEDONATIONORDER_ARGS, ,
                             VORN_MY_ALLIANCE_INTERFACE)
VORN_ALLIANCE_ORDER_DESCRIBE(AllianceHistoryOrder, VORN_ALLIANCEHISTORYORDER_ARGS,
                             VORN_RESPONSE_FACTORY(AllianceHistoryOrderResponse),
                             VORN_MY_ALLIANCE_INTERFACE)
VORN_ALLIANCE_ORDER_DESCRIBE(ChangeAllianceNameOrder, VORN_CHANGEALLIANCENAMEORDER_ARGS, ,
                             VORN_MY_ALLIANCE_INTERFACE)
VORN_ALLIANCE_ORDER_DESCRIBE(ChangeAllianceSummaryOrder, VORN_CHANGEALLIANCESUMMARYORDER_ARGS, ,
                             VORN_MY_ALLIANCE_INTERFACE)

namespace {
// Steps 1 to 3 of the orders on the requester's own alliance: the requester, his alliance (its
// group name) and his member record in it.
template <class O>
void OwnAllianceSteps(O& order, PipelineBuilder& pipeline, AbstractPipelineStepsFactory& factory) {
    using My = ::MyAllianceStateManifest::Parameters;
    using Ally = ::AllyStateManifest::Parameters;
    // The step lambdas capture this reference and the order itself, not copies, so the order has
    // to outlive the pipeline that runs them.
    auto& s = order.MutableStates();
    order.Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
               [&s](const ContextRef& c) {
                   s.requesterPlayerId = Requester::GetPlayerId(c);
                   s.playerRules = Requester::GetRules(c);
               });
    order.Step(pipeline, factory, ferrox::ClassOf<::MyAllianceStateManifest>(),
               {{My::PlayerId, [&s] { return Value(s.requesterPlayerId); }},
                {My::GroupId, [&order] { return Value(order.args->allianceId); }}},
               [&s](const ContextRef& c) {
                   // The donation order names this field `requesterAllianceRules`, the rename and
                   // summary orders `allianceRules`. The branch is chosen at compile time, so one
                   // template fits both layouts; an ordinary `if` would not compile for either.
                   if constexpr (requires { s.requesterAllianceRules; })
                       s.requesterAllianceRules = MyContext::GetRules(c);
                   else
                       s.allianceRules = MyContext::GetRules(c);
                   // The group name read here, not the id from the arguments, feeds the next step
                   // and later addresses the broadcast channel of the rename and summary orders.
                   s.allianceId = MyContext::GetGroupName(c);
               });
    // This step depends on the alliance step, which supplies `s.allianceId`; placed earlier, it
    // would look up the member record without a group.
    order.Step(pipeline, factory, ferrox::ClassOf<::AllyStateManifest>(),
               {{Ally::PlayerId, [&s] { return Value(s.requesterPlayerId); }},
                {Ally::GroupId, [&s] { return Value(s.allianceId); }}},
               [&s](const ContextRef& c) {
                   s.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
               });
}
} // namespace

// ---- Donation ----

std::int32_t AllianceDonationOrder::RemainingDonationToday(PlayRules& player,
                                                           AllianceRules& alliance) {
    namespace Dates = ::Vorn::Tarnwick::Game::Model::State::Dates;
    // The result is the effective limit less what was already given in the current period, and
    // Validate compares the requested amount with it.
    const auto& state = *player.GetPlayState();
    // The day (an hour with debug donations) the last donation fell in, as the daily reset
    // counts it.
    const std::int64_t unit = player.GetConfig()->debug_dontations ? 3600000 : 86400000;
    // Integer division turns both times into period numbers, so what counts is the calendar
    // boundary, not the time elapsed. With daily periods, a last donation at 172700000 ms is in
    // day 1 and a current time of 172900000 ms in day 2, so the count starts again after only 200
    // seconds. The `<=` also treats a last donation dated later than now as the same period, which
    // keeps the count.
    const bool sameDay = Dates::TotalMilliseconds(player.DateTimeUtcNow()) / unit <=
                         Dates::TotalMilliseconds(state.lastTimeDonated) / unit;
    const std::int32_t donated = sameDay ? state.donatedToday : 0;
    // With a limit of 1000 and 300 donated, 700 remain. If the limit is now lower than what was
    // already donated, the result is 0 and not a negative number.
    return std::max(alliance.GetEffectiveDonationLimit() - donated, 0);
}

void AllianceDonationOrder::BuildSteps(PipelineBuilder& pipeline,
                                       AbstractPipelineStepsFactory& factory) {
    OwnAllianceSteps(*this, pipeline, factory);
}

bool AllianceDonationOrder::Validate() {
    if (NamesAnotherAlliance())
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    // Negative amounts have to be caught here, because they would slip under the upper bound
    // below: -50 is never more than the remaining allowance.
    if (args->donationSC < 0)
        return Refuse(ValidationResult::InvalidArgs);
    if (!states.requesterAllianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    // Missing player rules are reported as lack of money. The test also protects the next check,
    // which dereferences both rules objects.
    if (!states.playerRules ||
        !states.playerRules->IsEnoughResource(Enums::Resource::Money, args->donationSC))
        return Refuse(ValidationResult::NotEnoughMON);
    // No more than the daily donation limit still allows today.
    if (args->donationSC >
        RemainingDonationToday(*states.playerRules, *states.requesterAllianceRules))
        return Refuse(ValidationResult::InvalidArgs);
    return Refuse(ValidationResult::Passed);
}

// The donated amount is converted separately into experience and funds. Both results stay in
// `states`, because the leaderboard targets must add the same numbers the alliance received.
void AllianceDonationOrder::Execute() {
    AllianceRules& alliance = *states.requesterAllianceRules;
    states.donationXP = alliance.ConvertDonatedXP(args->donationSC, true);
    states.donationFunds = alliance.ConvertDonatedFunds(args->donationSC, true);
    alliance.Donate(states.donationXP, states.donationFunds);
    // The player pays the amount he entered, not the converted values.
    states.playerRules->SpendDonationSC(args->donationSC);
}

void AllianceDonationOrder::RegisterOwnTargets(TargetsRegister& targets,
                                               AbstractTargetsFactory& factory) {
    AllianceRules& alliance = *states.requesterAllianceRules;
    // A leaderboard is touched only for a positive amount, so a donation that converts to funds
    // but to no experience registers a change on the funds board alone.
    if (states.donationFunds > 0)
        ApplyDeltaToPlayersLeaderboardEntry(alliance.GetLeaderboardNameFunds(true),
                                            states.requesterPlayerId, states.donationFunds, targets,
                                            factory);
    if (states.donationXP > 0)
        ApplyDeltaToPlayersLeaderboardEntry(alliance.GetLeaderboardNameXP(true),
                                            states.requesterPlayerId, states.donationXP, targets,
                                            factory);
}

// ---- History page ----

void AllianceHistoryOrder::BuildSteps(PipelineBuilder& pipeline,
                                      AbstractPipelineStepsFactory& factory) {
    using A = ::AllianceStateManifest::Parameters;
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) { states.requesterId = Requester::GetPlayerId(c); });
    // The backend gets the page bounds as the client sent them. The same read supplies both the
    // history page and the alliance rules that Validate uses to test membership.
    Step(pipeline, factory, ferrox::ClassOf<::AllianceStateManifest>(),
         {{A::PlayerId, [this] { return Value(states.requesterId); }},
          {A::GroupId, [this] { return Value(args->allianceId); }},
          {A::PageIndex, [this] { return Value(args->pageIndex); }},
          {A::PageSize, [this] { return Value(args->pageSize); }}},
         [this](const ContextRef& c) {
             states.history = ::AllianceStateManifest::Context::GetHistory(c);
             states.allianceRules = RulesOf<::AllianceStateManifest>(c);
         });
}

bool AllianceHistoryOrder::Validate() {
    if (NamesAnotherAlliance())
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    // A page size from 0 up to and including `kMaxHistoryPageSize` is accepted, and the page index
    // has no upper bound here.
    if (args->pageIndex < 0 || args->pageSize < 0 || args->pageSize > kMaxHistoryPageSize)
        return Refuse(ValidationResult::InvalidArgs);
    // The client only ever reads its own alliance's history: the page of an alliance the
    // requester is not on (or one the backend does not know) is refused.
    if (!states.allianceRules || !states.requesterId ||
        !states.allianceRules->GetAllyState(states.requesterId))
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    // This call is made only to record the code, and its return value is dropped on purpose.
    // Returning it would turn an empty history into a refused order.
    Refuse(states.history ? ValidationResult::Passed : ValidationResult::NoHistoryFound);
    return true; // a missing page is reported, not refused
}

// The history may be null here, since Validate lets a missing page through; the response then
// carries null.
void AllianceHistoryOrder::Execute() {
    Result<AllianceHistoryOrderResponse>()->history = states.history;
}

void AllianceHistoryOrder::RegisterOwnTargets(TargetsRegister&, AbstractTargetsFactory&) {}

// ---- Rename ----

void ChangeAllianceNameOrder::BuildSteps(PipelineBuilder& pipeline,
                                         AbstractPipelineStepsFactory& factory) {
    OwnAllianceSteps(*this, pipeline, factory);
    // The parameter is called GroupId, but the value is the wanted display name: the step asks
    // whether that name is already taken.
    Step(pipeline, factory, ferrox::ClassOf<::CheckAllianceNameManifest>(),
         {{::CheckAllianceNameManifest::Parameters::GroupId,
           [this] { return Value(args->displayName); }}},
         [this](const ContextRef& c) {
             states.alreadyExists = ::CheckAllianceNameManifest::Context::GetIsExist(c);
         });
}

// Passing guarantees that `allianceRules` and `playerRules` are set, and Execute uses both without
// testing them.
bool ChangeAllianceNameOrder::Validate() {
    if (NamesAnotherAlliance())
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    if (!states.allianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    if (states.alreadyExists)
        return Refuse(ValidationResult::AllianceWithThisNameAlreadyExist);
    ValidationResult eligible =
        states.allianceRules->IsAllyEligibleToChangeAllianceName(states.requesterAllyState.Get());
    if (eligible != ValidationResult::Passed)
        return Refuse(eligible);
    // The new name passes the display-name check and the requester holds the cost.
    ValidationResult name = states.allianceRules->ValidateDisplayName(args->displayName);
    if (name != ValidationResult::Passed)
        return Refuse(name);
    // Missing player rules and too little hard currency give the same code. The cost comes from
    // the same getter that Execute charges with, so the amount checked and the amount taken have
    // one source.
    if (!states.playerRules ||
        !states.playerRules->IsEnoughResource(Enums::Resource::HC,
                                              states.playerRules->GetAllianceNameEditCostHC()))
        return Refuse(ValidationResult::InvalidArgs);
    return Refuse(ValidationResult::Passed);
}

void ChangeAllianceNameOrder::Execute() {
    // Only the name is passed; the null arguments stand in the places of banner and description,
    // which the summary order fills instead.
    states.allianceRules->ChangeSummary(args->displayName, nullptr, nullptr);
    states.playerRules->ConsumeHardCurrency(states.playerRules->GetAllianceNameEditCostHC(), {});
    auto push = Pushes::AllianceSummaryChangedPush::New(states.requesterPlayerId);
    push->allianceId = states.allianceId;
    push->newDisplayName = args->displayName;
    states.allianceSummaryChangedPush = push;
}

namespace {
// The channel and the push are held by value in the lambdas, so the target does not depend on the
// caller's reference to the alliance id.
void BroadcastSummary(TargetsRegister& targets, AbstractTargetsFactory& factory,
                      const ferrox::StringRef& allianceId,
                      ferrox::Ref<Pushes::AllianceSummaryChangedPush> push) {
    ferrox::StringRef channel = AllianceChannel(allianceId);
    AllianceOrder::Target(targets, factory, ferrox::ClassOf<::BroadcastNotificationManifest>(),
                          {{::BroadcastNotificationManifest::Parameters::Notification,
                            [push] { return Value(push); }},
                           {::BroadcastNotificationManifest::Parameters::GroupId,
                            [channel] { return Value(channel); }}});
}
} // namespace

// The push comes from Execute, so registering these targets first would broadcast an unset
// reference.
void ChangeAllianceNameOrder::RegisterOwnTargets(TargetsRegister& targets,
                                                 AbstractTargetsFactory& factory) {
    BroadcastSummary(targets, factory, states.allianceId, states.allianceSummaryChangedPush);
}

// ---- Summary ----

void ChangeAllianceSummaryOrder::BuildSteps(PipelineBuilder& pipeline,
                                            AbstractPipelineStepsFactory& factory) {
    OwnAllianceSteps(*this, pipeline, factory);
}

bool ChangeAllianceSummaryOrder::Validate() {
    if (NamesAnotherAlliance())
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    if (!states.allianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    // The right to edit is checked before the texts, so a member without it learns about his rank
    // and not about a bad banner or description.
    const ValidationResult code =
        states.allianceRules->IsAllyEligibleToChangeSummary(states.requesterAllyState.Get());
    if (code != ValidationResult::Passed)
        return Refuse(code);
    return Refuse(IsSummaryText(args->banner, args->description) ? ValidationResult::Passed
                                                                 : ValidationResult::InvalidArgs);
}

// This mirrors the rename: the name argument is null while banner and description are given, and
// no hard currency is charged. The push carries just the two new texts, leaving its display name
// unassigned.
void ChangeAllianceSummaryOrder::Execute() {
    states.allianceRules->ChangeSummary(nullptr, args->banner, args->description);
    auto push = Pushes::AllianceSummaryChangedPush::New(states.requesterPlayerId);
    push->allianceId = states.allianceId;
    push->newBanner = args->banner;
    push->newDescription = args->description;
    states.allianceSummaryChangedPush = push;
}

void ChangeAllianceSummaryOrder::RegisterOwnTargets(TargetsRegister& targets,
                                                    AbstractTargetsFactory& factory) {
    BroadcastSummary(targets, factory, states.allianceId, states.allianceSummaryChangedPush);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances
