/*
 * Runs the life of a timed PvP leaderboard, from opening a period to claiming its prize. Syncing
 * keeps the player's event or opens the current period, whose name encodes its start in seconds
 * from a fixed epoch. Finishing parses that name back to check that the period is over, matches
 * the player's rank to a prize band and puts the prize in the unclaimed list, from which the
 * reward order later grants and removes it. Pipeline steps fill each order's states before they
 * are used, and the list of finished boards stops a prize from being won twice.
 */
#include "Game/Model/Orders/Leaderboards/LeaderboardEventOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"

#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Orders/Directive/OrderParts.h"
#include "Game/Model/Reference/Leaderboards/LeaderboardRef.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/StateDates.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdint>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Orders {

using ClientKit::Orders::AbstractPipelineStepsFactory;
using ClientKit::Orders::AbstractTargetsFactory;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ResponseFactory;
using Reference::Leaderboards::LeaderboardRef;
using State::Durables::Abstracts::LeaderboardEvent;
using State::Leaderboards::LeaderboardReward;
namespace Dates = State::Dates;

namespace {
// Ctor is a separate step after New: it installs the response factory and the starting field
// values, which an object from New alone would lack.
template <class T> ferrox::Ref<T> Made() {
    ferrox::Ref<T> made = ferrox::New<T>();
    made->Ctor();
    return made;
}

// Null becomes empty text, so a missing board id simply fails the name check in PeriodBoardOver
// and can still be put into an error message.
std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}
} // namespace

// ---- Results ----

FERROX_DESCRIBE(SyncLeaderboardOrderResponse) {
    VORN_SYNCLEADERBOARDORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&SyncLeaderboardOrderResponse::Ctor>();
}
ferrox::Ref<SyncLeaderboardOrderResponse> SyncLeaderboardOrderResponse::New() {
    return Made<SyncLeaderboardOrderResponse>();
}

FERROX_DESCRIBE(FinishLeaderboardOrderResponse) {
    VORN_FINISHLEADERBOARDORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&FinishLeaderboardOrderResponse::Ctor>();
}
ferrox::Ref<FinishLeaderboardOrderResponse> FinishLeaderboardOrderResponse::New() {
    return Made<FinishLeaderboardOrderResponse>();
}

// ---- SyncLeaderboardOrder ----

FERROX_DESCRIBE(SyncLeaderboardOrder) {
    builder
        .Constructor<static_cast<void (SyncLeaderboardOrder::*)()>(&SyncLeaderboardOrder::Ctor)>();
}

void SyncLeaderboardOrder::Ctor() {
    // Execute asks for its result as SyncLeaderboardOrderResponse, so the factory has to make
    // exactly that type.
    PvPOrder::Ctor(ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(SyncLeaderboardOrderResponse::New()); }));
    start = Epoch();
    states = States{};
}
ferrox::Ref<SyncLeaderboardOrder> SyncLeaderboardOrder::New() {
    return Made<SyncLeaderboardOrder>();
}

System::DateTime SyncLeaderboardOrder::Epoch() {
    // UTC: a date of unspecified kind would be written to the wire as local time, shifting the
    // period's start and end by the device's offset.
    return System::DateTime::Create(2014, 9, 21, 0, 0, 0, 0, System::DateTimeKind::Utc);
}

// Gives the start of the period containing now, counting whole periods from the epoch. With 60
// minutes, 7500 seconds after the epoch leaves a remainder of 300 and gives 7200; 100 seconds
// before it gives -3600, the period that ends at the epoch.
System::DateTime SyncLeaderboardOrder::PeriodStart(System::DateTime epoch, System::DateTime now,
                                                   std::int32_t minutes) {
    // A length of zero would also make the remainder below divide by zero.
    if (minutes < 1)
        ferrox::corlib::ThrowInvalidOperation(
            ("A leaderboard period needs a length of at least one minute, not " +
             std::to_string(minutes))
                .c_str());
    const std::int64_t seconds = Dates::SecondsBetween(epoch, now); // signed 32-bit count
    const std::int64_t period = 60 * static_cast<std::int64_t>(minutes);
    // Rounded down (not toward zero), so a time before the epoch lies in its own period.
    std::int64_t offset = seconds - ((seconds % period) + period) % period;
    // For example, with 60-minute periods a count of -2147483648 rounds down to -2147486400, which
    // no longer fits; adding one period gives -2147482800.
    if (offset < INT32_MIN)
        offset += period; // only for a clock before 1946: stay within the 32-bit count
    return Dates::AddSeconds(epoch, static_cast<std::int32_t>(offset));
}

// The name depends only on the epoch and the period's start, not on the player, so players in the
// same period get the same board. A period starting one day after the epoch is "lb_86400".
// PeriodBoardOver parses this format, so the two must change together.
ferrox::StringRef SyncLeaderboardOrder::PeriodName(System::DateTime epoch,
                                                   System::DateTime periodStart) {
    const std::string name = "lb_" + std::to_string(Dates::SecondsBetween(epoch, periodStart));
    return ferrox::NewString(name.c_str());
}

System::DateTime SyncLeaderboardOrder::GetStartTime(std::int32_t minutes) {
    return PeriodStart(start, states.playRules->DateTimeUtcNow(), minutes);
}

// Accepts every sync; missing rules or missing board data surface as exceptions in Execute.
bool SyncLeaderboardOrder::Validate() {
    Result<PlayerResponse>();
    return true;
}

void SyncLeaderboardOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                           ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    using M = ::RequesterStateManifest;
    Parts::AddStep<M>(builder, factory, this, nullptr,
                      [](SyncLeaderboardOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
                          o->states.playRules = M::Context::GetRules(c);
                          o->states.reference = M::Context::GetReference(c);
                          // Holds the same object as the plain interface pointer in reference, so
                          // that the pointer stays usable until Execute.
                          o->states.referenceObject =
                              ferrox::ObjectRef(dynamic_cast<System::Object*>(o->states.reference));
                      });
}

void SyncLeaderboardOrder::Execute() {
    if (!states.playRules)
        ferrox::corlib::ThrowInvalidOperation("SyncLeaderboardOrder needs the requester's rules");
    Rules::PlayRules& rules = *states.playRules;
    ferrox::Ref<LeaderboardEvent> evt = rules.GetActiveLeaderboardEvent();
    const System::DateTime now = rules.DateTimeUtcNow();
    // The end belongs to the next period: an event ending at 13:00 is kept at 12:59:59 and
    // replaced at 13:00:00. An event that is still running is reused unchanged, so repeated syncs
    // do not restart it.
    if (!evt || Plexa::DateTime::DateAndTime::AfterOrEquals(
                    Dates::Value(now), Dates::Value(evt->durableToBeFinished))) {
        // The first LeaderboardRef in the reference data decides the board and its length; further
        // ones are not looked at.
        ferrox::Ref<LeaderboardRef> board;
        // The reference data may hold no leaderboard at all (GetAll would raise a bare
        // KeyNotFoundException): ask first, so the error says what is missing.
        if (states.reference &&
            states.reference->TrySortedEntities(ferrox::ClassOf<LeaderboardRef>()))
            if (auto all = states.reference->GetAll<LeaderboardRef>(); all && all->get_Count() > 0)
                board = all->get_Item(0);
        if (!board)
            ferrox::corlib::ThrowInvalidOperation(
                "SyncLeaderboardOrder: the reference data holds no LeaderboardRef");
        // The start is the period's boundary, not the moment of the sync. A player who first syncs
        // at 12:40 on an hourly board gets an event running from 12:00 to 13:00.
        const System::DateTime started = GetStartTime(board->durationMinutes);
        ferrox::Ref<LeaderboardEvent> made = ferrox::New<LeaderboardEvent>();
        made->leaderboard = board;
        made->durableStarted = started;
        made->durableToBeFinished = Dates::Date(Plexa::DateTime::DateAndTime::AddMinutes(
            Dates::Value(started), board->durationMinutes));
        made->name = PeriodName(start, started);
        evt = made;
    }
    // Reached for a kept event as well as a new one, so the response carries the active event
    // either way.
    rules.SetActiveLeaderboard(evt);
    Result<SyncLeaderboardOrderResponse>()->evt = evt;
}

void SyncLeaderboardOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                             ferrox::Ref<AbstractTargetsFactory> factory) {
    Parts::AddResponseTarget(targetsRegister, factory, this);
}

// ---- FinishLeaderboardOrder ----

VORN_ORDER_ARGS_DESCRIBE_ONLY(FinishLeaderboardOrder, VORN_FINISHLEADERBOARDORDER_ARGS)

void FinishLeaderboardOrder::Ctor() {
    PvPOrder::Ctor(ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(FinishLeaderboardOrderResponse::New()); }));
    args = ferrox::New<Args>();
    states = States{};
    _leaderboardEntry = nullptr;
}

namespace {
// Whether the player's state records the board as finished with a prize.
bool FinishedBefore(State::PlayState* state, const ferrox::StringRef& boardId) {
    // With no state, list or id there is nothing on record, which counts as not finished. Null
    // entries in the list are skipped.
    if (!state || !state->finishedLeaderboards || !boardId)
        return false;
    for (std::int32_t i = 0; i < state->finishedLeaderboards->Count(); ++i) {
        const ferrox::StringRef board = state->finishedLeaderboards->get_Item(i);
        if (board && board->Equals(boardId.Get()))
            return true;
    }
    return false;
}

// Whether the board is one of the PvP periods ("lb_" and the whole seconds from the epoch to its
// period's start) and, when the player has an event giving the period's length, whether that
// period is over by the server's clock. The prize bands are the PvP board's: a boss board or an
// alliance board the player leads, or the period still running, would win them unearned.
bool PeriodBoardOver(Rules::PlayRules* rules, const ferrox::StringRef& boardId) {
    const std::string name = Utf8(boardId);
    const std::string prefix = "lb_";
    if (name.rfind(prefix, 0) != 0)
        return false;
    // One minus sign may follow the prefix, because periods before the epoch have negative names:
    // "lb_-3600" is read, while "lb_" and "lb_-" have no digits and are refused.
    std::size_t at = prefix.size();
    if (at < name.size() && name[at] == '-')
        ++at;
    // Ten digits are enough for any signed 32-bit count and keep stoll from overflowing its 64-bit
    // result.
    if (at == name.size() || name.size() - at > 10)
        return false;
    for (std::size_t i = at; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    // Parsed from just after the prefix, so the sign is included. Ten digits can still exceed 32
    // bits, as in "lb_9999999999", and the range check keeps the narrowing cast below from
    // changing the value.
    const std::int64_t seconds = std::stoll(name.substr(prefix.size()));
    if (seconds < INT32_MIN || seconds > INT32_MAX)
        return false;
    ferrox::Ref<LeaderboardEvent> evt = rules ? rules->GetActiveLeaderboardEvent() : nullptr;
    if (!evt || !evt->leaderboard)
        return true; // no period length known: the finish without an event fails as before
    const System::DateTime start =
        Dates::AddSeconds(SyncLeaderboardOrder::Epoch(), static_cast<std::int32_t>(seconds));
    // The length comes from the board of the player's current event. With 60 minutes, "lb_7200"
    // runs from 02:00 to 03:00 on the epoch's day and may be finished from 03:00 on, the same
    // boundary at which a sync opens the next period.
    const System::DateTime end = Dates::Date(Plexa::DateTime::DateAndTime::AddMinutes(
        Dates::Value(start), evt->leaderboard->durationMinutes));
    return Plexa::DateTime::DateAndTime::AfterOrEquals(Dates::Value(rules->DateTimeUtcNow()),
                                                       Dates::Value(end));
}
} // namespace

// Reads the rules that the requester step stored in states. Without them only the checks on the
// name itself apply, since neither the clock nor the finished list can be consulted.
bool FinishLeaderboardOrder::Validate() {
    auto result = Result<PlayerResponse>();
    // The board is any PvP period's the client names (it finishes an earlier period's board)
    // once that period is over, and each board's prize is won once.
    if (!BoardNameAllowed(args->boardId) ||
        !PeriodBoardOver(states.playRules.Get(), args->boardId) ||
        (states.playRules &&
         FinishedBefore(states.playRules->GetPlayState().Get(), args->boardId))) {
        result->validationResult = Terms::ValidationResult::InvalidArgs;
        return false;
    }
    return true;
}

void FinishLeaderboardOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                             ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    using Requester = ::RequesterStateManifest;
    Parts::AddStep<Requester>(
        builder, factory, this, nullptr,
        [](FinishLeaderboardOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.playRules = Requester::Context::GetRules(c);
            o->states.playerId = Requester::Context::GetPlayerId(c);
        });
    using Score = ::GetPlayerLeaderboardScoreManifest;
    // Asks for the score on the board named in the arguments. The context may also carry a mail
    // for this finish; if the key is absent or holds another type, states.mail stays null and
    // onRegisterTargets sends none.
    Parts::AddStep<Score>(
        builder, factory, this,
        [](FinishLeaderboardOrder* o, ferrox::Ref<Parameters> p) {
            // No player id: the requester's own row is meant.
            Parts::Put(p, Score::Parameters::Leaderboard, o->args->boardId);
        },
        [](FinishLeaderboardOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->_leaderboardEntry = Score::Context::GetEntry(c);
            const ferrox::StringRef key = ferrox::NewString(kMailContextKey);
            if (c->contains(key))
                o->states.mail = LeaderboardEventTypes::Mail(
                    dynamic_cast<Mailing::LeaderboardMail*>(c->get(key).Get()));
        });
}

// Both ends of a band are inclusive and the first match wins, so the order matters if bands
// overlap. With bands 1-1 and 2-10, rank 10 gets the second band and rank 11 gets null.
ferrox::Ref<LeaderboardReward> FinishLeaderboardOrder::FindPrizeBand(LeaderboardRef* board,
                                                                     std::int32_t rank) {
    if (!board || !board->rewards)
        return nullptr;
    for (const ferrox::Ref<LeaderboardReward>& band : *board->rewards)
        if (band && band->startRank <= rank && rank <= band->endRank)
            return band;
    return nullptr;
}

void FinishLeaderboardOrder::Execute() {
    auto result = Result<FinishLeaderboardOrderResponse>();
    // Without a row on the board the finish still goes through, with a null result and no prize.
    // With a row, an active event is required, because its board supplies the prize bands.
    if (_leaderboardEntry) {
        ferrox::Ref<LeaderboardEvent> evt =
            states.playRules ? states.playRules->GetActiveLeaderboardEvent() : nullptr;
        if (!evt || !evt->leaderboard)
            ferrox::corlib::ThrowInvalidOperation(
                ("FinishLeaderboardOrder: the player has no active leaderboard event to close " +
                 Utf8(args->boardId))
                    .c_str());
        ferrox::Ref<State::PlayState> state = states.playRules->GetPlayState();
        // The rank is from the finished board's row, while the bands are those of the board in the
        // player's current event.
        ferrox::Ref<LeaderboardReward> band =
            FindPrizeBand(evt->leaderboard.Get(), _leaderboardEntry->rank);
        // A band without a prize (a tier the reference data leaves empty) wins nothing: a null
        // entry in the unclaimed list could never be claimed.
        if (band && band->rewardRef && state) {
            if (!state->leaderboardRewards)
                state->leaderboardRewards = State::PlayStateTypes::RewardList::Element::New();
            // The prize is only put among the unclaimed ones here; RewardLeaderboardOrder grants
            // it later.
            state->leaderboardRewards->Add(band->rewardRef);
            result->reward = band->rewardRef;
            if (!state->finishedLeaderboards)
                state->finishedLeaderboards =
                    System::Collections::Generic::List<ferrox::StringRef>::New();
            // Recorded together with the prize, so that FinishedBefore refuses a second finish of
            // this board. A finish that won nothing is not recorded.
            state->finishedLeaderboards->Add(args->boardId);
        }
    }
    result->result = _leaderboardEntry;
}

void FinishLeaderboardOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                               ferrox::Ref<AbstractTargetsFactory> factory) {
    // Registered before the early return below, so a refused finish is still answered.
    Parts::AddResponseTarget(targetsRegister, factory, this);
    // A refused finish (a board won before) mails no prize again.
    if (!states.mail || !response || !response->validationPassed)
        return;
    using M = ::MailManifest::Parameters;
    // The mail goes to the requester alone, with the mail object from the score step as its body
    // and source of its tags. Its expiry is 30 days after the rules' clock, hence the error when
    // there are no rules.
    Parts::AddTarget<::MailManifest>(
        targetsRegister, factory, this, [](FinishLeaderboardOrder* o, ferrox::Ref<Parameters> p) {
            using StringList = Plexa::Collections::Generic::LinqList<ferrox::StringRef>;
            ferrox::Ref<StringList> recipients = StringList::New();
            recipients->Add(o->states.playerId);
            Parts::Put(p, M::PlayerId, o->states.playerId);
            Parts::Put(p, M::Recipients, ferrox::ObjectRef(recipients.Get()));
            Parts::Put(p, M::Subject, ferrox::NewString(kMailSubject));
            Parts::Put(p, M::Body, ferrox::ObjectRef(o->states.mail.Get()));
            Parts::Put(p, M::Tags, ferrox::ObjectRef(o->states.mail->GetTags().Get()));
            if (!o->states.playRules)
                ferrox::corlib::ThrowInvalidOperation(
                    "FinishLeaderboardOrder needs the requester's rules to date its mail");
            Parts::Put(p, M::ExpireDate,
                       ferrox::corlib::ToObject(o->states.playRules->DateTimeUtcNow().AddDays(30)));
        });
}

// ---- RewardLeaderboardOrder ----

VORN_ORDER_ARGS_DESCRIBE(RewardLeaderboardOrder, VORN_REWARDLEADERBOARDORDER_ARGS)

// Only a prize among the player's unclaimed ones: any other would grant nothing.
bool RewardLeaderboardOrder::Validate() {
    DirectiveOrder::Validate();
    ferrox::Ref<State::PlayState> state = states.player ? states.player->GetPlayState() : nullptr;
    // A missing player, state, list or reward counts as not won and gives InvalidArgs, the same as
    // a prize that is not in the list.
    const bool won = state && state->leaderboardRewards && args->reward &&
                     state->leaderboardRewards->Contains(args->reward);
    Result<DirectiveResponse>()->validationResult =
        won ? Terms::ValidationResult::Passed : Terms::ValidationResult::InvalidArgs;
    return won;
}

void RewardLeaderboardOrder::Execute() {
    ferrox::Ref<State::PlayState> state = states.player ? states.player->GetPlayState() : nullptr;
    // Checks the list again, so nothing is granted unless there is an entry to remove with it.
    if (state && state->leaderboardRewards && args->reward &&
        state->leaderboardRewards->Contains(args->reward)) {
        ferrox::Ref<Reference::Prizes::RewardInfo> effective = states.player->GetEffectiveReward(
            args->reward.Get(), Effects::EffectDomain::Leaderboard, nullptr, true);
        states.player->GrantReward(effective.Get(), nullptr, 1, true, {});
        // The entry to remove is the reward as listed, not the effective one just granted: the
        // list holds the original references, and a leftover entry could be claimed again.
        state->leaderboardRewards->Remove(args->reward);
    }
    DirectiveOrder::Execute();
}

// ---- StartLeaderboardOrder ----

VORN_ORDER_ARGS_DESCRIBE(StartLeaderboardOrder, VORN_STARTLEADERBOARDORDER_ARGS)

// Changes nothing, but reports only the start of the player's running board: the active
// event's name or its board's id.
bool StartLeaderboardOrder::Validate() {
    DirectiveOrder::Validate();
    ferrox::Ref<State::PlayState> state = states.player ? states.player->GetPlayState() : nullptr;
    const auto event = state ? state->leaderboardEvent : nullptr;
    const std::string board = args->boardId ? args->boardId->ToUtf8() : std::string();
    // The id may be the period's name, such as "lb_86400", or the id of the board entry itself.
    // Empty text is ruled out first, since it would otherwise match an event whose name is empty.
    const bool running = event && !board.empty() &&
                         ((event->name && event->name->ToUtf8() == board) ||
                          (event->leaderboard && event->leaderboard->id &&
                           event->leaderboard->id->ToUtf8() == board));
    Result<DirectiveResponse>()->validationResult =
        running ? Terms::ValidationResult::Passed : Terms::ValidationResult::InvalidArgs;
    return running;
}

// Validate has already set the response's outcome, and nothing in the player's state changes.
void StartLeaderboardOrder::Execute() {}

// The two responses and the sync order, which takes no arguments, are registered directly; the
// three orders with arguments go through the macro.
void RegisterLeaderboardEventClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders";
    ferrox::RegisterClass<SyncLeaderboardOrderResponse>(image, ns);
    ferrox::RegisterClass<FinishLeaderboardOrderResponse>(image, ns);
    ferrox::RegisterClass<SyncLeaderboardOrder>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, FinishLeaderboardOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, RewardLeaderboardOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, StartLeaderboardOrder)
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
