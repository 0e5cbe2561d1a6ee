/*
 * Runs four read-only queries against the backend's boards, from the client's arguments to the
 * rows in the reply. Ctor gives an order empty Args, empty States and a factory for its own result
 * class; Validate refuses null Args, or hands them to the ArgsAllowed overload of their type, and
 * writes the verdict into the result. onBuildPipeline adds one step: its first lambda turns Args
 * into query parameters, its second puts the delivered rows into `states`. Execute then hands
 * `states` to the result, so it has rows to give only after the step has delivered.
 */
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"

#include "Game/Model/Orders/Directive/OrderParts.h"
#include "Game/Model/Orders/OrderText.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

using ClientKit::Orders::AbstractPipelineStepsFactory;
using ClientKit::Orders::AbstractTargetsFactory;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ResponseFactory;
using Parts::Put;

namespace {
// Widens to 64 bits before boxing, so the parameter holds a boxed 64-bit integer; boxing the
// std::int32_t itself would make an object of another type. Rank and score bounds pass through
// here, page and pageSize do not.
ferrox::ObjectRef Long(std::int32_t value) {
    return ferrox::corlib::ToObject(static_cast<std::int64_t>(value));
}

// The most rows one query asks the backend's board for: a screen shows a page of them.
constexpr std::int64_t kMaxQueryRows = 1000;

// A rank range from 0 up, at most kMaxQueryRows ranks long (an empty one, max below min, reads
// nothing).
bool RanksAllowed(std::int32_t minRank, std::int32_t maxRank) {
    // The subtraction is done in 64 bits because maxRank has no lower limit: minRank 1 with
    // maxRank -2147483648 gives -2147483649, which does not fit in 32. Ranks 0 to 999 differ by
    // 999 and pass, 0 to 1000 differ by 1000 and are refused, and 10 to 5 gives -5 and passes as
    // an empty range.
    return minRank >= 0 && static_cast<std::int64_t>(maxRank) - minRank < kMaxQueryRows;
}
// One overload per Args class; the Validate made by VORN_LEADERBOARD_ORDER_DEFINE picks it by
// type, so a new order needs its overload above that macro's use. Validate tests `args` for null
// first, which is why a reference is enough here.
bool ArgsAllowed(const GetLeaderboardOrder::Args& a) {
    return RanksAllowed(a.minRank, a.maxRank) && BoardNameAllowed(a.leaderboardName);
}
// Same limits as for players. It cannot share the overload above: both orders expand the same
// field list, but each has its own nested Args class.
bool ArgsAllowed(const GetGroupsLeaderboardOrder::Args& a) {
    return RanksAllowed(a.minRank, a.maxRank) && BoardNameAllowed(a.leaderboardName);
}
bool ArgsAllowed(const GetGroupLeaderboardByScoreOrder::Args& a) {
    // Here the row limit falls on the page, not on the range: a pageSize of 0 to 1000 passes and
    // 1001 is refused, however far apart the scores lie. minScore, maxScore and ascending are
    // passed on as the client sent them.
    return a.page >= 0 && a.pageSize >= 0 && a.pageSize <= kMaxQueryRows &&
           BoardNameAllowed(a.leaderboardName);
}
// One row of a named player: the id is a key of the backend's board like the board's name.
bool ArgsAllowed(const GetPlayerLeaderboardScoreOrder::Args& a) {
    // The player must be named: a null or empty id is refused as InvalidArgs.
    // FinishLeaderboardOrder uses the same manifest without an id to read the requester's own row;
    // this order does not offer that form.
    return BoardNameAllowed(a.playerId) && BoardNameAllowed(a.leaderboardName);
}
} // namespace

bool BoardNameAllowed(const ferrox::StringRef& name) {
    // The null test has to come first, since GetLength is called through the reference. The length
    // test refuses an empty name here, whatever PlainText answers for one; PlainText gets the
    // upper limit of 128 units.
    return name && name->GetLength() > 0 && Checks::PlainText(name, kMaxBoardNameLength);
}

// Supplies what VORN_LEADERBOARD_RESPONSE only declares: the description of the row field and New.
// New calls Ctor itself after ferrox::New, so that PlayerResponse::Ctor runs too; create responses
// through New, as the orders' factories do.
#define VORN_LEADERBOARD_RESPONSE_DEFINE(Name_, Type_, field_)                                     \
    FERROX_DESCRIBE(Name_) {                                                                       \
        FERROX_RECORD_FIELD(Type_, field_, ferrox::kFieldPublic)                                   \
        builder.Constructor<&Name_::Ctor>();                                                       \
    }                                                                                              \
    ferrox::Ref<Name_> Name_::New() {                                                              \
        ferrox::Ref<Name_> made = ferrox::New<Name_>();                                            \
        made->Ctor();                                                                              \
        return made;                                                                               \
    }

// Type and field name must repeat the declaration in the header. The field name also has to match
// the order's States field, because the generated Execute uses one name for both sides of its
// assignment.
VORN_LEADERBOARD_RESPONSE_DEFINE(GetLeaderboardOrderResponse, LeaderboardTypes::PlayerEntries,
                                 players)
VORN_LEADERBOARD_RESPONSE_DEFINE(GetGroupsLeaderboardOrderResponse, LeaderboardTypes::GroupEntries,
                                 groups)
VORN_LEADERBOARD_RESPONSE_DEFINE(GetGroupLeaderboardByScoreOrderResponse,
                                 LeaderboardTypes::GroupEntries, groups)
VORN_LEADERBOARD_RESPONSE_DEFINE(GetPlayerLeaderboardScoreResponse, LeaderboardTypes::PlayerEntry,
                                 player)

// Describe, Ctor (own result type, empty Args and States), New, Execute (copy the rows) and the
// response target.
#define VORN_LEADERBOARD_ORDER_DEFINE(Name_, ArgsFields_, Response_, field_)                       \
    FERROX_DESCRIBE(Name_::Args){ArgsFields_(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Name_) {        \
        FERROX_RECORD_FIELD(ferrox::Ref<Name_::Args>, args, ferrox::kFieldPublic)                  \
        builder.Constructor<static_cast<void (Name_::*)()>(&Name_::Ctor)>();                       \
    }                                                                                              \
    void Name_::Ctor() {                                                                           \
        PvPOrder::Ctor(                                                                            \
            ResponseFactory::Static([] { return ferrox::Ref<OrderResponse>(Response_::New()); })); \
        args = ferrox::New<Args>();                                                                \
        states = States{};                                                                         \
    }                                                                                              \
    ferrox::Ref<Name_> Name_::New() {                                                              \
        ferrox::Ref<Name_> made = ferrox::New<Name_>();                                            \
        made->Ctor();                                                                              \
        return made;                                                                               \
    }                                                                                              \
    bool Name_::Validate() {                                                                       \
        const bool allowed = args && ArgsAllowed(*args);                                           \
        Result<ValidatedResponse>()->validationResult =                                            \
            allowed ? Terms::ValidationResult::Passed : Terms::ValidationResult::InvalidArgs;      \
        return allowed;                                                                            \
    }                                                                                              \
    void Name_::Execute() {                                                                        \
        Result<Response_>()->field_ = states.field_;                                               \
    }                                                                                              \
    void Name_::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,                     \
                                  ferrox::Ref<AbstractTargetsFactory> factory) {                   \
        Parts::AddResponseTarget(targetsRegister, factory, this);                                  \
    }

VORN_LEADERBOARD_ORDER_DEFINE(GetLeaderboardOrder, VORN_GETLEADERBOARDORDER_ARGS,
                              GetLeaderboardOrderResponse, players)
VORN_LEADERBOARD_ORDER_DEFINE(GetGroupsLeaderboardOrder, VORN_GETLEADERBOARDORDER_ARGS,
                              GetGroupsLeaderboardOrderResponse, groups)
VORN_LEADERBOARD_ORDER_DEFINE(GetGroupLeaderboardByScoreOrder,
                              VORN_GETGROUPLEADERBOARDBYSCOREORDER_ARGS,
                              GetGroupLeaderboardByScoreOrderResponse, groups)
VORN_LEADERBOARD_ORDER_DEFINE(GetPlayerLeaderboardScoreOrder,
                              VORN_GETPLAYERLEADERBOARDSCOREORDER_ARGS,
                              GetPlayerLeaderboardScoreResponse, player)

void GetLeaderboardOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                          ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    using M = ::PlayerLeaderboardManifest;
    // Both lambdas capture nothing and receive the order as `o`. The first reads only `args`, the
    // second writes only `states`, so the request stays as sent while the rows arrive.
    Parts::AddStep<M>(
        builder, factory, this,
        [](GetLeaderboardOrder* o, ferrox::Ref<Parameters> p) {
            // Needs non-null args: Ctor creates them and Validate fails an order that has lost
            // them. The parameter keys come from the manifest `M`, so they belong to the same
            // query as the step.
            Put(p, M::Parameters::Leaderboard, o->args->leaderboardName);
            Put(p, M::Parameters::MinRank, Long(o->args->minRank));
            Put(p, M::Parameters::MaxRank, Long(o->args->maxRank));
        },
        [](GetLeaderboardOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            // Replaces whatever `states.players` held; Execute passes this reference on, so list
            // and result share one object and a change to one shows in the other.
            o->states.players = M::Context::GetEntries(c);
        });
}

void GetGroupsLeaderboardOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                                ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    using M = ::GroupLeaderboardManifest;
    // Mirrors the player query with the same three arguments, but names the group manifest and
    // fills `states.groups`. A change to the rank parameters usually has to be made in both.
    Parts::AddStep<M>(
        builder, factory, this,
        [](GetGroupsLeaderboardOrder* o, ferrox::Ref<Parameters> p) {
            Put(p, M::Parameters::Leaderboard, o->args->leaderboardName);
            Put(p, M::Parameters::MinRank, Long(o->args->minRank));
            Put(p, M::Parameters::MaxRank, Long(o->args->maxRank));
        },
        [](GetGroupsLeaderboardOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.groups = M::Context::GetEntries(c);
        });
}

void GetGroupLeaderboardByScoreOrder::onBuildPipeline(
    ferrox::Ref<System::Object> builder, ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    using M = ::GroupLeaderboardByScoreRangeManifest;
    // Selects groups by score instead of rank, so the amount read is bounded by the page
    // parameters and not by the distance between the two bounds.
    Parts::AddStep<M>(
        builder, factory, this,
        [](GetGroupLeaderboardByScoreOrder* o, ferrox::Ref<Parameters> p) {
            Put(p, M::Parameters::Leaderboard, o->args->leaderboardName);
            // Scores are widened like ranks. Negative values are possible, since ArgsAllowed puts
            // no limit on them, and the widening keeps their sign: -5 stays -5.
            Put(p, M::Parameters::MinScore, Long(o->args->minScore));
            Put(p, M::Parameters::MaxScore, Long(o->args->maxScore));
            // Page and pageSize are boxed as they are declared, in 32 bits, unlike the bounds
            // above. Keep the two forms apart when adding a parameter, as the boxed type is part
            // of what the step receives.
            Put(p, M::Parameters::Page, ferrox::corlib::ToObject(o->args->page));
            Put(p, M::Parameters::PageSize, ferrox::corlib::ToObject(o->args->pageSize));
            Put(p, M::Parameters::Ascending, ferrox::corlib::ToObject(o->args->ascending));
        },
        [](GetGroupLeaderboardByScoreOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.groups = M::Context::GetEntries(c);
        });
}

void GetPlayerLeaderboardScoreOrder::onBuildPipeline(
    ferrox::Ref<System::Object> builder, ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    using M = ::GetPlayerLeaderboardScoreManifest;
    // Asks for the row of one player on one board, so there is neither a range nor a page to
    // limit.
    Parts::AddStep<M>(
        builder, factory, this,
        [](GetPlayerLeaderboardScoreOrder* o, ferrox::Ref<Parameters> p) {
            Put(p, M::Parameters::PlayerId, o->args->playerId);
            Put(p, M::Parameters::Leaderboard, o->args->leaderboardName);
        },
        [](GetPlayerLeaderboardScoreOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            // GetEntry yields a single row, not a list. It is null when the player has none on the
            // board, and Execute passes that null on, so a reader of the result must test `player`
            // before using it.
            o->states.player = M::Context::GetEntry(c);
        });
}

// Each response and each order above is registered here under one namespace name. A new query
// needs a line in both groups, besides its describe macros.
void RegisterLeaderboardQueryClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders";
    ferrox::RegisterClass<GetLeaderboardOrderResponse>(image, ns);
    ferrox::RegisterClass<GetGroupsLeaderboardOrderResponse>(image, ns);
    ferrox::RegisterClass<GetGroupLeaderboardByScoreOrderResponse>(image, ns);
    // This class name lacks the "Order" that the three above carry before "Response", so a
    // response's name cannot be derived from its order's name.
    ferrox::RegisterClass<GetPlayerLeaderboardScoreResponse>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, GetLeaderboardOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, GetGroupsLeaderboardOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, GetGroupLeaderboardByScoreOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, GetPlayerLeaderboardScoreOrder)
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
