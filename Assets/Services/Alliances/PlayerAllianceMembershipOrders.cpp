// The player digest's membership orders: joining, leaving, kicks and ranks, applications and
// invites, the recruitment policy and the summary. The answer is folded into the cache (once,
// by revision, when the push of the same change did not come first), the hub hears of it, and the
// caller's callback gets the answer.
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/Cheat.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Alliances/PlayerAllianceDigest.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/runtime/Box.h"

namespace Vorn::Tarnwick::Services {

namespace {

namespace O = ::Vorn::Tarnwick::Game::Model::Orders;
namespace OA = ::Vorn::Tarnwick::Game::Model::Orders::Alliances;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Answer = PlayerAllianceDigest::ValidationAnswer;
// What a passed answer does: (digest, answer, the operation's own value).
using Apply = void (*)(PlayerAllianceDigest&, O::AllianceOrderResponse&, System::Object*);

// Last lets the caller's callback see the cache already changed. First calls it before the
// operation's own step, as the application and invite orders ask.
enum class CallbackAt { Last, First };

// The reply of one order: `apply` on a passed answer, the caller's callback before or after it.
template <Apply apply, CallbackAt at = CallbackAt::Last>
ferrox::Ref<AllianceOrderResponded> Reply(PlayerAllianceDigest* self,
                                          ferrox::Ref<Answer> onValidationResult,
                                          ferrox::Ref<System::Object> value = {}) {
    // The digest, the callback and the value are held by reference in the closure's slots until
    // the answer comes. The operation and the callback's place are template arguments, so the
    // lambda itself captures nothing.
    return AllianceOrderResponded::Bind(
        Capture(ferrox::Ref<PlayerAllianceDigest>(self), onValidationResult, value),
        [](Closure* call, ferrox::Ref<O::AllianceOrderResponse> response) {
            // The slot numbers follow the order of the Capture arguments: digest 0, callback 1,
            // value 2. A change in one place must be made in the other.
            auto* digest = call->Get<PlayerAllianceDigest>(0);
            ferrox::Ref<Answer> callback(call->Get<Answer>(1));
            auto answer = [&] {
                // The callback is optional, and it runs for refused and null answers too, so the
                // caller has to check what it receives.
                if (callback)
                    callback->Invoke(ferrox::Ref<O::ValidatedResponse>(response.Get()));
            };
            if (at == CallbackAt::First)
                answer();
            // Only a passed answer may touch the cache or raise the operation's events, so the
            // functions below need no validation test of their own.
            if (response && response->validationPassed)
                apply(*digest, *response, call->Get<System::Object>(2));
            if (at == CallbackAt::Last)
                answer();
        });
}

// Gives the carried value back its type. Null or a value of another type gives a null reference,
// so the type asked for must match what the order handed to Reply.
template <class T> ferrox::Ref<T> Held(System::Object* value) {
    return ferrox::Ref<T>(dynamic_cast<T*>(value));
}

template <class Response>
ferrox::Ref<AllianceDigest::AllianceOperationEntry> EntryOf(O::AllianceOrderResponse& r) {
    // An answer of another type yields a null entry, which is passed on to the handlers as it is.
    auto* typed = dynamic_cast<Response*>(&r);
    return typed ? ferrox::Ref<AllianceDigest::AllianceOperationEntry>(typed->historyEntry.Get())
                 : nullptr;
}

void RaiseText(const ferrox::Ref<Analytics::GameEventTypes::OnText>& event,
               ferrox::StringRef text) {
    if (event)
        event->Invoke(std::move(text));
}

} // namespace

// Promoted picks only the analytics event. The rank that is applied comes from the carried
// arguments, so the two must agree at the call.
template <bool Promoted>
void PlayerAllianceDigest::RankChanged(PlayerAllianceDigest& d, O::AllianceOrderResponse& r,
                                       System::Object* v) {
    auto args = Held<OA::AllianceChangeRankOrder::Args>(v);
    // The change is applied first and its revisions recorded after. If the push won the race, both
    // steps are skipped and the cache stays as the push left it.
    if (d.IsNewChange(&r)) {
        d.HandleRankChanged(args->targetAllyId, args->newRank,
                            EntryOf<OA::AllianceChangeRankOrderResponse>(r));
        d.AddPushRevisions(r.pushRevisions);
    }
    // Outside the revision test, so the event is raised for the player who gave the order even
    // when the push had already changed the cache.
    if (d._gameEvents)
        RaiseText(Promoted ? d._gameEvents->OnAlliancePromoted : d._gameEvents->OnAllianceDemoted,
                  args->targetAllyId);
}

namespace {

void AllianceKickAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse& r, System::Object*) {
    // If the push came first, it has already requested the new roster and added the history entry;
    // going on would add that entry a second time.
    if (!d.IsNewChange(&r))
        return;
    d.HandlePlayerLeft(EntryOf<OA::AllianceKickOrderResponse>(r));
    d.AddPushRevisions(r.pushRevisions);
}

void AllianceDisbandAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse&, System::Object*) {
    // Neither tests nor records a revision, so a push of the same disbanding is still processed by
    // ProcessPush, where the alliance is cleared only if it is still the current one.
    d.SetAlliance(nullptr, true);
}

// Empty, yet Reply needs a function to run on a passed answer; the caller's callback is still
// called through it.
void AllianceChangeRecruitmentPolicyAnswered(PlayerAllianceDigest&, O::AllianceOrderResponse&,
                                             System::Object*) {}

void AllianceJoinAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse& r, System::Object* v) {
    if (d.IsNewChange(&r)) {
        // The joining player is the local one, for whom HandleJoin switches the alliance and
        // ignores the history entry, hence the null. The value is the alliance id that was sent.
        d.HandleJoin(d._playerId, ferrox::StringRef(dynamic_cast<System::String*>(v)), nullptr);
        d.AddPushRevisions(r.pushRevisions);
    }
    // Raised whether the push or the answer came first, because the join push itself does not
    // raise it.
    if (d._gameEvents)
        Analytics::Raise(d._gameEvents->OnAllianceJoined);
}

void AllianceSendApplicationAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse&,
                                     System::Object*) {
    // The cache is not changed here: the push for a sent application makes alliance members
    // request the list again.
    if (d._gameEvents)
        Analytics::Raise(d._gameEvents->OnAllianceApplied);
}

void AllianceAcceptApplicationAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse& r,
                                       System::Object* v) {
    auto application = Held<PlayerAllianceDigest::ApplicationState>(v);
    // Removed before the revision test, because the join handling does not touch the application
    // list. The entry must go even if the push has already applied the join.
    d.RemoveApplication(application.Get());
    // The one who joins is the applicant, not the player who accepted, so HandleJoin normally
    // takes its path for other members: new summary, new roster and a history entry.
    if (application && d.IsNewChange(&r)) {
        d.HandleJoin(application->playerId, application->groupName,
                     EntryOf<OA::AllianceAcceptApplicationOrderResponse>(r));
        d.AddPushRevisions(r.pushRevisions);
    }
    if (d._gameEvents)
        Analytics::Raise(d._gameEvents->OnAllianceJoined);
}

void AllianceRejectApplicationAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse&,
                                       System::Object* v) {
    // A rejection push changes nothing in Apply, so the list is corrected here, by the answer
    // itself.
    d.RemoveApplication(Held<PlayerAllianceDigest::ApplicationState>(v).Get());
    if (d._gameEvents)
        Analytics::Raise(d._gameEvents->OnAllianceDeclineApply);
}

void AllianceSendInviteAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse&,
                                System::Object*) {
    // The alliance history gets its entry from the push for the sent invite, not from this answer.
    if (d._gameEvents)
        Analytics::Raise(d._gameEvents->OnAllianceInvite);
}

void AllianceAcceptInviteAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse& r,
                                  System::Object* v) {
    auto invite = Held<PlayerAllianceDigest::InviteState>(v);
    // The invite supplies the alliance to join through groupName. Without an invite the join is
    // skipped, while the event and the invites' refresh rules below still apply.
    if (invite && d.IsNewChange(&r)) {
        d.HandleJoin(d._playerId, invite->groupName,
                     EntryOf<OA::AllianceAcceptInviteOrderResponse>(r));
        d.AddPushRevisions(r.pushRevisions);
    }
    if (d._gameEvents)
        Analytics::Raise(d._gameEvents->OnAllianceJoined);
    // Last, after the join has been applied, and outside the revision test: the push of the join
    // does not remove the invite. A null invite is ignored by RemoveInvite.
    d.RemoveInvite(invite);
}

void AllianceLeaveAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse& r, System::Object*) {
    // If the push came first, the alliance is already cleared. Clearing again on a late answer
    // could drop an alliance joined in the meantime.
    if (!d.IsNewChange(&r))
        return;
    d.SetAlliance(nullptr, true);
    d.AddPushRevisions(r.pushRevisions);
}

void ChangeAllianceSummaryOrderAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse&,
                                        System::Object* v) {
    auto args = Held<OA::ChangeAllianceSummaryOrder::Args>(v);
    // The name is passed as null because this order carries only banner and description; the
    // renaming below does the reverse.
    if (d._allianceRules)
        d._allianceRules->ChangeSummary(nullptr, args->banner, args->description);
    // Raised even when there are no rules to change, so listeners learn of the passed order in
    // either case.
    d.RaiseSummarySyncedEvent();
}

void ChangeAllianceNameOrderAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse&,
                                     System::Object* v) {
    if (d._allianceRules)
        d._allianceRules->ChangeSummary(ferrox::StringRef(dynamic_cast<System::String*>(v)),
                                        nullptr, nullptr);
    // The price is charged only once the rename has passed, and it is read now, not when the order
    // was sent. The analytics record is handed over as a function, so ConsumeHardCurrency decides
    // when to build it.
    d._playRules->ConsumeHardCurrency(d._playRules->GetAllianceNameEditCostHC(), [] {
        auto info = Game::Model::Enums::AnalyticSinkInfo::New();
        info->itemName = ferrox::NewString("RENAME");
        info->itemCategory =
            ferrox::NewString(std::string(Game::Model::Enums::ItemCategory::ALLIANCE).c_str());
        return info;
    });
    d.RaiseSummarySyncedEvent();
}

void AllianceDonateAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse&, System::Object* v) {
    // The amount was boxed as a 32-bit integer when the order was sent and must be unboxed as the
    // same type.
    const std::int32_t donated = ferrox::UnboxAs<std::int32_t>(v);
    if (d.HasAlliance())
        d.RequestSummary();
    // Deducted here and not at sending, so a refused donation costs the player nothing on the
    // client.
    d._playRules->SpendDonationSC(donated);
    if (!d._allianceRules)
        return;
    // The conversion stands outside the analytics test, so it runs for every passed donation that
    // has alliance rules, whether or not the result is reported.
    const std::int32_t funds = d._allianceRules->ConvertDonatedFunds(donated, true);
    // The item record is built only if it will be used: analytics must be enabled and the event
    // must have a handler.
    if (d._playRules->IsAnalyticsEnabled() && d._gameEvents && d._gameEvents->OnFundsAcquired) {
        namespace E = ::Vorn::Tarnwick::Game::Model::Enums;
        auto info = E::AnalyticItemInfo::New();
        info->source = ferrox::NewString(std::string(E::ItemSource::SC_CONVERSION).c_str());
        info->sourceType = ferrox::NewString(std::string(E::ItemSourceType::CONVERSION).c_str());
        info->itemCurrency = E::ItemCurrency::AF;
        // Both fields take the converted funds, not the amount donated: if 1000 donated were
        // converted to 100, both would report 100.
        info->currencyAmount = funds;
        info->quantity = funds;
        Analytics::Raise(d._gameEvents->OnFundsAcquired, info);
    }
}

} // namespace

#ifdef TARNWICK_CHEATS
namespace {
void CheatAnswered(PlayerAllianceDigest& d, O::AllianceOrderResponse&, System::Object*) {
    // The handlers are held in a local reference, so they stay alive through the call even if a
    // handler changes the subscription.
    if (ferrox::Ref<DigestChanged> handlers = d.OnWarStateSyncRequired)
        handlers->Invoke();
}
} // namespace
#endif

bool PlayerAllianceDigest::IsNewChange(O::AllianceOrderResponse* response) {
    // An answer without a revision list is not a new change, so the cache is left to the push.
    // With revisions 41 and 42 and a push that already brought 41, the result is false and the
    // whole answer is skipped. An empty list has nothing handled and counts as new.
    return response && response->pushRevisions && !WasPushHandled(response->pushRevisions);
}

void PlayerAllianceDigest::RemoveApplication(ApplicationState* application) {
    // Without rules or an application there is nothing to remove, but the event at the end is
    // still raised.
    if (_allianceRules && application) {
        if (::Vorn::Tarnwick::Game::Model::Alliances::State::ApplicationList list =
                _allianceRules->GetApplications()) {
            for (std::int32_t i = 0; i < list->Count(); ++i) {
                // The list may have been loaded again since the order went out, so the same
                // application can be a different object; the applicant's id then identifies it.
                // Empty entries and entries without an id are passed over.
                if (list->get_Item(i).Get() == application ||
                    (list->get_Item(i) && list->get_Item(i)->playerId &&
                     list->get_Item(i)->playerId->Equals(application->playerId.Get()))) {
                    list->RemoveAt(i);
                    // The loop has to stop here, since removal shifts the later items down by one.
                    // At most one application is removed.
                    break;
                }
            }
        }
    }
    // Raised even if no entry matched, so views redraw after each answer.
    RaiseEvent(OnApplicationsChanged);
}

void PlayerAllianceDigest::AllianceKick(ferrox::StringRef targetAllyId,
                                        ferrox::Ref<Answer> onValidationResult) {
    // The short form has no failure handler. The other pairs of this kind forward in the same way,
    // so an order is built in one place only.
    AllianceKickOrFail(std::move(targetAllyId), std::move(onValidationResult), nullptr);
}

void PlayerAllianceDigest::AllianceKickOrFail(ferrox::StringRef targetAllyId,
                                              ferrox::Ref<Answer> onValidationResult,
                                              ferrox::Ref<OrderFailed> onFail) {
    auto order = OA::AllianceKickOrder::New();
    order->args->targetAllyId = std::move(targetAllyId);
    // Kicking carries no value: the answer holds the history entry, and the roster is requested
    // again.
    ExecuteAllianceOrder(order, Reply<&AllianceKickAnswered>(this, std::move(onValidationResult)),
                         std::move(onFail));
}

void PlayerAllianceDigest::AllianceChangeRank(ferrox::StringRef targetAllyId, AllyRank newRank,
                                              bool promotion,
                                              ferrox::Ref<Answer> onValidationResult) {
    // The short form passes null for the failure handler and leaves both rank arguments as they
    // are.
    AllianceChangeRankOrFail(std::move(targetAllyId), newRank, promotion,
                             std::move(onValidationResult), nullptr);
}

void PlayerAllianceDigest::AllianceChangeRankOrFail(ferrox::StringRef targetAllyId,
                                                    AllyRank newRank, bool promotion,
                                                    ferrox::Ref<Answer> onValidationResult,
                                                    ferrox::Ref<OrderFailed> onFail) {
    auto order = OA::AllianceChangeRankOrder::New();
    // Copied, not moved, because the id is needed again for the arguments kept for the reply.
    order->args->targetAllyId = targetAllyId;
    order->args->newRank = newRank;
    // The target and rank as sent (the order's arguments are the backend's once it is out).
    auto sent = ferrox::New<OA::AllianceChangeRankOrder::Args>();
    // RankChanged reads these two fields when the answer comes: the id finds the roster entry and
    // names the member in the analytics event.
    sent->targetAllyId = targetAllyId;
    sent->newRank = newRank;
    ExecuteAllianceOrder(
        order,
        promotion ? Reply<&RankChanged<true>>(this, std::move(onValidationResult), sent)
                  : Reply<&RankChanged<false>>(this, std::move(onValidationResult), sent),
        std::move(onFail));
}

void PlayerAllianceDigest::AllianceDisband(ferrox::StringRef allianceId,
                                           ferrox::Ref<Answer> onValidationResult) {
    auto order = OA::AllianceDisbandOrder::New();
    // The id can be moved into the order, since the answer clears whichever alliance is cached and
    // needs no value.
    order->args->allianceId = std::move(allianceId);
    ExecuteAllianceOrder(order,
                         Reply<&AllianceDisbandAnswered>(this, std::move(onValidationResult)));
}

void PlayerAllianceDigest::AllianceChangeRecruitmentPolicy(RecruitmentStatus status,
                                                           RecruitmentPolicy policy,
                                                           std::int32_t playerLevelRequired,
                                                           std::int32_t playerBattleRankRequired,
                                                           ferrox::Ref<Answer> onValidationResult) {
    AllianceChangeRecruitmentPolicyOrFail(status, policy, playerLevelRequired,
                                          playerBattleRankRequired, std::move(onValidationResult),
                                          nullptr);
}

void PlayerAllianceDigest::AllianceChangeRecruitmentPolicyOrFail(
    RecruitmentStatus status, RecruitmentPolicy policy, std::int32_t playerLevelRequired,
    std::int32_t playerBattleRankRequired, ferrox::Ref<Answer> onValidationResult,
    ferrox::Ref<OrderFailed> onFail) {
    // All four settings are sent together, so the caller must also supply the ones it does not
    // want to change.
    auto order = OA::AllianceChangeRecruitmentPolicyOrder::New();
    order->args->recruitmentStatus = status;
    order->args->recruitmentPolicy = policy;
    order->args->playerLevelRequired = playerLevelRequired;
    order->args->playerBattleRankRequired = playerBattleRankRequired;
    // The policy push changes the cache.
    ExecuteAllianceOrder(
        order, Reply<&AllianceChangeRecruitmentPolicyAnswered>(this, std::move(onValidationResult)),
        std::move(onFail));
}

void PlayerAllianceDigest::AllianceJoin(ferrox::StringRef allianceId,
                                        ferrox::Ref<Answer> onValidationResult) {
    auto order = OA::AllianceJoinOrder::New();
    // The id is copied because the same string travels with the reply, where AllianceJoinAnswered
    // passes it to HandleJoin.
    order->args->allianceId = allianceId;
    ExecuteAllianceOrder(
        order, Reply<&AllianceJoinAnswered>(this, std::move(onValidationResult),
                                            ferrox::Ref<System::Object>(allianceId.Get())));
}

void PlayerAllianceDigest::AllianceSendApplication(ferrox::StringRef allianceId,
                                                   ferrox::Ref<Answer> onValidationResult) {
    auto order = OA::AllianceSendApplicationOrder::New();
    order->args->allianceId = std::move(allianceId);
    // With First the caller's callback runs before the analytics event. It is also called on a
    // refusal, when the event is not raised.
    ExecuteAllianceOrder(order, Reply<&AllianceSendApplicationAnswered, CallbackAt::First>(
                                    this, std::move(onValidationResult)));
}

void PlayerAllianceDigest::AllianceAcceptApplication(ferrox::StringRef allianceId,
                                                     ferrox::Ref<ApplicationState> applicationState,
                                                     ferrox::Ref<Answer> onValidationResult) {
    AllianceAcceptApplicationOrFail(std::move(allianceId), std::move(applicationState),
                                    std::move(onValidationResult), nullptr);
}

void PlayerAllianceDigest::AllianceAcceptApplicationOrFail(
    ferrox::StringRef allianceId, ferrox::Ref<ApplicationState> applicationState,
    ferrox::Ref<Answer> onValidationResult, ferrox::Ref<OrderFailed> onFail) {
    auto order = OA::AllianceAcceptApplicationOrder::New();
    order->args->allianceId = std::move(allianceId);
    // The order and the reply refer to the same application object, which lets RemoveApplication
    // find it by identity while the list has not been reloaded.
    order->args->applicationState = applicationState;
    ExecuteAllianceOrder(order,
                         Reply<&AllianceAcceptApplicationAnswered>(
                             this, std::move(onValidationResult),
                             ferrox::Ref<System::Object>(applicationState.Get())),
                         std::move(onFail));
}

void PlayerAllianceDigest::AllianceRejectApplication(ferrox::StringRef allianceId,
                                                     ferrox::Ref<ApplicationState> applicationState,
                                                     ferrox::Ref<Answer> onValidationResult) {
    AllianceRejectApplicationOrFail(std::move(allianceId), std::move(applicationState),
                                    std::move(onValidationResult), nullptr);
}

void PlayerAllianceDigest::AllianceRejectApplicationOrFail(
    ferrox::StringRef allianceId, ferrox::Ref<ApplicationState> applicationState,
    ferrox::Ref<Answer> onValidationResult, ferrox::Ref<OrderFailed> onFail) {
    auto order = OA::AllianceRejectApplicationOrder::New();
    order->args->allianceId = std::move(allianceId);
    order->args->requesterPlayerId = _playerId;
    // Shared with the reply as in the accepting order, so the answer can take this application off
    // the list.
    order->args->applicationState = applicationState;
    ExecuteAllianceOrder(order,
                         Reply<&AllianceRejectApplicationAnswered>(
                             this, std::move(onValidationResult),
                             ferrox::Ref<System::Object>(applicationState.Get())),
                         std::move(onFail));
}

void PlayerAllianceDigest::AllianceSendInvite(ferrox::StringRef allianceId,
                                              ferrox::StringRef targetPlayerId,
                                              ferrox::Ref<Answer> onValidationResult) {
    AllianceSendInviteOrFail(std::move(allianceId), std::move(targetPlayerId),
                             std::move(onValidationResult), nullptr);
}

void PlayerAllianceDigest::AllianceSendInviteOrFail(ferrox::StringRef allianceId,
                                                    ferrox::StringRef targetPlayerId,
                                                    ferrox::Ref<Answer> onValidationResult,
                                                    ferrox::Ref<OrderFailed> onFail) {
    auto order = OA::AllianceSendInviteOrder::New();
    order->args->allianceId = std::move(allianceId);
    order->args->targetPlayerId = std::move(targetPlayerId);
    // The callback comes first here too. No value is carried, because the answer only raises an
    // event.
    ExecuteAllianceOrder(
        order,
        Reply<&AllianceSendInviteAnswered, CallbackAt::First>(this, std::move(onValidationResult)),
        std::move(onFail));
}

void PlayerAllianceDigest::AllianceAcceptInvite(ferrox::Ref<InviteState> inviteState,
                                                ferrox::Ref<Answer> onValidationResult) {
    auto order = OA::AllianceAcceptInviteOrder::New();
    // The reply needs the invite itself: its groupName names the alliance to join, and
    // RemoveInvite uses it to clear the entry afterwards.
    order->args->inviteState = inviteState;
    ExecuteAllianceOrder(order, Reply<&AllianceAcceptInviteAnswered>(
                                    this, std::move(onValidationResult),
                                    ferrox::Ref<System::Object>(inviteState.Get())));
}

void PlayerAllianceDigest::AllianceLeave(ferrox::StringRef allianceId,
                                         ferrox::Ref<Answer> onValidationResult) {
    auto order = OA::AllianceLeaveOrder::New();
    order->args->allianceId = std::move(allianceId);
    // No value is carried: the answer clears the cached alliance and needs only the revisions that
    // come with the response.
    ExecuteAllianceOrder(order, Reply<&AllianceLeaveAnswered>(this, std::move(onValidationResult)));
}

void PlayerAllianceDigest::ChangeAllianceSummaryOrder(ferrox::StringRef banner,
                                                      ferrox::StringRef description,
                                                      ferrox::Ref<Answer> onValidationResult) {
    ChangeAllianceSummaryOrderOrFail(std::move(banner), std::move(description),
                                     std::move(onValidationResult), nullptr);
}

void PlayerAllianceDigest::ChangeAllianceSummaryOrderOrFail(ferrox::StringRef banner,
                                                            ferrox::StringRef description,
                                                            ferrox::Ref<Answer> onValidationResult,
                                                            ferrox::Ref<OrderFailed> onFail) {
    auto order = OA::ChangeAllianceSummaryOrder::New();
    order->args->banner = banner;
    order->args->description = description;
    // A second arguments object, as for the rank change, keeps banner and description as they were
    // sent, whatever becomes of the order's own. Both strings are therefore copied and not moved.
    auto carried = ferrox::New<OA::ChangeAllianceSummaryOrder::Args>();
    carried->banner = banner;
    carried->description = description;
    ExecuteAllianceOrder(
        order,
        Reply<&ChangeAllianceSummaryOrderAnswered>(this, std::move(onValidationResult), carried),
        std::move(onFail));
}

void PlayerAllianceDigest::ChangeAllianceNameOrder(ferrox::StringRef displayName,
                                                   ferrox::Ref<Answer> onValidationResult) {
    ChangeAllianceNameOrderOrFail(std::move(displayName), std::move(onValidationResult), nullptr);
}

void PlayerAllianceDigest::ChangeAllianceNameOrderOrFail(ferrox::StringRef displayName,
                                                         ferrox::Ref<Answer> onValidationResult,
                                                         ferrox::Ref<OrderFailed> onFail) {
    auto order = OA::ChangeAllianceNameOrder::New();
    // Copied into the order so that the same string can go with the reply, which writes it to the
    // summary once the order has passed.
    order->args->displayName = displayName;
    ExecuteAllianceOrder(
        order,
        Reply<&ChangeAllianceNameOrderAnswered>(this, std::move(onValidationResult),
                                                ferrox::Ref<System::Object>(displayName.Get())),
        std::move(onFail));
}

void PlayerAllianceDigest::AllianceDonate(std::int32_t donationSC,
                                          ferrox::Ref<Answer> onValidationResult) {
    // A donation started this way reports a refusal through the callback only, as no failure
    // handler is given.
    AllianceDonateOrFail(donationSC, std::move(onValidationResult), nullptr);
}

void PlayerAllianceDigest::AllianceDonateOrFail(std::int32_t donationSC,
                                                ferrox::Ref<Answer> onValidationResult,
                                                ferrox::Ref<OrderFailed> onFail) {
    auto order = OA::AllianceDonationOrder::New();
    // The amount goes out unchecked by this method; validation is the answer's business, and
    // nothing is deducted until it has passed.
    order->args->donationSC = donationSC;
    ExecuteAllianceOrder(
        order,
        Reply<&AllianceDonateAnswered>(this, std::move(onValidationResult),
                                       ferrox::Ref<System::Object>(ferrox::Box(donationSC).Get())),
        std::move(onFail));
}

#ifdef TARNWICK_CHEATS
void PlayerAllianceDigest::Cheat(ferrox::Ref<Game::Model::Rules::Cheat> cheat) {
    // A null cheat sends no order at all.
    if (!cheat)
        return;
    auto order = OA::AllianceCheatOrder::New();
    order->args->awELO = cheat->awELO;
    order->args->awBP = cheat->awBP;
    order->args->awZeroBP = cheat->awZeroBP;
    order->args->awAF = cheat->awAF;
    order->args->awZeroAF = cheat->awZeroAF;
    order->args->awCheatSeason = cheat->awCheatSeason;
    // There is neither a callback nor a failure handler: a passed answer shows only through the
    // war state event that CheatAnswered raises.
    ExecuteAllianceOrder(order, Reply<&CheatAnswered>(this, nullptr));
}
#endif

} // namespace Vorn::Tarnwick::Services
