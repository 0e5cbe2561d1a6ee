// Vorn.Tarnwick.Game.Model.Orders: the orders of the PvP leaderboard's periods and prizes.
// The leaderboard runs in periods of fixed length counted from one epoch, so every player of a
// period gets the same board name ("lb_" and the period start's whole seconds from the epoch).
//
//   SyncLeaderboardOrder (PvP)        keeps or opens the player's event of the current period;
//   FinishLeaderboardOrder (PvP)      reads the player's final row of a board and puts the prize
//                                     of its rank's band into the unclaimed prizes;
//   RewardLeaderboardOrder (directive) claims one unclaimed prize;
//   StartLeaderboardOrder (directive)  reports the start of a board and changes nothing.
#pragma once

#include "ClientKit/Notifications/Records.h"
#include "Game/Model/Orders/Directive/DirectiveOrderDecl.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "ferrox/corlib/System/DateTime.h"

namespace Vorn::Tarnwick::Game::Model::State::Durables::Abstracts {
class LeaderboardEvent;
}
namespace Vorn::Tarnwick::Game::Model::State::Leaderboards {
class LeaderboardReward;
}
namespace Vorn::Tarnwick::Game::Model::Mailing {
class LeaderboardMail;
}

namespace Vorn::Tarnwick::Game::Model::Orders {

namespace LeaderboardEventTypes {
using Event =
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Durables::Abstracts::LeaderboardEvent>;
using Entry = ferrox::Ref<::Vorn::ClientKit::Leaderboards::PlayerLeaderboardEntry>;
using Reward = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::RewardRef>;
using Mail = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::LeaderboardMail>;
} // namespace LeaderboardEventTypes

#define VORN_SYNCLEADERBOARDORDERRESPONSE_FIELDS(F)                                                \
    F(::Vorn::Tarnwick::Game::Model::Orders::LeaderboardEventTypes::Event, evt,                    \
      ferrox::kFieldPublic)
// The player's active leaderboard event after the order.
class SyncLeaderboardOrderResponse final : public PlayerResponse {
    FERROX_CLASS(SyncLeaderboardOrderResponse, PlayerResponse)
public:
    VORN_SYNCLEADERBOARDORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    SyncLeaderboardOrderResponse() = default;
    void Ctor() { PlayerResponse::Ctor(); }
    static ferrox::Ref<SyncLeaderboardOrderResponse> New();
};

// Keeps the player's active event while the current time is before its end; otherwise opens
// the event of the period that holds the current time, on the first leaderboard of the
// reference data. No Args travel. Fails without the requester's rules, without a leaderboard in
// the reference data or when its period length is below one minute; the active event is then
// left as it was.
class SyncLeaderboardOrder final : public PvPOrder {
    FERROX_CLASS(SyncLeaderboardOrder, PvPOrder)
public:
    struct States {
        ferrox::Ref<Rules::PlayRules> playRules;
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject; // keeps the reference data alive
    };
    SyncLeaderboardOrder() = default;
    void Ctor();
    static ferrox::Ref<SyncLeaderboardOrder> New();
    // Creates the result and passes; writes no code.
    bool Validate() override;
    void Execute() override;
    using PvPOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    const States& GetStates() const { return states; }

    // The epoch periods are counted from: 2014-09-21 00:00:00 UTC (the second count from it to
    // the present stays within 32 bits until 2082).
    System::DateTime GetStart() const { return start; }
    static System::DateTime Epoch();
    // The start of the period of `minutes` (at least 1) that holds `now`: the epoch plus the
    // whole seconds to `now` (a signed 32-bit count) rounded down to a multiple of the period,
    // so a time before the epoch falls into the period that ends at or before the epoch.
    static System::DateTime PeriodStart(System::DateTime epoch, System::DateTime now,
                                        std::int32_t minutes);
    // "lb_" and the whole seconds from the epoch to the period start.
    static ferrox::StringRef PeriodName(System::DateTime epoch, System::DateTime periodStart);

private:
    System::DateTime GetStartTime(std::int32_t minutes);

    System::DateTime start;
    States states;
};

#define VORN_FINISHLEADERBOARDORDERRESPONSE_FIELDS(F)                                              \
    F(::Vorn::Tarnwick::Game::Model::Orders::LeaderboardEventTypes::Entry, result,                 \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Orders::LeaderboardEventTypes::Reward, reward,                \
      ferrox::kFieldPublic)
// The player's final row (null without one) and the prize won (null when no band matched).
class FinishLeaderboardOrderResponse final : public PlayerResponse {
    FERROX_CLASS(FinishLeaderboardOrderResponse, PlayerResponse)
public:
    VORN_FINISHLEADERBOARDORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    FinishLeaderboardOrderResponse() = default;
    void Ctor() { PlayerResponse::Ctor(); }
    static ferrox::Ref<FinishLeaderboardOrderResponse> New();
};

#define VORN_FINISHLEADERBOARDORDER_ARGS(F) F(ferrox::StringRef, boardId, ferrox::kFieldPublic)
// Closes a board for the player: the requester's row of `args.boardId` (step
// GetPlayerLeaderboardScoreManifest, no player id: the requester's own row) wins the prize of
// the first band of the active event's leaderboard whose ranks hold its rank (both ends
// inclusive); the board is then recorded as finished, so it never wins again. The order never
// fills `states.mail`: the host that runs it may hand a
// LeaderboardMail in the leaderboard step's context under "mail", and the mail target follows
// only then. A row without an active event fails before any change.
class FinishLeaderboardOrder final : public PvPOrder {
    FERROX_CLASS(FinishLeaderboardOrder, PvPOrder)
public:
    class Args final : public System::Object {
        FERROX_CLASS(Args, System::Object)
    public:
        VORN_FINISHLEADERBOARDORDER_ARGS(FERROX_DECLARE_FIELD)
        Args() = default;
    };
    struct States {
        ferrox::StringRef playerId;
        ferrox::Ref<Rules::PlayRules> playRules;
        LeaderboardEventTypes::Mail mail;
    };
    // The context key under which a host hands the finish mail.
    static constexpr const char* kMailContextKey = "mail";
    static constexpr const char* kMailSubject = "Finish Leaderboard Mail";

    ferrox::Ref<Args> args;
    FinishLeaderboardOrder() = default;
    void Ctor();
    static ferrox::Ref<FinishLeaderboardOrder> New();
    // Creates the result; writes no code.
    bool Validate() override;
    void Execute() override;
    using PvPOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    const States& GetStates() const { return states; }
    const LeaderboardEventTypes::Entry& GetLeaderboardEntry() const { return _leaderboardEntry; }

    // The first band of the board's prizes, in list order, with startRank <= rank <= endRank;
    // null when none holds the rank.
    static ferrox::Ref<State::Leaderboards::LeaderboardReward>
    FindPrizeBand(Reference::Leaderboards::LeaderboardRef* board, std::int32_t rank);

private:
    States states;
    LeaderboardEventTypes::Entry _leaderboardEntry;
};

#define VORN_REWARDLEADERBOARDORDER_ARGS(F)                                                        \
    F(::Vorn::Tarnwick::Game::Model::Orders::LeaderboardEventTypes::Reward, reward,                \
      ferrox::kFieldPublic)
// Claims one unclaimed prize: grants its effective value (the leaderboard income effects apply)
// and removes its first occurrence from the unclaimed list. A prize that is not there grants
// nothing; the result carries the player's resources either way.
VORN_ORDER_WITH_ARGS(RewardLeaderboardOrder, DirectiveOrder, VORN_REWARDLEADERBOARDORDER_ARGS)

#define VORN_STARTLEADERBOARDORDER_ARGS(F) F(ferrox::StringRef, boardId, ferrox::kFieldPublic)
// Reports the start of a board; changes nothing and its result carries no resources.
VORN_ORDER_WITH_ARGS(StartLeaderboardOrder, DirectiveOrder, VORN_STARTLEADERBOARDORDER_ARGS)

void RegisterLeaderboardEventClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders
